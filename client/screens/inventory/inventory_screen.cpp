/*
 * Builds the inventory page: three summary cards, a row of tab buttons and the stacked pages they
 * open, plus the item editor, stock dialog and movement history that item actions use. Two queries
 * feed it. Changes of the items query run showFigures, which updates the item count, the stock
 * value and an open history; changes of the categories query run showCategories, which shares one
 * list with the card, the items tab and the item editor. The actions object is shared with the
 * categories tab, the editor and the stock dialog.
 */
#include "screens/inventory/inventory_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/summary_card.h"
#include "frame/format/json_fields.h"
#include "screens/inventory/categories_tab.h"
#include "screens/inventory/inventory_labels.h"
#include "screens/inventory/item_editor.h"
#include "screens/inventory/items_tab.h"
#include "screens/inventory/movement_history.h"
#include "screens/inventory/stock_dialog.h"
#include "screens/inventory/stock_report_tab.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

struct TabLook {
    const char* title;
    const char* icon;
};
// The order here is the order of the buttons. It must match the order in which the pages are added
// to the stack and the values of Tab, since showTab uses one number as the index into all three.
constexpr TabLook kTabs[] = {
    {"Inventory Items", "package"}, {"Categories", "boxes"}, {"Monthly Report", "chart-column"}};

}  // namespace

// Creates the parts before connecting them and makes the first three show calls last, because
// those calls reach into the pages, the item editor and the history.
InventoryScreen::InventoryScreen(const frame::ScreenContext& context, InventoryService service,
                                 QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)),
      categoriesQuery_(new frame::Query(&context.cache, this)) {
    // Taken from the context's clock, this picks the month the report tab starts with: 5 March
    // 2025 gives {3, 2025}.
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("inventoryScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(new frame::PageHeader(
        QStringLiteral("Inventory Management"),
        QStringLiteral("Manage maintenance supplies and stock levels"), this));

    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(metrics::kSpaceLg);
    // The positions are fixed by use: showFigures writes cards 0 and 2, showCategories writes card
    // 1. Reordering this list means changing both.
    cards_ = {new frame::SummaryCard(look, QStringLiteral("Total Items"), QStringLiteral("package"),
                                     QStringLiteral("blue"), this),
              new frame::SummaryCard(look, QStringLiteral("Total Categories"),
                                     QStringLiteral("boxes"), QStringLiteral("purple"), this),
              new frame::SummaryCard(look, QStringLiteral("Total Stock Value"),
                                     QStringLiteral("banknote"), QStringLiteral("green"), this)};
    for (frame::SummaryCard* card : std::as_const(cards_))
        cardRow->addWidget(card, 1);
    // Each card says what it counts; the value card follows the page, not the whole store.
    cards_.at(0)->setSubtitle(QStringLiteral("Matching the filters"));
    cards_.at(1)->setSubtitle(QStringLiteral("Active and inactive"));
    cards_.at(2)->setSubtitle(QStringLiteral("Every item matching the filters"));
    layout->addLayout(cardRow);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(metrics::kSpaceSm);
    for (const TabLook& t : kTabs) {
        auto* button =
            frame::makeButton(look, QString::fromLatin1(t.title), QString::fromLatin1(t.icon),
                              QStringLiteral("secondary"), this);
        // tabs_ has not yet received this button, so its size is the button's own index: 0 for the
        // first, 1 for the second. Appending before this line would shift every button to the next
        // page.
        const Tab tab = Tab(tabs_.size());
        connect(button, &QPushButton::clicked, this, [this, tab]() { showTab(tab); });
        tabRow->addWidget(button);
        tabs_.append(button);
    }
    tabRow->addStretch(1);
    layout->addLayout(tabRow);

    // The fetch keeps its own copy of the service, and mutable lets it call methods on that copy
    // that are not const. The same query later goes to the categories tab, so the card and the tab
    // show one answer.
    categoriesQuery_->setKey(
        {QStringLiteral("inventory-categories")},
        frame::serviceFetch([service]() mutable { return service.categories(); }));
    pages_ = new QStackedWidget(this);
    items_ = new ItemsTab(context, service, pages_);
    categories_ = new CategoriesTab(context, service, actions_, categoriesQuery_, pages_);
    report_ = new StockReportTab(context, service, {today.month(), today.year()}, pages_);
    pages_->addWidget(items_);
    pages_->addWidget(categories_);
    pages_->addWidget(report_);
    layout->addWidget(pages_);
    layout->addStretch(1);

    itemEditor_ = new ItemEditor(context, service, actions_, this);
    stockDialog_ = new StockDialog(context, service, actions_, this);
    history_ = new MovementHistory(context, service, this);

    connect(items_, &ItemsTab::addRequested, this, [this]() { itemEditor_->open({}); });
    // The items tab reports what was asked for and on which record; the dialogs and service calls
    // behind it belong to this screen.
    connect(items_, &ItemsTab::actionRequested, this, &InventoryScreen::runItemAction);
    connect(items_->query(), &frame::Query::changed, this, &InventoryScreen::showFigures);
    connect(categoriesQuery_, &frame::Query::changed, this, &InventoryScreen::showCategories);
    // Rows are redrawn when an action starts or ends, so they can reflect the busy state.
    connect(actions_, &frame::RecordActions::busyChanged, items_, &ItemsTab::redrawRows);
    // The buttons were all made in the secondary look, so this first call also marks the open one.
    // The two calls after it fill the cards from whatever the queries hold already, without
    // waiting for a change.
    showTab(Tab::Items);
    showFigures();
    showCategories();
}

// Goes over all the buttons each time, so the tab being left loses its primary look without the
// old index being needed. The icon is made anew as well, because its colour has to fit the
// button's background.
void InventoryScreen::showTab(Tab tab) {
    tab_ = tab;
    pages_->setCurrentIndex(int(tab));
    for (int i = 0; i < tabs_.size(); ++i) {
        const bool open = i == int(tab);
        setStyleProperty(tabs_.at(i), "variant",
                         open ? QStringLiteral("primary") : QStringLiteral("secondary"));
        tabs_.at(i)->setIcon(context_.look.icon(
            QString::fromLatin1(kTabs[i].icon),
            open ? QStringLiteral("text-inverse") : QStringLiteral("text-secondary")));
    }
    // The report is asked for only while its tab is open.
    report_->setActive(tab == Tab::Report);
}

// Dispatches on the action's text id, which must match the ids the items tab sends; an unknown id
// does nothing. Stock moves, history and editing open a dialog on the record, while toggle and
// delete go through actions_ with the item's id.
void InventoryScreen::runItemAction(const QString& id, const QJsonObject& item) {
    const qint64 itemId = frame::recordId(item);
    if (id == QLatin1String("stock-in")) {
        stockDialog_->open(StockDirection::In, item);
    } else if (id == QLatin1String("stock-out")) {
        stockDialog_->open(StockDirection::Out, item);
    } else if (id == QLatin1String("movements")) {
        history_->open(item);
    } else if (id == QLatin1String("edit")) {
        itemEditor_->open(item);
    } else if (id == QLatin1String("toggle")) {
        // A second toggle while the first is still running would flip the status back, so it is
        // dropped.
        if (actions_->isBusy(itemId))
            return;
        actions_->run(
            itemId, [this, itemId]() { return service_.toggleItem(itemId); },
            {QStringLiteral("Item status updated"), QStringLiteral("Failed to toggle item status")},
            {QStringLiteral("inventory-items")});
    } else if (id == QLatin1String("delete")) {
        // Deleting also names the categories key, unlike the toggle above, because the category
        // cards show a count of their items.
        actions_->confirmThenRun(
            itemId,
            {QStringLiteral("Delete Item"),
             QStringLiteral("Are you sure you want to delete this inventory item?"),
             QStringLiteral("Delete"), frame::ConfirmKind::Danger},
            [this, itemId]() { return service_.deleteItem(itemId); },
            {QStringLiteral("Item deleted successfully"), QStringLiteral("Failed to delete item")},
            {QStringLiteral("inventory-items"), QStringLiteral("inventory-categories")});
    }
}

// The count comes from the answer's total, not from the number of rows, which cover one page: with
// 20 rows of 57 matches the card says 57. An empty answer gives 0.
void InventoryScreen::showFigures() {
    const QJsonObject page = items_->answer();
    const QJsonArray rows = page.value(QLatin1String("data")).toArray();
    cards_.at(0)->setValue(qint64(page.value(QLatin1String("total")).toDouble()));
    cards_.at(2)->setValueText(InventoryLabels::stockValue(page));
    // The open history shows the item's quantity as it now stands.
    if (history_->itemId() != 0) {
        // An item id of 0 means the history has no item. If the item is not among the rows of the
        // current page, the history keeps the record it already has.
        for (const QJsonValue& value : rows) {
            if (frame::recordId(value.toObject()) == history_->itemId())
                history_->refreshItem(value.toObject());
        }
    }
}

// Until the query has data, the card shows 0 and both receivers get an empty list. Inactive
// categories are not filtered out here, in line with the card's subtitle.
void InventoryScreen::showCategories() {
    const QJsonArray categories = categoriesQuery_->hasData()
                                      ? frame::jsonOf(categoriesQuery_->data()).toArray()
                                      : QJsonArray();
    cards_.at(1)->setValue(categories.size());
    items_->setCategories(categories);
    itemEditor_->setCategories(categories);
}

}  // namespace brenmoor::screens
