#include "screens/compliance/compliance_screen.h"

#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/list/row_delegate.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "frame/output/export_button.h"

namespace brenmoor::screens {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kResource = QStringLiteral("service-compliance");

QJsonObject objectOf(const QVariant& data) {
    return frame::jsonOf(data).toObject();
}

frame::TableColumn kmColumn(const QString& header, const char* key) {
    return {header,
            [key](const QJsonObject& o) {
                return QVariant(ComplianceRows::km(o.value(QLatin1String(key))));
            },
            kRight, nullptr, frame::ColumnKind::Number};
}

frame::TableColumn nairaColumn(const QString& header, const char* key) {
    return {header,
            [key](const QJsonObject& o) {
                return QVariant(ComplianceRows::naira(o.value(QLatin1String(key))));
            },
            kRight, nullptr, frame::ColumnKind::Amount};
}

QLabel* infoValue() {
    return new QLabel;
}

QWidget* infoItem(const QString& caption, QWidget* value) {
    auto* item = new QWidget;
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs);
    auto* label = new QLabel(caption);
    label->setProperty("role", QStringLiteral("muted"));
    layout->addWidget(label);
    layout->addWidget(value, 0, Qt::AlignLeft);
    return item;
}

}  // namespace

QList<frame::TableColumn> ComplianceScreen::columns() {
    using frame::ColumnKind;
    const auto text = [](const char* key) {
        return [key](const QJsonObject& o) { return o.value(QLatin1String(key)).toVariant(); };
    };
    return {{QStringLiteral("Truck No"), text("truck_no"), kLeft, nullptr, ColumnKind::Name},
            {QStringLiteral("Make"), text("make"), kLeft, nullptr, ColumnKind::Text},
            {QStringLiteral("Model"), text("model"), kLeft, nullptr, ColumnKind::Text},
            kmColumn(QStringLiteral("Current KM"), "current_odometer"),
            kmColumn(QStringLiteral("Last Service KM"), "last_service_odometer"),
            kmColumn(QStringLiteral("KM Since Service"), "km_since_last_service"),
            kmColumn(QStringLiteral("Interval"), "service_interval"),
            kmColumn(QStringLiteral("Next Due At"), "next_service_due_at"),
            nairaColumn(QStringLiteral("Total Income"), "total_income"),
            nairaColumn(QStringLiteral("Total Maintenance"), "total_maintenance_cost"),
            // Green when the truck earned at least its maintenance, red when not.
            {QStringLiteral("Net Profit"),
             [](const QJsonObject& o) { return QVariant(ComplianceRows::netProfit(o)); }, kLeft,
             nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 return ComplianceRows::netProfitKobo(o) >= 0 ? QStringLiteral("green")
                                                              : QStringLiteral("red");
             }},
            {QStringLiteral("Last Service Date"),
             [](const QJsonObject& o) {
                 const QString date = o.value(QLatin1String("last_service_date")).toString();
                 return QVariant(date.isEmpty() ? QStringLiteral("-") : frame::formatDate(date));
             },
             kLeft, nullptr, ColumnKind::Date},
            {QStringLiteral("Status"),
             [](const QJsonObject& o) {
                 return QVariant(
                     ComplianceRows::statusText(o.value(QLatin1String("status")).toString()));
             },
             kLeft, nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 return ComplianceRows::statusTone(o.value(QLatin1String("status")).toString());
             }},
            {QStringLiteral("Driver"),
             [](const QJsonObject& o) {
                 const QString name = o.value(QLatin1String("driver_name")).toString();
                 return QVariant(name.isEmpty() ? QStringLiteral("-") : name);
             },
             kLeft, nullptr, ColumnKind::Text},
            {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, kLeft,
             nullptr, ColumnKind::Actions}};
}

ComplianceScreen::ComplianceScreen(const frame::ScreenContext& context, ComplianceService service,
                                   QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("complianceScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    summary_ = new frame::Query(&context.cache, this);
    list_ = new frame::Query(&context.cache, this);

    auto* header = new frame::PageHeader(
        QStringLiteral("Service Compliance"),
        QStringLiteral("Monitor truck service schedules and compliance status"), this);
    auto* refresh = new frame::RefreshButton(look, this);
    refresh->setObjectName(QStringLiteral("refreshCompliance"));
    refresh->addQuery(list_);
    refresh->addQuery(summary_);
    header->addAction(refresh);
    export_ = new frame::ExportButton(look, context.app.notifier, context.downloads, this);
    export_->setObjectName(QStringLiteral("exportCompliance"));
    export_->setText(QStringLiteral("Export CSV"));
    export_->setFileName(QStringLiteral("service-compliance-report.csv"));
    export_->setServiceCall([this]() { return service_.exportCsv(filters_.exportQuery()); });
    header->addAction(export_);
    layout->addWidget(header);

    // Figure cards: shown once the summary has arrived, hidden when it failed.
    cards_ = new QWidget(this);
    auto* cards = new QHBoxLayout(cards_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(metrics::kSpaceLg);
    const std::tuple<const char*, const char*, const char*> kFigures[] = {
        {"Total Trucks", "truck", "blue"},
        {"Compliant", "circle-check", "green"},
        {"Due", "triangle-alert", "yellow"},
        {"Overdue", "circle-x", "red"},
        {"Total Overdue KM", "gauge", "red"}};
    for (const auto& [title, icon, tone] : kFigures) {
        auto* card = new frame::SummaryCard(look, QLatin1String(title), QLatin1String(icon),
                                            QLatin1String(tone), cards_);
        figures_.append(card);
        cards->addWidget(card, 1);
    }
    figures_.last()->setSubtitle(QStringLiteral("km past service"));
    cards_->hide();
    layout->addWidget(cards_);

    // Filters.
    QVBoxLayout* filterBody = nullptr;
    auto* filterCard = frame::makeCard(QStringLiteral("Filters"), &filterBody, this);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    grid->setHorizontalSpacing(metrics::kSpaceLg);
    grid->setVerticalSpacing(metrics::kSpaceMd);
    make_ = new QLineEdit;
    make_->setObjectName(QStringLiteral("filterMake"));
    make_->setPlaceholderText(QStringLiteral("e.g. Isuzu"));
    truckNo_ = new QLineEdit;
    truckNo_->setObjectName(QStringLiteral("filterTruckNo"));
    truckNo_->setPlaceholderText(QStringLiteral("e.g. T-001"));
    QList<QPair<QString, QVariant>> statuses;
    for (const auto& [label, value] : ComplianceFilters::statusChoices())
        statuses.append({label, value});
    status_ = frame::makeSelect(statuses);
    status_->setObjectName(QStringLiteral("filterStatus"));
    minKm_ = new frame::NumberField(0);
    minKm_->setObjectName(QStringLiteral("filterMinKm"));
    minKm_->setPlaceholderText(QStringLiteral("0"));
    maxKm_ = new frame::NumberField(0);
    maxKm_->setObjectName(QStringLiteral("filterMaxKm"));
    maxKm_->setPlaceholderText(QStringLiteral("100000"));
    serviceFrom_ = new frame::DateField(look);
    serviceFrom_->setObjectName(QStringLiteral("filterServiceFrom"));
    serviceTo_ = new frame::DateField(look);
    serviceTo_->setObjectName(QStringLiteral("filterServiceTo"));
    const std::pair<const char*, QWidget*> inputs[] = {{"Make", make_},
                                                       {"Truck No", truckNo_},
                                                       {"Status", status_},
                                                       {"Min KM Since Service", minKm_},
                                                       {"Max KM Since Service", maxKm_},
                                                       {"Last Service From", serviceFrom_},
                                                       {"Last Service To", serviceTo_}};
    int index = 0;
    for (const auto& [label, input] : inputs) {
        grid->addWidget(new frame::FormField(QLatin1String(label), input), index / 4, index % 4);
        ++index;
    }
    clear_ = frame::makeButton(look, QStringLiteral("Clear"), QStringLiteral("x"),
                               QStringLiteral("secondary"), filterCard);
    clear_->setObjectName(QStringLiteral("clearFilters"));
    clear_->hide();
    grid->addWidget(clear_, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    filterBody->addLayout(grid);
    layout->addWidget(filterCard);
    const auto watch = [this](QLineEdit* edit, const char* name) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, name](const QString& text) { setFilter(QLatin1String(name), text); });
    };
    watch(make_, "make");
    watch(truckNo_, "truck_no");
    watch(minKm_, "min_km");
    watch(maxKm_, "max_km");
    watch(serviceFrom_, "last_service_date_start");
    watch(serviceTo_, "last_service_date_end");
    connect(status_, &QComboBox::currentIndexChanged, this,
            [this]() { setFilter(QStringLiteral("status"), status_->currentData().toString()); });
    connect(clear_, &QPushButton::clicked, this, &ComplianceScreen::clearFilters);

    // The list.
    QVBoxLayout* body = nullptr;
    auto* card = frame::makeCard(QStringLiteral("Truck Service Status"), &body, this);
    model_ = new frame::RecordTableModel(columns(), this);
    table_ = new frame::DataTable(look, card);
    table_->setObjectName(QStringLiteral("complianceTable"));
    table_->setModel(model_);
    auto* empty =
        new frame::EmptyState(look, QStringLiteral("No trucks found matching the current filters."),
                              QString(), QStringLiteral("truck"), card);
    body->addWidget(new frame::QueryView(look, list_, table_, empty, card));
    table_->rowDelegate()->setActionSource([](const QJsonObject&) {
        return QList<frame::RowAction>{
            {QStringLiteral("record"), QStringLiteral("wrench"), QStringLiteral("Record Service")}};
    });
    connect(table_->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString&, const QJsonObject& record) { openRecordService(record); });
    pages_ = new frame::PaginationBar(look, card);
    body->addWidget(pages_);
    layout->addWidget(card);
    layout->addStretch(1);
    connect(pages_, &frame::PaginationBar::pageRequested, this, [this](int page) {
        page_ = page;
        fetchList();
    });

    // Record-service panel.
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("recordServicePanel"));
    panel_->setTitle(QStringLiteral("Record Service"));
    form_ = frame::makePanelForm(look, QStringLiteral("Record Service"));
    form_.submit->setObjectName(QStringLiteral("submitService"));
    auto* info = new QFrame;
    info->setProperty("role", QStringLiteral("panel"));
    auto* infoGrid = new QGridLayout(info);
    infoGrid->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                 metrics::kSpaceLg);
    infoGrid->setSpacing(metrics::kSpaceMd);
    infoTruck_ = infoValue();
    infoMake_ = infoValue();
    infoOdometer_ = infoValue();
    infoStatus_ = new frame::StatusBadge;
    infoPreviousKm_ = infoValue();
    infoPreviousDate_ = infoValue();
    infoGrid->addWidget(infoItem(QStringLiteral("Truck No"), infoTruck_), 0, 0);
    infoGrid->addWidget(infoItem(QStringLiteral("Make / Model"), infoMake_), 0, 1);
    infoGrid->addWidget(infoItem(QStringLiteral("Current Odometer"), infoOdometer_), 1, 0);
    infoGrid->addWidget(infoItem(QStringLiteral("Current Status"), infoStatus_), 1, 1);
    infoGrid->addWidget(infoItem(QStringLiteral("Previous Service KM"), infoPreviousKm_), 2, 0);
    infoGrid->addWidget(infoItem(QStringLiteral("Previous Service Date"), infoPreviousDate_), 2, 1);
    form_.fields->addWidget(info);
    odometer_ = new frame::NumberField(0);
    odometer_->setObjectName(QStringLiteral("serviceOdometer"));
    odometer_->setPlaceholderText(QStringLiteral("Enter odometer reading at service"));
    serviceDate_ = new frame::DateField(look);
    serviceDate_->setObjectName(QStringLiteral("serviceDate"));
    form_.fields->addWidget(new frame::FormField(
        QStringLiteral("Service Odometer (KM)"), true, odometer_,
        QStringLiteral("The odometer reading when the service was performed")));
    form_.fields->addWidget(
        new frame::FormField(QStringLiteral("Service Date"), true, serviceDate_));
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(panel_, &frame::SidePanel::closed, this, [this]() { servicingId_ = 0; });
    connect(form_.submit, &QPushButton::clicked, this, &ComplianceScreen::submitService);

    summary_->setKey({kResource, QStringLiteral("summary")},
                     frame::serviceFetch([s = service_]() mutable { return s.summary(); }));
    connect(summary_, &frame::Query::changed, this, &ComplianceScreen::showSummary);
    connect(list_, &frame::Query::changed, this, &ComplianceScreen::showRows);
    fetchList();
    showSummary();
}

void ComplianceScreen::setFilter(const QString& name, const QString& value) {
    if (clearing_)
        return;
    filters_.set(name, value);
    page_ = 1;
    fetchList();
}

void ComplianceScreen::clearFilters() {
    clearing_ = true;
    make_->clear();
    truckNo_->clear();
    status_->setCurrentIndex(0);
    minKm_->clear();
    maxKm_->clear();
    serviceFrom_->clear();
    serviceTo_->clear();
    clearing_ = false;
    filters_.clear();
    page_ = 1;
    fetchList();
}

void ComplianceScreen::fetchList() {
    clear_->setVisible(!filters_.isEmpty());
    const QueryParams query = filters_.listQuery(page_);
    QVariantList key{kResource, QStringLiteral("list")};
    for (const auto& [name, value] : query)
        key << name << value;
    list_->setKey(key,
                  frame::serviceFetch([s = service_, query]() mutable { return s.report(query); }));
}

void ComplianceScreen::showSummary() {
    const bool shown = summary_->hasData() && !summary_->isError();
    cards_->setVisible(shown);
    if (!shown)
        return;
    const QJsonObject summary = objectOf(summary_->data());
    const char* keys[] = {"total_trucks", "compliant", "due", "overdue", "total_overdue_km"};
    for (int i = 0; i < figures_.size(); ++i)
        figures_.at(i)->setValue(qint64(summary.value(QLatin1String(keys[i])).toDouble()));
}

void ComplianceScreen::showRows() {
    const QJsonObject page = objectOf(list_->data());
    const QJsonArray rows = page.value(QLatin1String("data")).toArray();
    model_->setRecords(rows);
    const int last = page.value(QLatin1String("last_page")).toInt(1);
    pages_->setPages(page.value(QLatin1String("current_page")).toInt(1), last);
    pages_->setVisible(last > 1);
    table_->updateGeometry();
}

void ComplianceScreen::openRecordService(const QJsonObject& row) {
    servicingId_ = qint64(row.value(QLatin1String("id")).toDouble());
    const QString truckNo = row.value(QLatin1String("truck_no")).toString();
    panel_->setDescription(QStringLiteral("Record maintenance service for ") + truckNo);
    infoTruck_->setText(truckNo);
    infoMake_->setText(row.value(QLatin1String("make")).toString() + QLatin1Char(' ') +
                       row.value(QLatin1String("model")).toString());
    infoOdometer_->setText(ComplianceRows::km(row.value(QLatin1String("current_odometer"))) +
                           QStringLiteral(" km"));
    const QString status = row.value(QLatin1String("status")).toString();
    infoStatus_->setToneTable({{status, ComplianceRows::statusTone(status)}});
    infoStatus_->setStatus(status);
    infoPreviousKm_->setText(ComplianceRows::km(row.value(QLatin1String("last_service_odometer"))) +
                             QStringLiteral(" km"));
    const QString previous = row.value(QLatin1String("last_service_date")).toString();
    infoPreviousDate_->setText(previous.isEmpty() ? QStringLiteral("N/A")
                                                  : frame::formatDate(previous));
    const QJsonValue current = row.value(QLatin1String("current_odometer"));
    odometer_->setText(current.isDouble() ? QString::number(qint64(current.toDouble()))
                                          : QString());
    serviceDate_->setText(context_.clock.todayText());
    panel_->open();
}

void ComplianceScreen::submitService() {
    const QString problem = RecordServiceForm::check(odometer_->text(), serviceDate_->text());
    if (!problem.isEmpty()) {
        context_.app.notifier.error(problem);
        return;
    }
    ServiceReply* reply = service_.recordService(
        servicingId_, RecordServiceForm::body(odometer_->text(), serviceDate_->text()));
    actions_->save(reply,
                   {QStringLiteral("Service recorded successfully"),
                    QStringLiteral("Failed to record service")},
                   // The truck's odometer and schedule change with it.
                   {kResource, QStringLiteral("trucks")}, [this]() { panel_->close(); });
    frame::showSaving(form_, reply);
}

}  // namespace brenmoor::screens
