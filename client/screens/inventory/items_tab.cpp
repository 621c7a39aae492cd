#include "screens/inventory/items_tab.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/look.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/list/row_delegate.h"
#include "screens/fleet/fleet_ui.h"
#include "screens/inventory/inventory_cells.h"
#include "screens/inventory/inventory_labels.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr int kQuantityColumn = 4;
constexpr int kStatusColumn = 6;

QList<frame::TableColumn> itemColumns() {
    using frame::ColumnKind;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{QStringLiteral("Name"),
             [](const QJsonObject& o) { return o.value(QLatin1String("name")).toVariant(); }, left,
             nullptr, ColumnKind::Name, nullptr,
             [](const QJsonObject& o) { return o.value(QLatin1String("description")).toString(); }},
            {QStringLiteral("Category"),
             [](const QJsonObject& o) {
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
    : QWidget(parent),
      service_(service),
      params_(new frame::ListParams(
          QStringLiteral("inventory-items"),
          {QStringLiteral("search"), QStringLiteral("category_id"), QStringLiteral("is_active")},
          kFirstPageSize, this)),
      query_(new frame::Query(&context.cache, this)) {
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    auto* filterCard = new QFrame(this);
    filterCard->setProperty("role", QStringLiteral("card"));
    auto* filters = new QHBoxLayout(filterCard);
    filters->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    filters->setSpacing(metrics::kSpaceMd);
    search_ = new QLineEdit(filterCard);
    search_->setObjectName(QStringLiteral("itemSearch"));
    search_->setPlaceholderText(QStringLiteral("Search items..."));
    search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    filters->addWidget(search_, 1);
    category_ = makeSelect({{QStringLiteral("All Categories"), QVariant()}}, filterCard);
    category_->setObjectName(QStringLiteral("itemCategoryFilter"));
    category_->setMinimumWidth(170);
    filters->addWidget(category_);
    status_ = makeSelect({{QStringLiteral("All Status"), QString()},
                          {QStringLiteral("Active"), QStringLiteral("true")},
                          {QStringLiteral("Inactive"), QStringLiteral("false")}},
                         filterCard);
    status_->setObjectName(QStringLiteral("itemStatusFilter"));
    filters->addWidget(status_);
    auto* refresh = new frame::RefreshButton(look, filterCard);
    refresh->addQuery(query_);
    filters->addWidget(refresh);
    auto* add = makeButton(look, QStringLiteral("Add Item"), QStringLiteral("plus"),
                           QStringLiteral("primary"), filterCard);
    add->setObjectName(QStringLiteral("addItem"));
    filters->addWidget(add);
    layout->addWidget(filterCard);
    connect(add, &QPushButton::clicked, this, &ItemsTab::addRequested);
    connect(search_, &QLineEdit::textChanged, params_,
            [this](const QString& text) { params_->setFilter(QStringLiteral("search"), text); });
    connect(category_, &QComboBox::currentIndexChanged, params_, [this]() {
        params_->setFilter(QStringLiteral("category_id"), category_->currentData());
    });
    connect(status_, &QComboBox::currentIndexChanged, params_,
            [this]() { params_->setFilter(QStringLiteral("is_active"), status_->currentData()); });

    QVBoxLayout* body = nullptr;
    auto* card = makeCard(QString(), &body, this);
    auto* content = new QWidget(card);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(metrics::kSpaceMd);
    model_ = new frame::RecordTableModel(itemColumns(), this);
    table_ = new frame::DataTable(look, content);
    table_->setModel(model_);
    // The name and its description take two lines.
    table_->verticalHeader()->setDefaultSectionSize(52);
    auto* cells = new InventoryCells(look, table_, table_);
    cells->setAlarm(kQuantityColumn,
                    [](const QJsonObject& item) { return InventoryLabels::isOutOfStock(item); });
    table_->setItemDelegate(cells);
    table_->rowDelegate()->setActionSource([context](const QJsonObject&) {
        return rowActions(context.access.allows(frame::GuardedAction::DeleteInventoryItem));
    });
    connect(table_->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString& id, const QJsonObject& item) {
                emit actionRequested(id, item);
            });
    // The status pill is the switch: one click flips it, without a question.
    connect(table_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == kStatusColumn)
            emit actionRequested(QStringLiteral("toggle"),
                                 index.data(frame::RecordRole).toJsonObject());
    });
    contentLayout->addWidget(table_);

    foot_ = new QWidget(content);
    auto* foot = new QHBoxLayout(foot_);
    foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    foot->setSpacing(metrics::kSpaceMd);
    showing_ = new QLabel(foot_);
    showing_->setProperty("role", QStringLiteral("muted"));
    foot->addWidget(showing_);
    foot->addStretch(1);
    pageSize_ = new QComboBox(foot_);
    pageSize_->setObjectName(QStringLiteral("itemPageSize"));
    for (int size : {15, 25, 50, 100})
        pageSize_->addItem(QStringLiteral("%1 / page").arg(size), size);
    foot->addWidget(pageSize_);
    previous_ =
        makeButton(look, QStringLiteral("Previous"), QString(), QStringLiteral("secondary"), foot_);
    pageLabel_ = new QLabel(foot_);
    next_ = makeButton(look, QStringLiteral("Next"), QString(), QStringLiteral("secondary"), foot_);
    foot->addWidget(previous_);
    foot->addWidget(pageLabel_);
    foot->addWidget(next_);
    contentLayout->addWidget(foot_);
    foot_->hide();
    connect(pageSize_, &QComboBox::currentIndexChanged, params_,
            [this]() { params_->setPageSize(pageSize_->currentData().toInt()); });
    connect(previous_, &QPushButton::clicked, params_,
            [this]() { params_->setPage(params_->page() - 1); });
    connect(next_, &QPushButton::clicked, params_,
            [this]() { params_->setPage(params_->page() + 1); });

    body->addWidget(new frame::QueryView(
        look, query_, content,
        new frame::EmptyState(look, QStringLiteral("No inventory items found"),
                              QStringLiteral("Add your first item to get started"),
                              QStringLiteral("package")),
        card));
    layout->addWidget(card);

    connect(params_, &frame::ListParams::changed, this, &ItemsTab::fetch);
    connect(query_, &frame::Query::changed, this, &ItemsTab::showAnswer);
    fetch();
}

QJsonObject ItemsTab::answer() const {
    return query_->hasData() ? jsonOf(query_->data()).toObject() : QJsonObject();
}

void ItemsTab::setCategories(const QJsonArray& categories) {
    const QVariant chosen = category_->currentData();
    const QSignalBlocker quiet(category_);
    category_->clear();
    category_->addItem(QStringLiteral("All Categories"), QVariant());
    QList<QPair<QString, qint64>> named;
    for (const QJsonValue& value : categories) {
        const QJsonObject c = value.toObject();
        named.append({c.value(QLatin1String("name")).toString(),
                      qint64(c.value(QLatin1String("id")).toDouble())});
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, id] : named)
        category_->addItem(name, id);
    const int index = chosen.isValid() ? category_->findData(chosen) : 0;
    category_->setCurrentIndex(std::max(0, index));
}

void ItemsTab::redrawRows() {
    table_->viewport()->update();
}

void ItemsTab::fetch() {
    InventoryService service = service_;
    const QueryParams query = params_->query();
    query_->setKey(params_->key(), frame::serviceFetch([service, query]() mutable {
                       return service.items(query);
                   }));
}

void ItemsTab::showAnswer() {
    const QJsonObject page = answer();
    model_->setResult(query_->hasData() ? query_->data() : QVariant());
    const frame::PageInfo info = frame::PageInfo::fromJson(page);
    foot_->setVisible(info.lastPage > 1);
    showing_->setText(
        QStringLiteral("Showing %1\u2013%2 of %3").arg(info.from).arg(info.to).arg(info.total));
    pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(info.currentPage).arg(info.lastPage));
    previous_->setEnabled(params_->page() > 1);
    next_->setEnabled(params_->page() < info.lastPage);
    const QSignalBlocker quiet(pageSize_);
    pageSize_->setCurrentIndex(std::max(0, pageSize_->findData(params_->pageSize())));
}

}  // namespace brenmoor::screens
