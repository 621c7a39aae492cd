/*
 * Keeps a stack of three pages in step with a query. The constructor, each change of the query and
 * a new empty test all lead to update, which picks the page from the query's present state. The
 * page on top is the only record of that choice: face and both size hints read it back from the
 * stack.
 */
#include "frame/controls/query_view.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/spinner.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVBoxLayout>

namespace brenmoor::frame {

QueryView::QueryView(const Look& look, Query* query, QWidget* content, EmptyState* empty,
                     QWidget* parent)
    : QStackedWidget(parent), query_(query), content_(content), empty_(empty) {
    setObjectName(QStringLiteral("queryView"));
    loading_ = new QWidget(this);
    auto* l = new QVBoxLayout(loading_);
    l->setContentsMargins(0, 48, 0, 48);
    l->addWidget(new Spinner(look, 28, loading_), 0, Qt::AlignCenter);
    addWidget(loading_);
    // Adding the content and the empty state makes the stack their parent, so they are deleted
    // with it.
    addWidget(content_);
    addWidget(empty_);
    // Must be set before the first update, since calling an empty std::function throws.
    isEmpty_ = &QueryView::isEmptyResult;
    connect(query_, &Query::changed, this, &QueryView::update);
    update();
}

void QueryView::setEmptyTest(std::function<bool(const QVariant&)> isEmpty) {
    isEmpty_ = std::move(isEmpty);
    update();
}

QueryView::Face QueryView::face() const {
    if (currentWidget() == loading_)
        return Face::Loading;
    if (currentWidget() == empty_)
        return Face::Empty;
    return Face::Content;
}

bool QueryView::isEmptyResult(const QVariant& data) {
    if (!data.isValid() || data.isNull())
        return true;
    const QJsonValue json = QJsonValue::fromVariant(data);
    if (json.isArray())
        return json.toArray().isEmpty();
    if (json.isObject()) {
        const QJsonObject o = json.toObject();
        // A page object is judged by its rows, not its keys: {"data": [], "total": 0} is empty
        // although it has two keys. If `data` is no array, only an object without keys counts as
        // empty.
        if (o.contains(QLatin1String("data")) && o.value(QLatin1String("data")).isArray())
            return o.value(QLatin1String("data")).toArray().isEmpty();
        return o.isEmpty();
    }
    // A plain number or text counts as content.
    return false;
}

void QueryView::update() {
    // Data is tested first, so a query with both data and an error keeps showing its data. A query
    // without a key shows the empty state, not the spinner.
    if (query_->hasData()) {
        setCurrentWidget(isEmpty_(query_->data()) ? static_cast<QWidget*>(empty_) : content_);
    } else if (query_->isError() || !query_->hasKey()) {
        setCurrentWidget(empty_);
    } else {
        setCurrentWidget(loading_);
    }
    // The size hints depend on the page shown, so the parent layout must be told to ask again.
    updateGeometry();
}

QSize QueryView::sizeHint() const {
    const QWidget* shown = currentWidget();
    return shown != nullptr ? shown->sizeHint() : QStackedWidget::sizeHint();
}

QSize QueryView::minimumSizeHint() const {
    const QWidget* shown = currentWidget();
    return shown != nullptr ? shown->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}

}  // namespace brenmoor::frame
