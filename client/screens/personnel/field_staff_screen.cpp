#include "screens/personnel/field_staff_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/controls/data_table.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/personnel_layout.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/status_history_dialog.h"
#include "screens/personnel/truck_history_dialog.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

QVariant textCell(const QJsonObject& o, const char* field) {
    return o.value(QLatin1String(field)).toString();
}

}  // namespace

QList<frame::TableColumn> FieldStaffScreen::columns() const {
    QList<frame::TableColumn> list{
        {QStringLiteral("Name"), [](const QJsonObject& o) { return textCell(o, "name"); }},
        {QStringLiteral("Phone"),
         [](const QJsonObject& o) { return textCell(o, "phone_number"); }}};
    if (kind_.driverDetails) {
        list.append({QStringLiteral("License No"), [](const QJsonObject& o) -> QVariant {
                         const QString n = o.value(QStringLiteral("license_number")).toString();
                         return n.isEmpty() ? QStringLiteral("-") : n;
                     }});
        list.append({QStringLiteral("License Expiry"), [](const QJsonObject& o) -> QVariant {
                         return personnel_cells::dateOrHyphen(o, "license_expiry");
                     }});
        list.append(
            {QStringLiteral("Current Truck"), [](const QJsonObject&) { return QVariant(); }});
    }
    list.append({QStringLiteral("Status"), [](const QJsonObject&) { return QVariant(); }});
    list.append({QStringLiteral("Status Since"),
                 [](const QJsonObject& o) -> QVariant { return personnel_cells::statusSince(o); }});
    list.append({QStringLiteral("Employment Date"), [](const QJsonObject& o) -> QVariant {
                     return personnel_cells::dateOrHyphen(o, "employment_date");
                 }});
    list.append({QStringLiteral("Salary"),
                 [](const QJsonObject& o) -> QVariant {
                     // The amount alone; the column head says what it is.
                     return frame::nairaGrouped(o.value(QStringLiteral("base_salary")).toVariant())
                         .remove(QChar(0x20A6));
                 },
                 Qt::AlignRight | Qt::AlignVCenter});
    list.append({QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }});
    return list;
}

FieldStaffScreen::FieldStaffScreen(const frame::ScreenContext& context, const FieldStaffKind& kind,
                                   QWidget* parent)
    : QWidget(parent),
      context_(context),
      kind_(kind),
      params_(new frame::ListParams(kind.listKey, kind.filterNames(), 20, this)),
      list_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("fieldStaffScreen"));
    const frame::Look& look = context.look;
    QWidget* host = context.overlayHost ? context.overlayHost : this;

    auto* header = new frame::PageHeader(kind.title, kind.subtitle, this);
    auto* refresh = new frame::RefreshButton(look, header);
    refresh->addQuery(list_);
    auto* exporter = new frame::ExportButton(look, context.app.notifier, context.downloads, header);
    exporter->setFileName(kind.exportFile);
    ServiceClient* client = &context.app.client;
    const QString role = kind.role;
    exporter->setServiceCall([client, role]() { return StaffService(*client).exportList(role); });
    auto* biodataButton = personnel_layout::headerButton(look, QStringLiteral("Bio Data"),
                                                         QStringLiteral("file-text"),
                                                         QStringLiteral("secondary"), header);
    auto* addButton = personnel_layout::headerButton(look, kind.addLabel, QStringLiteral("plus"),
                                                     QStringLiteral("primary"), header);
    header->addAction(refresh);
    header->addAction(exporter);
    header->addAction(biodataButton);
    header->addAction(addButton);

    struct CardSpec {
        QString title;
        QString note;
        const char* icon;
        const char* tone;
    };
    const CardSpec cardSpecs[] = {
        {kind.totalTitle, kind.totalNote, "users", "blue"},
        {QStringLiteral("Active"), QStringLiteral("Currently active"), "circle-check", "green"},
        {QStringLiteral("On Leave"), QStringLiteral("Currently on leave"), "calendar", "yellow"},
        {QStringLiteral("Suspended"), QStringLiteral("Currently suspended"), "circle-x", "red"}};
    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    for (const CardSpec& spec : cardSpecs) {
        auto* card = new frame::SummaryCard(look, spec.title, QString::fromLatin1(spec.icon),
                                            QString::fromLatin1(spec.tone), this);
        card->setSubtitle(spec.note);
        cards->addWidget(card, 1);
        cards_.append(card);
    }

    const personnel_layout::FilterBar filters =
        personnel_layout::filterBar(look, kind.searchPlaceholder, params_, this);
    search_ = filters.search;
    status_ = filters.status;
    if (kind.assignmentFilter) {
        assigned_ = new QComboBox(filters.card);
        for (const auto& [label, value] : assignmentChoices())
            assigned_->addItem(label, value);
        filters.row->addWidget(assigned_);
        connect(assigned_, &QComboBox::currentIndexChanged, this, [this]() {
            params_->setFilter(QStringLiteral("assigned"), assigned_->currentData());
        });
    }
    if (kind.pageSizeInBar) {
        pageSize_ = personnel_layout::pageSizeSelect(filters.card);
        filters.row->addWidget(pageSize_);
        connect(pageSize_, &QComboBox::currentIndexChanged, this,
                [this]() { params_->setPageSize(pageSize_->currentData().toInt()); });
    }
    auto* clear = new QPushButton(QStringLiteral("Clear Filters"), filters.card);
    clear->setProperty("variant", QStringLiteral("secondary"));
    filters.row->addWidget(clear);

    const QList<frame::TableColumn> cols = columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].header == QLatin1String("Status"))
            statusColumn_ = i;
        else if (cols[i].header == QLatin1String("Current Truck"))
            truckColumn_ = i;
    }
    actionsColumn_ = int(cols.size()) - 1;
    model_ = new frame::RecordTableModel(cols, this);
    table_ = new frame::DataTable;
    table_->setModel(model_);
    const personnel_layout::ListCard list = personnel_layout::listCard(
        look, kind.listTitle, list_, params_, table_, kind.emptyTitle, kind.emptyHint, this);
    pages_ = list.pages;
    if (!kind.footerPageSizes.isEmpty()) {
        footerSizeBox_ = new QWidget(list.card);
        auto* sizeLayout = new QHBoxLayout(footerSizeBox_);
        sizeLayout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("Per page:"), footerSizeBox_);
        label->setProperty("role", QStringLiteral("muted"));
        footerSize_ = new QComboBox(footerSizeBox_);
        for (int size : kind.footerPageSizes)
            footerSize_->addItem(QString::number(size), size);
        // The list starts at 20 rows, which is not one of the choices until one is picked.
        footerSize_->setCurrentIndex(-1);
        footerSize_->setPlaceholderText(QStringLiteral("20"));
        sizeLayout->addWidget(label);
        sizeLayout->addWidget(footerSize_);
        footerSizeBox_->hide();
        list.foot->insertWidget(0, footerSizeBox_);
        connect(footerSize_, &QComboBox::activated, this,
                [this]() { params_->setPageSize(footerSize_->currentData().toInt()); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(header);
    layout->addLayout(cards);
    layout->addWidget(filters.card);
    layout->addWidget(list.card);
    layout->addStretch(1);

    editor_ = new StaffEditor(context_, kind.formRules(), kind.edit, this);
    history_ = floating_.keep(new StatusHistoryDialog(context_, kind.history, host));
    if (kind.driverDetails)
        trucks_ = floating_.keep(new TruckHistoryDialog(context_, host));
    BiodataOverviewSpec spec;
    spec.title = kind.biodataTitle;
    spec.subtitle = kind.biodataSubtitle;
    spec.role = kind.role;
    spec.perPage = 500;
    spec.key = {QStringLiteral("biodata-overlay"), kind.role};
    spec.exportFile = kind.biodataExportFile();
    spec.refreshes = allPersonnelLists();
    biodata_ = floating_.keep(new BiodataOverlay(context_, spec, host));

    connect(addButton, &QPushButton::clicked, editor_, &StaffEditor::openAdd);
    connect(biodataButton, &QPushButton::clicked, biodata_, &BiodataOverlay::open);
    connect(editor_, &StaffEditor::busyChanged, this, &FieldStaffScreen::showResult);
    connect(clear, &QPushButton::clicked, this, [this]() {
        search_->clear();
        status_->setCurrentIndex(0);
        if (assigned_)
            assigned_->setCurrentIndex(0);
        params_->setPage(1);
    });
    connect(params_, &frame::ListParams::changed, this, &FieldStaffScreen::fetch);
    connect(list_, &frame::Query::changed, this, &FieldStaffScreen::showResult);
    fetch();
}

void FieldStaffScreen::fetch() {
    list_->setKey(params_->key(), context_.staffFetch(kind_.listQuery(*params_)));
    showResult();
}

void FieldStaffScreen::showResult() {
    const QVariant data = list_->data();
    const StaffFigures figures = StaffFigures::fromAnswerByRows(data);
    const qint64 values[] = {figures.total, figures.active, figures.onLeave, figures.suspended};
    for (int i = 0; i < cards_.size(); ++i) {
        if (list_->isLoading())
            cards_[i]->setValueText(QStringLiteral("\u2026"));
        else
            cards_[i]->setValue(values[i]);
    }
    model_->setResult(data);
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QJsonObject record = model_->record(r);
        table_->setIndexWidget(model_->index(r, statusColumn_),
                               personnel_cells::cell(personnel_cells::statusBadge(
                                   record.value(QStringLiteral("status")).toString())));
        if (truckColumn_ >= 0) {
            const QString plate = record.value(QStringLiteral("current_truck"))
                                      .toObject()
                                      .value(QStringLiteral("plate_number"))
                                      .toString();
            auto* badge = new frame::StatusBadge;
            badge->setToneTable({{QStringLiteral("Unassigned"), QStringLiteral("gray")},
                                 {plate, QStringLiteral("blue")}});
            badge->setStatus(plate.isEmpty() ? QStringLiteral("Unassigned") : plate);
            personnel_cells::fitBadge(badge);
            table_->setIndexWidget(model_->index(r, truckColumn_), personnel_cells::cell(badge));
        }
        table_->setIndexWidget(model_->index(r, actionsColumn_), actionsCell(record));
    }
    QList<int> widgetColumns{statusColumn_, actionsColumn_};
    if (truckColumn_ >= 0)
        widgetColumns.append(truckColumn_);
    personnel_cells::fitWidgetColumns(table_, widgetColumns);
    const frame::PageInfo page =
        frame::PageInfo::fromJson(QJsonObject::fromVariantMap(data.toMap()));
    pages_->setPages(page.currentPage, page.lastPage);
    if (footerSizeBox_)
        footerSizeBox_->setVisible(page.lastPage > 1);
}

QWidget* FieldStaffScreen::actionsCell(const QJsonObject& record) {
    const frame::Look& look = context_.screen.look;
    auto* history = new frame::IconButton(look, QStringLiteral("clipboard-list"),
                                          QStringLiteral("Status History"));
    connect(history, &QToolButton::clicked, this, [this, record]() { history_->openFor(record); });
    QList<QWidget*> buttons{history};
    if (trucks_) {
        auto* trucks =
            new frame::IconButton(look, QStringLiteral("truck"), QStringLiteral("Truck History"));
        connect(trucks, &QToolButton::clicked, this,
                [this, record]() { trucks_->openFor(record); });
        buttons.append(trucks);
    }
    auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    auto* biodata =
        new frame::IconButton(look, QStringLiteral("file-text"), QStringLiteral("Edit Bio Data"));
    connect(edit, &QToolButton::clicked, this, [this, record]() { editor_->openEdit(record); });
    connect(biodata, &QToolButton::clicked, this,
            [this, record]() { biodata_->openWithForm(record); });
    buttons << edit << biodata << editor_->deleteControl(record, kind_.deleteAction);
    return personnel_cells::actionsCell(buttons);
}

}  // namespace brenmoor::screens
