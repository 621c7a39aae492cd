/*
 * Shows one stock item's movements in a side panel, a page at a time, above a box with its current
 * quantity. The state is an item id and a page number; fetch() turns the two into a query key, and
 * the query's changed signal brings control to showAnswer(), which fills the table and sets the
 * pager. open() must set the id and page before it fetches, because the key is built from them.
 * Closing the panel clears the query and sets the id back to 0, which turns later fetches into
 * no-ops until another item is opened.
 */
#include "screens/inventory/movement_history.h"

#include "frame/cache/page_info.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/side_panel.h"
#include "screens/inventory/inventory_cells.h"
#include "screens/inventory/inventory_labels.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Passed to setFixedWidth() on the parent of the panel's header, so it sets the width of the whole
// column around the header and not of the header alone.
constexpr int kHistoryPanelWidth = 720;

// Describes the table as data: a heading, a function that reads the cell's value from one movement
// record, and how the cell is aligned and drawn. The functions run later, on each record of an
// answer, so they hold no state beyond a field name.
QList<frame::TableColumn> historyColumns() {
    using frame::ColumnKind;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Builds a cell reader for one numeric field. The lambda keeps only the pointer to the key,
    // which is sound for string literals since they live as long as the program; a key from a
    // temporary string would dangle.
    const auto figure = [](const char* key) {
        return [key](const QJsonObject& o) {
            return QVariant(InventoryLabels::quantity(o.value(QLatin1String(key))));
        };
    };
    return {
        {QStringLiteral("Date"),
         [](const QJsonObject& o) {
             return QVariant(
                 InventoryLabels::historyDate(o.value(QLatin1String("created_at")).toString()));
         },
         left, nullptr, ColumnKind::Date},
        {QStringLiteral("Type"),
         [](const QJsonObject& o) {
             // The badge takes its words and its tone from the same raw `type` code, through two
             // functions. A new movement type therefore needs an entry in both InventoryLabels
             // lookups, or its text and colour will not match.
             return QVariant(
                 InventoryLabels::movementText(o.value(QLatin1String("type")).toString()));
         },
         left, nullptr, ColumnKind::Badge,
         [](const QJsonObject& o) {
             return InventoryLabels::movementTone(o.value(QLatin1String("type")).toString());
         }},
        {QStringLiteral("Qty"), figure("quantity"), left, nullptr, ColumnKind::Number},
        {QStringLiteral("Before"), figure("quantity_before"), left, nullptr, ColumnKind::Number},
        {QStringLiteral("After"), figure("quantity_after"), left, nullptr, ColumnKind::Number},
        {QStringLiteral("Reference"),
         [](const QJsonObject& o) { return QVariant(InventoryLabels::orDash(o, "reference")); },
         left, nullptr, ColumnKind::Code},
        {QStringLiteral("User"),
         [](const QJsonObject& o) {
             // The user's name sits in a nested `creator` object. A movement without one yields an
             // empty object here, and orDash() then deals with the missing `name`.
             return QVariant(
                 InventoryLabels::orDash(o.value(QLatin1String("creator")).toObject(), "name"));
         },
         left, nullptr, ColumnKind::Text}};
}

}  // namespace

// Builds the panel once; open() then reuses it for whichever item is asked for. Nothing is fetched
// here, because itemId_ is still 0.
MovementHistory::MovementHistory(const frame::ScreenContext& context, InventoryService service,
                                 QObject* parent)
    : QObject(parent), service_(service) {
    const frame::Look& look = context.look;
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    panel_->setTitle(QStringLiteral("Movement History"));
    // Seven columns of figures do not fit the form width of a side panel: this one is wider,
    // so the history reads without sideways scrolling.
    if (auto* header = panel_->findChild<QFrame*>(QStringLiteral("sidePanelHeader")))
        header->parentWidget()->setFixedWidth(kHistoryPanelWidth);
    query_ = new frame::Query(&context.cache, this);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceLg);
    auto* box = new QFrame(content);
    box->setProperty("role", QStringLiteral("card"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                                  metrics::kSpaceMd);
    auto* label = new QLabel(QStringLiteral("Current Quantity"), box);
    label->setProperty("role", QStringLiteral("muted"));
    quantity_ = new QLabel(box);
    quantity_->setObjectName(QStringLiteral("historyQuantity"));
    quantity_->setProperty("role", QStringLiteral("card-title"));
    boxLayout->addWidget(label);
    boxLayout->addWidget(quantity_);
    layout->addWidget(box);

    // The table and its pager share one parent widget because QueryView takes a single widget for
    // its content. Whatever it does with the list, such as replacing it with the empty state, then
    // applies to the pager as well.
    auto* list = new QWidget(content);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    model_ = new frame::RecordTableModel(historyColumns(), this);
    table_ = new frame::DataTable(look, list);
    table_->setModel(model_);
    table_->setItemDelegate(new InventoryCells(look, table_, table_));
    listLayout->addWidget(table_);
    pager_ = new QWidget(list);
    auto* pager = new QHBoxLayout(pager_);
    pager->setContentsMargins(0, 0, 0, 0);
    previous_ = frame::makeButton(look, QStringLiteral("Previous"), QString(),
                                  QStringLiteral("secondary"), pager_);
    pageLabel_ = new QLabel(pager_);
    next_ = frame::makeButton(look, QStringLiteral("Next"), QString(), QStringLiteral("secondary"),
                              pager_);
    pager->addWidget(previous_);
    pager->addStretch(1);
    pager->addWidget(pageLabel_);
    pager->addStretch(1);
    pager->addWidget(next_);
    listLayout->addWidget(pager_);
    // The pager starts hidden and appears only when showAnswer() learns that there is more than
    // one page.
    pager_->hide();
    layout->addWidget(
        new frame::QueryView(look, query_, list,
                             new frame::EmptyState(look, QStringLiteral("No movements recorded"),
                                                   QString(), QStringLiteral("clipboard-list")),
                             content));
    layout->addStretch(1);
    panel_->setContent(content);

    // Both buttons step from page_, the page last asked for, and not from the page number in the
    // last answer. Two quick clicks on Next from page 1 therefore ask for page 3, if the button is
    // still enabled for the second one.
    connect(previous_, &QPushButton::clicked, this, [this]() { setPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this]() { setPage(page_ + 1); });
    connect(query_, &frame::Query::changed, this, &MovementHistory::showAnswer);
    // Forgetting the item on close matters as much as clearing the query: with itemId_ at 0, a
    // stray setPage() cannot start a request for a panel that is no longer shown.
    connect(panel_, &frame::SidePanel::closed, this, [this]() {
        query_->clear();
        itemId_ = 0;
    });
}

// Points the panel at an item and shows it. The id, page, description and quantity are in place
// before open(), so the panel does not appear with the former item's heading.
void MovementHistory::open(const QJsonObject& item) {
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53. An item without a
    // numeric id reads as 0, the value fetch() takes to mean no item.
    itemId_ = qint64(item.value(QLatin1String("id")).toDouble());
    page_ = 1;
    panel_->setDescription(QStringLiteral("Stock movements for ") +
                           item.value(QLatin1String("name")).toString());
    refreshItem(item);
    fetch();
    panel_->open();
}

// Changes only the quantity box. The movements come from the query, so a caller with a newer copy
// of the item can update the figure without moving the user off the current page.
void MovementHistory::refreshItem(const QJsonObject& item) {
    quantity_->setText(InventoryLabels::quantityWithUnit(item));
}

// Raises anything below 1 to 1 but sets no upper limit, since the last page is known only from an
// answer. showAnswer() keeps the user in range by disabling Next on the last page.
void MovementHistory::setPage(int page) {
    page_ = std::max(1, page);
    fetch();
}

void MovementHistory::fetch() {
    if (itemId_ == 0)
        return;
    // The fetch function gets copies of the service, id and page instead of reading them through
    // `this`. If the user turns to page 3 while page 2 is still loading, the earlier function
    // still asks for page 2, in line with the key it was given.
    InventoryService service = service_;
    const qint64 id = itemId_;
    const int page = page_;
    // The key names everything that the answer depends on. Leaving out the page, for example,
    // would give different pages the same key.
    query_->setKey(
        {QStringLiteral("inventory-movements"), id, page},
        frame::serviceFetch([service, id, page]() mutable { return service.movements(id, page); }));
}

// Runs on each change of the query, also when it holds no data. In that case the model gets an
// invalid QVariant and the page info is read from an empty object, so rows of an earlier item are
// not passed on again.
void MovementHistory::showAnswer() {
    model_->setResult(query_->hasData() ? query_->data() : QVariant());
    const frame::PageInfo info = frame::PageInfo::fromJson(
        query_->hasData() ? frame::jsonOf(query_->data()).toObject() : QJsonObject());
    pager_->setVisible(info.lastPage > 1);
    pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(info.currentPage).arg(info.lastPage));
    // With page_ at 2 and a last page of 3 both buttons work; at 3 only Previous does, and at 1
    // only Next.
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < info.lastPage);
}

}  // namespace brenmoor::screens
