/*
 * Keeps one list's query in step with its filters and paging. setFilter(), setPage() and
 * setPageSize() change only params_, whose changed signal runs fetch(); that gives query_ the new
 * key and call, and the query's changed signal is passed on as this object's own. Typed text waits
 * in pendingSearch_ and pendingTyped_ until the shared timer runs sendSearch(). Where several
 * filters change together, params_ is silenced and fetch() called once by hand. The readers, from
 * answer() to figureText(), work from query_ and store nothing.
 */
#include "frame/list/list_controller.h"

#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"

namespace brenmoor::frame {

namespace {

// Used both to build params_ and by isFiltered(), so the two agree on which names count as
// filters.
QStringList filterNames(const ListDeclaration& d) {
    QStringList names;
    if (!d.searchName.isEmpty())
        names << d.searchName;
    for (const ListFilter& f : d.filters)
        names << f.name;
    return names;
}

}  // namespace

ListController::ListController(QueryCache& cache, ListDeclaration declaration, QObject* parent)
    : QObject(parent),
      declaration_(std::move(declaration)),
      cache_(cache),
      params_(new ListParams(declaration_.resource, filterNames(declaration_),
                             declaration_.pageSize, this)),
      query_(new Query(&cache, this)) {
    searchPause_.setSingleShot(true);
    searchPause_.setInterval(kSearchPauseMs);
    connect(&searchPause_, &QTimer::timeout, this, &ListController::sendSearch);
    // Set before the signal is connected, so the starting values bring no request of their own;
    // the one fetch() at the end carries them.
    for (const auto& [name, value] : declaration_.initialFilters)
        params_->setFilter(name, value);
    connect(params_, &ListParams::changed, this, &ListController::fetch);
    connect(query_, &Query::changed, this, &ListController::changed);
    fetch();
}

void ListController::fetch() {
    // Copied, like the query, so the closure holds its own state and a later filter change can't
    // alter a call already handed over.
    auto call = declaration_.fetch;
    QueryParams query = params_->query();
    if (declaration_.pageSize == 0) {
        query.removeIf(
            [](const QPair<QString, QVariant>& p) { return p.first == QLatin1String("per_page"); });
    }
    if (!declaration_.paged) {
        query.removeIf([](const QPair<QString, QVariant>& p) {
            return p.first == QLatin1String("page") || p.first == QLatin1String("per_page");
        });
    }
    query_->setKey(params_->key(), serviceFetch([call, query]() { return call(query); }));
    emit changed();
}

void ListController::setSearchText(const QString& text) {
    if (declaration_.searchName.isEmpty())
        return;
    pendingSearch_ = text;
    searchPause_.start();
}

void ListController::sendSearch() {
    searchPause_.stop();
    // The key is compared because params_ is silent below: text typed and then put back leaves it
    // equal, and no request goes out.
    const QueryKey before = params_->key();
    {
        // The search and every typed filter go in one request.
        const QSignalBlocker quiet(params_);
        if (!declaration_.searchName.isEmpty())
            params_->setFilter(declaration_.searchName, pendingSearch_);
        for (const auto& [name, text] : std::as_const(pendingTyped_))
            params_->setFilter(name, text.trimmed().isEmpty() ? QString() : text);
        pendingTyped_.clear();
    }
    if (params_->key() != before)
        fetch();
}

void ListController::setTypedFilter(const QString& name, const QString& text) {
    // One entry per name: typing 1, then 12 before the pause ends leaves only 12.
    pendingTyped_.removeIf([&name](const auto& p) { return p.first == name; });
    pendingTyped_.append({name, text});
    searchPause_.start();
}

// Reads what params_ holds, so text still waiting for the pause doesn't count yet.
bool ListController::isFiltered() const {
    for (const QString& name : filterNames(declaration_)) {
        if (!ListParams::isAbsent(params_->filter(name)))
            return true;
    }
    return false;
}

void ListController::setFilter(const QString& name, const QVariant& value) {
    params_->setFilter(name, value);
}

void ListController::setPage(int page) {
    params_->setPage(page);
}

void ListController::setPageSize(int size) {
    params_->setPageSize(size);
}

void ListController::clearFilters(const QList<QPair<QString, QVariant>>& values) {
    // Waiting text is dropped first; otherwise the timer would put it back after the clearing.
    searchPause_.stop();
    pendingSearch_.clear();
    pendingTyped_.clear();
    // Lasts to the end of the function. The fetch() below still reports, since changed() comes
    // from this object, not from params_.
    const QSignalBlocker quiet(params_);
    if (!declaration_.searchName.isEmpty())
        params_->setFilter(declaration_.searchName, QString());
    for (const ListFilter& f : declaration_.filters)
        params_->setFilter(f.name, QVariant());
    for (const auto& [name, value] : values)
        params_->setFilter(name, value);
    params_->setPage(1);
    // One fetch for the whole change, not one per filter.
    fetch();
}

void ListController::refresh() {
    query_->refetch();
}

// Null before the first data, which toObject() turns into an empty object.
QJsonValue ListController::answer() const {
    return query_->hasData() ? QJsonValue::fromVariant(query_->data()) : QJsonValue();
}

QJsonArray ListController::records() const {
    return query_->hasData() ? answerRows(query_->data()) : QJsonArray();
}

PageInfo ListController::pageInfo() const {
    return PageInfo::fromJson(answer().toObject());
}

bool ListController::isLoading() const {
    return query_->isLoading();
}

// The count over the whole register comes first: with active at 37 in status_counts the figure is
// 37 even when the page holds 20 rows. A missing or non-numeric count falls through to the
// binding's fallback.
std::optional<qint64> ListController::figureOf(const FigureBinding& binding,
                                               const QJsonValue& answer) {
    const QJsonObject page = answer.toObject();
    const QJsonValue counts = page.value(QLatin1String("status_counts"));
    if (!binding.count.isEmpty() && counts.isObject()) {
        const QJsonValue v = counts.toObject().value(binding.count);
        if (v.isDouble())
            return qint64(v.toDouble());
    }
    const QJsonArray rows =
        answer.isArray() ? answer.toArray() : page.value(QLatin1String("data")).toArray();
    switch (binding.fallback) {
        case FigureBinding::Fallback::None:
            return std::nullopt;
        case FigureBinding::Fallback::AnswerTotal:
            if (page.value(QLatin1String("total")).isDouble())
                return qint64(page.value(QLatin1String("total")).toDouble());
            return qint64(rows.size());
        case FigureBinding::Fallback::Rows:
            return qint64(rows.size());
        case FigureBinding::Fallback::RowsWithStatus: {
            qint64 n = 0;
            for (const auto& r : rows)
                n += r.toObject().value(QLatin1String("status")).toString() == binding.status;
            return n;
        }
    }
    return std::nullopt;
}

std::optional<qint64> ListController::figure(int i) const {
    if (i < 0 || i >= declaration_.figures.size() || !query_->hasData())
        return std::nullopt;
    return figureOf(declaration_.figures.at(i), answer());
}

QString ListController::figureText(int i) const {
    // Tested first, so an earlier answer's figure isn't shown while isLoading() is true.
    if (isLoading())
        return QStringLiteral("\u2026");
    const std::optional<qint64> value = figure(i);
    return value ? groupedNumber(*value) : QStringLiteral("\u2014");
}

}  // namespace brenmoor::frame
