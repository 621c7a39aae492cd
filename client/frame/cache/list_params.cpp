/*
 * Holds the filters, page and page size of one list and derives both its cache key and its request
 * parameters from them. Setters emit changed only when a value really changes.
 */
#include "frame/cache/list_params.h"

namespace brenmoor::frame {

ListParams::ListParams(QString resource, QStringList filterNames, int pageSize, QObject* parent)
    : QObject(parent),
      resource_(std::move(resource)),
      names_(std::move(filterNames)),
      pageSize_(pageSize) {
    // values_ runs parallel to names_, with an invalid QVariant for an unset filter.
    for (int i = 0; i < names_.size(); ++i)
        values_.append(QVariant());
}

QVariant ListParams::filter(const QString& name) const {
    const int i = names_.indexOf(name);
    return i < 0 ? QVariant() : values_.at(i);
}

// Zero and false are real values here; only invalid, null or empty text counts as absent.
bool ListParams::isAbsent(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

void ListParams::setFilter(const QString& name, const QVariant& value) {
    const int i = names_.indexOf(name);
    if (i < 0)
        return;
    const QVariant normalised = isAbsent(value) ? QVariant() : value;
    if (values_.at(i) == normalised)
        return;
    values_[i] = normalised;
    // The old page number may lie beyond the end of the newly filtered list.
    page_ = 1;
    emit changed();
}

void ListParams::setPage(int page) {
    if (page < 1 || page == page_)
        return;
    page_ = page;
    emit changed();
}

void ListParams::setPageSize(int size) {
    if (size < 1 || size == pageSize_)
        return;
    pageSize_ = size;
    page_ = 1;
    emit changed();
}

QueryKey ListParams::key() const {
    QueryKey key{resource_};
    key.append(values_);
    key.append(page_);
    key.append(pageSize_);
    return key;
}

// Unset filters are left out here, whereas key keeps their places.
QueryParams ListParams::query() const {
    QueryParams q;
    for (int i = 0; i < names_.size(); ++i) {
        if (!isAbsent(values_.at(i)))
            q.append({names_.at(i), values_.at(i)});
    }
    q.append({QStringLiteral("page"), page_});
    q.append({QStringLiteral("per_page"), pageSize_});
    return q;
}

}  // namespace brenmoor::frame
