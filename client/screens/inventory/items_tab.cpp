/*
 * Shows the inventory items as a filtered, paged table and turns clicks in it into signals.
 * declaration() describes the list, from its filters and columns to how a page is fetched; the
 * constructor hands that to a ListScreen, through which the accessors reach the query, the
 * parameters and the table. Row actions and clicks on the status cell both leave as
 * actionRequested with an id and the item's record, so the tab itself changes no item. The
 * category filter starts with a single entry and gets the others through setCategories().
 */
#include "screens/inventory/items_tab.h"

#include "frame/cache/list_params.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/inventory/inventory_cells.h"
#include "screens/inventory/inventory_labels.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Positions in itemColumns(), counted from 0: Name, Category, SKU, Unit, Quantity, Unit Cost,
// Status, Actions. When a column is added or moved there, these two have to follow, or the
// out-of-stock alarm and the status click end up on the wrong column.
constexpr int kQuantityColumn = 4;
constexpr int kStatusColumn = 6;
constexpr int kRowHeight = 52;
constexpr int kCategoryWidth = 170;

// Each column pairs a heading with a function that reads its value from the item's record. The
// other functions are optional and null where a column has no use for them; the last one of "Name"
// supplies the description.
QList<frame::TableColumn> itemColumns() {
    using frame::ColumnKind;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("Name"),
             [](const QJsonObject& o) { return o.value(QLatin1String("name")).toVariant(); }, left,
             nullptr, ColumnKind::Name, nullptr,
             [](const QJsonObject& o) { return o.value(QLatin1String("description")).toString(); }},
            {QStringLiteral("Category"),
             [](const QJsonObject& o) {
                 // A null or missing category turns into an empty object and then into an empty
                 // name, so the chain needs no checks on the way.
                 const QString name = o.value(QLatin1String("category"))
                                          .toObject()
                                          .value(QLatin1String("name"))
                                          .toString();
                 return QVariant(name.isEmpty() ? QStringLiteral("Uncategorized") : name);
             },
             left, nullptr, ColumnKind::Text,
             [](const QJsonObject& o) {
                 // "Uncategorized" in grey italics.
                 return o.value(QLatin1String("category")).isObject()
                            ? QString()
                            : QStringLiteral("muted italic");
             }},
            {QStringLiteral("SKU"),
             [](const QJsonObject& o) { return QVariant(InventoryLabels::orDash(o, "sku")); }, left,
             nullptr, ColumnKind::Code},
            {QStringLiteral("Unit"),
             [](const QJsonObject& o) { return o.value(QLatin1String("unit")).toVariant(); }, left,
             nullptr, ColumnKind::Code},
            {QStringLiteral("Quantity"),
             [](const QJsonObject& o) {
                 return QVariant(InventoryLabels::quantity(o.value(QLatin1String("quantity"))));
             },
             left, nullptr, ColumnKind::Number},
            {QStringLiteral("Unit Cost"),
             [](const QJsonObject& o) {
                 return QVariant(InventoryLabels::naira(o.value(QLatin1String("unit_cost"))));
             },
             left, nullptr, ColumnKind::Amount},
            {QStringLiteral("Status"),
             [](const QJsonObject& o) {
                 // A record without is_active reads as false here and in the colour function
                 // below, so text and colour agree on "Inactive" and gray.
                 return QVariant(o.value(QLatin1String("is_active")).toBool()
                                     ? QStringLiteral("Active")
                                     : QStringLiteral("Inactive"));
             },
             left, [](const QJsonObject&) { return QStringLiteral("Click to switch"); },
             ColumnKind::Badge,
             [](const QJsonObject& o) {
                 return o.value(QLatin1String("is_active")).toBool() ? QStringLiteral("green")
                                                                     : QStringLiteral("gray");
             }},
            {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left,
             nullptr, ColumnKind::Actions}};
}

}  // namespace

frame::ListDeclaration ItemsTab::declaration(InventoryService service) {
    frame::ListDeclaration d;
    // ItemEditor::submit() passes this same name along with a save, so the two strings have to
    // stay equal.
    d.resource = QStringLiteral("inventory-items");
    d.searchPlaceholder = QStringLiteral("Search items...");
    // The categories come in later (setCategories).
    d.filters = {{QStringLiteral("category_id"), {{QStringLiteral("All Categories"), QVariant()}}},
                 {QStringLiteral("is_active"),
                  {{QStringLiteral("All Status"), QString()},
                   {QStringLiteral("Active"), QStringLiteral("true")},
                   {QStringLiteral("Inactive"), QStringLiteral("false")}}}};
    // kFirstPageSize has to be one of these sizes, as it is the one selected at the start.
    d.pageSizes = {15, 25, 50, 100};
    d.pageSize = kFirstPageSize;
    d.pageSizeText = QStringLiteral("%1 / page");
    d.pageSizeInFoot = true;
    // The placeholders are the first row, the last row and the total: with 40 items at 15 a page,
    // the second page reads "Showing 16–30 of 40".
    d.rangeText = QStringLiteral("Showing %1\u2013%2 of %3");
    d.pager = frame::ListDeclaration::Pager::Words;
    d.footOnlyWhenPaged = true;
    d.clearButton = false;
    d.emptyTitle = QStringLiteral("No inventory items found");
    d.emptyHint = QStringLiteral("Add your first item to get started");
    d.emptyIcon = QStringLiteral("package");
    d.columns = itemColumns();
    // The service is captured by value, which copies just its client pointer. The fetch may
    // therefore outlive this call, but not the ServiceClient. The lambda is mutable because
    // items() is not a const method.
    d.fetch = [service](const QueryParams& q) mutable { return service.items(q); };
    return d;
}

// The ids are what actionRequested carries, so a handler of that signal has to know exactly these
// strings. Delete is left out, not greyed, when it is not allowed.
QList<frame::RowAction> ItemsTab::rowActions(bool mayDelete) {
    QList<frame::RowAction> actions{
        {QStringLiteral("stock-in"), QStringLiteral("download"), QStringLiteral("Stock In"),
         QStringLiteral("green")},
        {QStringLiteral("stock-out"), QStringLiteral("log-out"), QStringLiteral("Stock Out"),
         QStringLiteral("red")},
        {QStringLiteral("movements"), QStringLiteral("clipboard-list"),
         QStringLiteral("Movements")},
        {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
    if (mayDelete)
        actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                        QStringLiteral("Delete"), QStringLiteral("red")});
    return actions;
}

ItemsTab::ItemsTab(const frame::ScreenContext& context, InventoryService service, QWidget* parent)
    : QWidget(parent) {
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new frame::ListScreen(context, declaration(service), this);
    layout->addWidget(list_);
    list_->searchBox()->setObjectName(QStringLiteral("itemSearch"));
    list_->searchBox()->setClearButtonEnabled(true);
    // The filter boxes are looked up by the field names given in declaration(), so they can be
    // reached only after list_ has been built from it. Renaming a filter there means changing
    // categorySelect() or statusSelect() too.
    categorySelect()->setObjectName(QStringLiteral("itemCategoryFilter"));
    categorySelect()->setMinimumWidth(kCategoryWidth);
    statusSelect()->setObjectName(QStringLiteral("itemStatusFilter"));
    pageSizeSelect()->setObjectName(QStringLiteral("itemPageSize"));
    auto* refresh = new frame::RefreshButton(look, this);
    refresh->addQuery(query());
    list_->addWidget(frame::ListScreen::Slot::FilterBarEnd, refresh);
    auto* add = frame::makeButton(look, QStringLiteral("Add Item"), QStringLiteral("plus"),
                                  QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addItem"));
    list_->addWidget(frame::ListScreen::Slot::FilterBarEnd, add);
    connect(add, &QPushButton::clicked, this, &ItemsTab::addRequested);

    frame::DataTable* rows = table();
    // The name and its description take two lines.
    rows->verticalHeader()->setDefaultSectionSize(kRowHeight);
    auto* cells = new InventoryCells(look, rows, rows);
    // The test gets the item's whole record rather than the text of the cell, so it does not
    // depend on how the quantity is formatted.
    cells->setAlarm(kQuantityColumn,
                    [](const QJsonObject& item) { return InventoryLabels::isOutOfStock(item); });
    rows->setItemDelegate(cells);
    // Asked once, while the tab is built, and copied into the lambda below. A permission that
    // changes later does not reach an existing tab, and the item itself plays no part in which
    // actions are offered.
    const bool mayDelete = context.access.allows(frame::GuardedAction::DeleteInventoryItem);
    list_->setRowActions([mayDelete](const QJsonObject&) { return rowActions(mayDelete); });
    connect(list_, &frame::ListScreen::actionTriggered, this, &ItemsTab::actionRequested);
    // The status pill is the switch: one click flips it, without a question.
    connect(rows, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Clicks in other columns are ignored here. The record goes out with the signal, so the
        // receiver need not look the item up. "toggle" shares the signal with the row actions
        // although rowActions() does not list it.
        if (index.column() == kStatusColumn)
            emit actionRequested(QStringLiteral("toggle"),
                                 index.data(frame::RecordRole).toJsonObject());
    });
}

frame::ListParams* ItemsTab::params() const {
    return list_->controller()->params();
}
frame::Query* ItemsTab::query() const {
    return list_->controller()->query();
}
frame::RecordTableModel* ItemsTab::model() const {
    return list_->model();
}
frame::DataTable* ItemsTab::table() const {
    return list_->table();
}
QLineEdit* ItemsTab::searchBox() const {
    return list_->searchBox();
}
QComboBox* ItemsTab::categorySelect() const {
    return list_->filterSelect(QStringLiteral("category_id"));
}
QComboBox* ItemsTab::statusSelect() const {
    return list_->filterSelect(QStringLiteral("is_active"));
}
QComboBox* ItemsTab::pageSizeSelect() const {
    return list_->pageSizeSelect();
}
QWidget* ItemsTab::pagingBar() const {
    return list_->foot();
}

QJsonObject ItemsTab::answer() const {
    return list_->controller()->answer().toObject();
}

void ItemsTab::setCategories(const QJsonArray& categories) {
    QComboBox* category = categorySelect();
    // The choice is remembered by id, since the rebuilt and newly sorted list may hold it in
    // another row.
    const QVariant chosen = category->currentData();
    // Clearing and refilling moves the current index. The signals are held back until the method
    // returns, so that these steps are not taken for filter choices by the user.
    const QSignalBlocker quiet(category);
    category->clear();
    // The invalid QVariant stands for "no category filter", as in declaration(). The isValid()
    // test below tells this entry from a real id by it.
    category->addItem(QStringLiteral("All Categories"), QVariant());
    QList<QPair<QString, qint64>> named;
    for (const QJsonValue value : categories) {
        const QJsonObject c = value.toObject();
        named.append({c.value(QLatin1String("name")).toString(),
                      qint64(c.value(QLatin1String("id")).toDouble())});
    }
    // Ignoring case puts "batteries" before "Tyres"; a plain comparison would sort capitals first.
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, id] : named)
        category->addItem(name, id);
    // An invalid choice is "All Categories" in row 0. An id that is no longer in the list gives
    // -1, which max() below raises to row 0 as well.
    const int index = chosen.isValid() ? category->findData(chosen) : 0;
    category->setCurrentIndex(std::max(0, index));
}

void ItemsTab::redrawRows() {
    list_->redrawRows();
}

}  // namespace brenmoor::screens
