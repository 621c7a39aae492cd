/*
 * Builds a screen with two tabs that list records from the fleet service, and lets the user
 * filter, add, edit, activate, deactivate and delete them. Both tabs come from the same builder,
 * and each keeps its widgets, its query and a busy flag in its own TabParts. A filter change sets
 * a new key and fetch on the tab's query; when the query reports a change, the rows go to the
 * table model and the three figures are counted again. Row buttons are worked out per record and
 * come back as action ids, which lead to an editor panel or to a service call through the shared
 * RecordActions.
 */
#include "screens/fleet/truck_config_screen.h"

#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/row_delegate.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/truck_brand_editor.h"
#include "screens/fleet/truck_model_editor.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Turns the tab choice into the record kind that the service calls for toggling and removing
// expect.
FleetRecord kindOf(bool models) {
    return models ? FleetRecord::TruckModel : FleetRecord::TruckBrand;
}

// Translates the status dropdown's value into the text handed to the service filter: "active"
// gives "true" and "inactive" gives "false". The value behind "All Status" matches neither and
// gives a null string.
QString isActiveQuery(const QString& status) {
    if (status == QLatin1String("active"))
        return QStringLiteral("true");
    if (status == QLatin1String("inactive"))
        return QStringLiteral("false");
    return {};
}

// A missing or non-boolean is_active reads as false, so such a record is shown as inactive and its
// toggle offers "Activate".
bool isActive(const QJsonObject& o) {
    return o.value(QLatin1String("is_active")).toBool();
}

// Shared by both tabs so that their status badges stay alike. The first function gives the badge
// its text and the last one gives the name of its colour, both from the same test.
frame::TableColumn activeColumn() {
    return {
        QStringLiteral("Status"),
        [](const QJsonObject& o) {
            return QVariant(isActive(o) ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        },
        Qt::AlignLeft | Qt::AlignVCenter,
        nullptr,
        frame::ColumnKind::Badge,
        [](const QJsonObject& o) {
            return isActive(o) ? QStringLiteral("green") : QStringLiteral("gray");
        }};
}

}  // namespace

// The order matters here. RecordActions is created in the initializer list because buildTab
// connects to it, and the tabs are built before the first refetch because that reads their search
// box, dropdown and query. Both lists are requested at once, so changing tabs later needs no
// request of its own.
TruckConfigScreen::TruckConfigScreen(const frame::ScreenContext& context, FleetService service,
                                     QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("truckConfigScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    layout->addWidget(new frame::PageHeader(QStringLiteral("Truck Configuration"),
                                            QStringLiteral("Manage truck models and brands"),
                                            this));

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(metrics::kSpaceSm);
    modelsTab_ = frame::makeButton(look, QStringLiteral("Models"), QStringLiteral("truck"),
                                   QStringLiteral("primary"), this);
    brandsTab_ = frame::makeButton(look, QStringLiteral("Brands"), QStringLiteral("boxes"),
                                   QStringLiteral("secondary"), this);
    tabs->addWidget(modelsTab_);
    tabs->addWidget(brandsTab_);
    tabs->addStretch(1);
    layout->addLayout(tabs);
    connect(modelsTab_, &QPushButton::clicked, this, [this]() { showTab(Tab::Models); });
    connect(brandsTab_, &QPushButton::clicked, this, [this]() { showTab(Tab::Brands); });

    pages_ = new QStackedWidget(this);
    // The page order is fixed by showTab, which uses index 0 for models and index 1 for brands.
    pages_->addWidget(buildTab(Tab::Models, models_));
    pages_->addWidget(buildTab(Tab::Brands, brands_));
    layout->addWidget(pages_);
    layout->addStretch(1);

    // Both editors get the same RecordActions as the row buttons.
    modelEditor_ = new TruckModelEditor(context, service, actions_, this);
    brandEditor_ = new TruckBrandEditor(context, service, actions_, this);

    refetch(Tab::Models);
    refetch(Tab::Brands);
    showTab(Tab::Models);
}

// Fills p with the widgets and the query of one tab and returns the page that holds them. The
// handlers capture the tab and not p, and find the parts again through parts(tab) when they run.
// The query and the table model belong to the screen, while the visible widgets belong to the
// page.
QWidget* TruckConfigScreen::buildTab(Tab tab, TabParts& p) {
    constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    const frame::Look& look = context_.look;
    const bool models = tab == Tab::Models;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    p.total = new frame::SummaryCard(
        look, models ? QStringLiteral("Total Models") : QStringLiteral("Total Brands"),
        models ? QStringLiteral("truck") : QStringLiteral("boxes"), QStringLiteral("blue"), page);
    p.active = new frame::SummaryCard(
        look, models ? QStringLiteral("Active Models") : QStringLiteral("Active Brands"),
        QStringLiteral("circle-check"), QStringLiteral("green"), page);
    p.inactive = new frame::SummaryCard(
        look, models ? QStringLiteral("Inactive Models") : QStringLiteral("Inactive Brands"),
        QStringLiteral("circle-x"), QStringLiteral("gray"), page);
    for (auto* card : {p.total, p.active, p.inactive})
        cards->addWidget(card, 1);
    layout->addLayout(cards);

    p.query = new frame::Query(&context_.cache, this);

    auto* filterCard = new QFrame(page);
    filterCard->setProperty("role", QStringLiteral("card"));
    auto* filters = new QHBoxLayout(filterCard);
    filters->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    filters->setSpacing(metrics::kSpaceMd);
    p.search = new QLineEdit(filterCard);
    p.search->setPlaceholderText(models ? QStringLiteral("Search models...")
                                        : QStringLiteral("Search brands..."));
    p.search->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    p.search->setClearButtonEnabled(true);
    filters->addWidget(p.search, 3);
    // The second value of each entry is what refetch reads through currentData; "active" and
    // "inactive" must stay in step with isActiveQuery.
    p.status = frame::makeSelect({{QStringLiteral("All Status"), QString()},
                                  {QStringLiteral("Active"), QStringLiteral("active")},
                                  {QStringLiteral("Inactive"), QStringLiteral("inactive")}},
                                 filterCard);
    filters->addWidget(p.status, 1);
    auto* refresh = new frame::RefreshButton(look, filterCard);
    // The button re-fetches the queries it is given: one request each.
    refresh->addQuery(p.query);
    filters->addWidget(refresh);
    auto* add =
        frame::makeButton(look, models ? QStringLiteral("Add Model") : QStringLiteral("Add Brand"),
                          QStringLiteral("plus"), QStringLiteral("primary"), filterCard);
    // The empty record tells the editor to add instead of edit.
    connect(add, &QPushButton::clicked, this,
            [this, tab]() { tab == Tab::Models ? openModel({}) : openBrand({}); });
    filters->addWidget(add);
    layout->addWidget(filterCard);
    // The signal comes with each change of the text, so every keystroke sets a new query key
    // through refetch.
    connect(p.search, &QLineEdit::textChanged, this, [this, tab]() { refetch(tab); });
    connect(p.status, &QComboBox::currentIndexChanged, this, [this, tab]() { refetch(tab); });

    QList<frame::TableColumn> columns;
    if (models) {
        columns = {{QStringLiteral("Name"),
                    [](const QJsonObject& o) { return o.value(QLatin1String("name")).toVariant(); },
                    kLeft, nullptr, frame::ColumnKind::Name},
                   {QStringLiteral("Slug"),
                    [](const QJsonObject& o) { return o.value(QLatin1String("slug")).toVariant(); },
                    kLeft, nullptr, frame::ColumnKind::Code},
                   {QStringLiteral("Default Fuel Source"),
                    [](const QJsonObject& o) {
                        return QVariant(fuelSourceLabel(
                            o.value(QLatin1String("default_fuel_source")).toString()));
                    }},
                   activeColumn(),
                   {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, kLeft,
                    nullptr, frame::ColumnKind::Actions}};
    } else {
        columns = {{QStringLiteral("Name"),
                    [](const QJsonObject& o) { return o.value(QLatin1String("name")).toVariant(); },
                    kLeft, nullptr, frame::ColumnKind::Name},
                   {QStringLiteral("Model"),
                    [](const QJsonObject& o) {
                        // The brand carries its model as a nested object. If truck_model is absent
                        // or null, toObject gives an empty object and the name comes out empty, so
                        // the cell shows a dash.
                        const QString name = o.value(QLatin1String("truck_model"))
                                                 .toObject()
                                                 .value(QLatin1String("name"))
                                                 .toString();
                        return QVariant(name.isEmpty() ? QStringLiteral("\u2014") : name);
                    }},
                   {QStringLiteral("Fuel Source Override"),
                    [](const QJsonObject& o) {
                        // An empty or missing override means that the brand takes the fuel source
                        // of its model, and the cell says so instead of showing a blank.
                        const QString fuel = o.value(QLatin1String("fuel_source")).toString();
                        return QVariant(fuel.isEmpty() ? QStringLiteral("Inherit from model")
                                                       : fuelSourceLabel(fuel));
                    }},
                   {QStringLiteral("Service Interval (km)"),
                    [](const QJsonObject& o) {
                        // Only a JSON number counts as an interval. With 15000 the cell shows that
                        // number grouped; with null or no field at all it shows "System default",
                        // so a missing value is not mistaken for 0 km.
                        const QJsonValue v = o.value(QLatin1String("service_interval_km"));
                        return QVariant(v.isDouble() ? frame::groupedNumber(qint64(v.toDouble()))
                                                     : QStringLiteral("System default"));
                    }},
                   activeColumn(),
                   {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, kLeft,
                    nullptr, frame::ColumnKind::Actions}};
    }
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(
        models ? QStringLiteral("Truck Models") : QStringLiteral("Truck Brands"), &body, page);
    p.model = new frame::RecordTableModel(columns, this);
    p.table = new frame::DataTable(look, card);
    p.table->setModel(p.model);
    // The delegate asks for the actions of a record through this function, so the answer reflects
    // the toggling flag, the access rights and the busy state at that time.
    p.table->rowDelegate()->setActionSource(
        [this, tab](const QJsonObject& record) { return rowActions(tab, record); });
    // The ids compared here are the ones rowActions hands out; a new action needs an entry in both
    // places, or its click does nothing.
    connect(p.table->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this, tab](int, const QString& id, const QJsonObject& record) {
                if (id == QLatin1String("toggle"))
                    toggle(tab, frame::recordId(record));
                else if (id == QLatin1String("edit"))
                    tab == Tab::Models ? openModel(record) : openBrand(record);
                else if (id == QLatin1String("delete"))
                    askDelete(tab, record);
            });
    // The delete button's busy state comes from actions_->isBusy, which changes without any change
    // in the rows, so the table has to be repainted by hand. Using the table as the context object
    // ends the connection when the table is destroyed.
    connect(actions_, &frame::RecordActions::busyChanged, p.table,
            [table = p.table]() { table->viewport()->update(); });
    auto* empty = new frame::EmptyState(
        look,
        models ? QStringLiteral("No truck models found") : QStringLiteral("No truck brands found"),
        models ? QStringLiteral("Add your first truck model to get started")
               : QStringLiteral("Add your first truck brand to get started"),
        models ? QStringLiteral("truck") : QStringLiteral("boxes"), card);
    body->addWidget(new frame::QueryView(look, p.query, p.table, empty, card));
    layout->addWidget(card);
    // Spare height stays under the list, not in the cards.
    layout->addStretch(1);
    // Connected before the constructor calls refetch, so the first answer is not missed.
    connect(p.query, &frame::Query::changed, this, [this, tab]() { showRows(tab); });
    return page;
}

// Only swaps the page and restyles the two tab buttons; the filters and rows of both tabs stay as
// they are.
void TruckConfigScreen::showTab(Tab tab) {
    pages_->setCurrentIndex(tab == Tab::Models ? 0 : 1);
    setStyleProperty(modelsTab_, "variant",
                     tab == Tab::Models ? QStringLiteral("primary") : QStringLiteral("secondary"));
    setStyleProperty(brandsTab_, "variant",
                     tab == Tab::Brands ? QStringLiteral("primary") : QStringLiteral("secondary"));
    // The icons are made again because their colour depends on the tab: inverse on the primary
    // button, secondary on the other.
    modelsTab_->setIcon(context_.look.icon(
        QStringLiteral("truck"),
        tab == Tab::Models ? QStringLiteral("text-inverse") : QStringLiteral("text-secondary")));
    brandsTab_->setIcon(context_.look.icon(
        QStringLiteral("boxes"),
        tab == Tab::Brands ? QStringLiteral("text-inverse") : QStringLiteral("text-secondary")));
}

// Reads the filters once and uses the same values for the key and for the request, so an answer is
// filed under the filters that produced it. Typing "ab" with "Inactive" chosen on the models tab
// gives the key "truck-models", "ab", "inactive", and the service filter gets "ab" and "false".
void TruckConfigScreen::refetch(Tab tab) {
    TabParts& p = parts(tab);
    const QString search = p.search->text();
    const QString status = p.status->currentData().toString();
    // The fetch function keeps its own copies of the service and the filter texts, so it does not
    // depend on the screen's members or on later edits when it runs. It is mutable so that it can
    // call list on its copy.
    FleetService service = service_;
    if (tab == Tab::Models) {
        p.query->setKey({QStringLiteral("truck-models"), search, status},
                        frame::serviceFetch([service, search, status]() mutable {
                            return service.list(
                                FleetRecord::TruckModel,
                                FleetService::activeFilter(search, isActiveQuery(status)));
                        }));
    } else {
        p.query->setKey({QStringLiteral("truck-brands"), search, status},
                        frame::serviceFetch([service, search, status]() mutable {
                            return service.list(
                                FleetRecord::TruckBrand,
                                FleetService::activeFilter(search, isActiveQuery(status)));
                        }));
    }
}

// Runs when the query changes, and also at the start and end of a toggle, when the rows may be the
// same but the buttons are not.
void TruckConfigScreen::showRows(Tab tab) {
    TabParts& p = parts(tab);
    const QJsonArray rows = frame::answerRows(p.query->data());
    p.model->setRecords(rows);
    // Each true is_active adds 1. For 5 rows of which 3 are active the cards show 5, 3 and 2. The
    // figures cover only the rows of the current answer, so they follow the filters and are not
    // totals over all records.
    int active = 0;
    for (const QJsonValue& r : rows)
        active += r.toObject().value(QLatin1String("is_active")).toBool();
    p.total->setValue(rows.size());
    p.active->setValue(active);
    p.inactive->setValue(rows.size() - active);

    p.table->refit();
    // Repaints the row buttons, whose look depends on the toggling flag as well as on the records.
    p.table->viewport()->update();
}

// Builds the buttons for one record. The toggle shows the opposite of the current state, so an
// active record offers "Deactivate". Its flag is shared by the whole tab, while the flag on delete
// follows the record's own id.
QList<frame::RowAction> TruckConfigScreen::rowActions(Tab tab, const QJsonObject& record) const {
    const bool models = tab == Tab::Models;
    const bool active = isActive(record);
    const qint64 id = frame::recordId(record);
    // Reads the members directly because parts() is not const and this method is.
    const bool toggling = tab == Tab::Models ? models_.toggling : brands_.toggling;
    QList<frame::RowAction> list{
        {QStringLiteral("toggle"),
         active ? QStringLiteral("circle-x") : QStringLiteral("circle-check"),
         active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"), QString(), toggling},
        {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
    // Delete is listed only if the access rights allow it, and models and brands are checked as
    // separate actions.
    if (context_.access.allows(models ? frame::GuardedAction::DeleteTruckModel
                                      : frame::GuardedAction::DeleteTruckBrand))
        list.append({QStringLiteral("delete"), QStringLiteral("trash-2"), QStringLiteral("Delete"),
                     QStringLiteral("red"), actions_->isBusy(id)});
    return list;
}

// Flips one record's active state through the service. Only one toggle runs per tab at a time: a
// second click returns early until the first reply is finished, while the other tab has its own
// flag.
void TruckConfigScreen::toggle(Tab tab, qint64 id) {
    TabParts& p = parts(tab);
    if (p.toggling)
        return;
    // Set before showRows, so the buttons are redrawn as busy before the request goes out.
    p.toggling = true;
    showRows(tab);
    const bool models = tab == Tab::Models;
    ServiceReply* reply = actions_->run(
        id, [this, models, id]() { return service_.toggle(kindOf(models), id); },
        {models ? QStringLiteral("Model status updated") : QStringLiteral("Brand status updated"),
         models ? QStringLiteral("Failed to toggle model status")
                : QStringLiteral("Failed to toggle brand status")},
        models ? QStringList{QStringLiteral("truck-models"), QStringLiteral("truck-models-all"),
                             QStringLiteral("truck-brands")}
               : QStringList{QStringLiteral("truck-brands")});
    // This is the only place that clears the flag; without it the guard at the top would block
    // every later toggle on this tab. The rows are then shown again to take the busy look off the
    // buttons.
    reply->finally(this, [this, tab]() {
        parts(tab).toggling = false;
        showRows(tab);
    });
}

// Hands the question, the request, the two messages and the affected query names to RecordActions,
// which asks first and then runs the request. The question quotes the record's name, so a brand
// called Hauler appears as "Hauler" in double quotes.
void TruckConfigScreen::askDelete(Tab tab, const QJsonObject& record) {
    const bool models = tab == Tab::Models;
    const qint64 id = frame::recordId(record);
    actions_->confirmThenRun(
        id,
        frame::RecordActions::deleteQuestion(
            models ? QStringLiteral("Delete Model") : QStringLiteral("Delete Brand"),
            QStringLiteral("\"%1\"").arg(record.value(QLatin1String("name")).toString())),
        [this, models, id]() { return service_.remove(kindOf(models), id); },
        {models ? QStringLiteral("Model deleted successfully")
                : QStringLiteral("Brand deleted successfully"),
         models ? QStringLiteral("Failed to delete model")
                : QStringLiteral("Failed to delete brand")},
        models ? QStringList{QStringLiteral("truck-models"), QStringLiteral("truck-models-all")}
               : QStringList{QStringLiteral("truck-brands")});
}

void TruckConfigScreen::openModel(const QJsonObject& model) {
    modelEditor_->open(model);
}

void TruckConfigScreen::openBrand(const QJsonObject& brand) {
    brandEditor_->open(brand);
}

}  // namespace brenmoor::screens
