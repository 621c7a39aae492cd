#include "screens/personnel/staff_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/controls/data_table.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_dialog.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/departments_dialog.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/personnel_layout.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/status_history_dialog.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

QString textOf(const QJsonObject& o, const char* field) {
    return o.value(QLatin1String(field)).toString();
}

}  // namespace

const StaffEditTexts& StaffScreen::editTexts() {
    static const StaffEditTexts texts = [] {
        StaffEditTexts t = StaffEditTexts::named(QStringLiteral("Staff"), QStringLiteral("staff"));
        t.editTitle = QStringLiteral("Edit Staff Member");
        t.addDescription = QStringLiteral("Add a new staff member to the system");
        t.editDescription = QStringLiteral("Update staff member information");
        t.nameFallback = QStringLiteral("this staff member");
        return t;
    }();
    return texts;
}

QueryParams StaffScreen::listQuery(const frame::ListParams& params) {
    return {{QStringLiteral("search"), params.filter(QStringLiteral("search"))},
            {QStringLiteral("status"), params.filter(QStringLiteral("status"))},
            {QStringLiteral("page"), params.page()},
            {QStringLiteral("per_page"), params.pageSize()}};
}

StaffScreen::StaffScreen(const frame::ScreenContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      params_(new frame::ListParams(
          QStringLiteral("staff"), {QStringLiteral("search"), QStringLiteral("status")}, 20, this)),
      list_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("staffScreen"));
    const frame::Look& look = context.look;
    QWidget* host = context.overlayHost ? context.overlayHost : this;

    // Heading and actions.
    auto* header = new frame::PageHeader(QStringLiteral("Staff Management"),
                                         QStringLiteral("Manage your employees and their "
                                                        "information"),
                                         this);
    auto* refresh = new frame::RefreshButton(look, header);
    refresh->addQuery(list_);
    auto* exporter = new frame::ExportButton(look, context.app.notifier, context.downloads, header);
    exporter->setFileName(QStringLiteral("staff_export.csv"));
    ServiceClient* client = &context.app.client;
    exporter->setServiceCall([client]() { return StaffService(*client).exportList(QString()); });
    auto* departmentsButton =
        personnel_layout::headerButton(look, QStringLiteral("Departments"), QStringLiteral("boxes"),
                                       QStringLiteral("secondary"), header);
    auto* biodataButton = personnel_layout::headerButton(look, QStringLiteral("Bio Data"),
                                                         QStringLiteral("file-text"),
                                                         QStringLiteral("secondary"), header);
    auto* addButton =
        personnel_layout::headerButton(look, QStringLiteral("Add Staff"), QStringLiteral("plus"),
                                       QStringLiteral("primary"), header);
    addButton->setObjectName(QStringLiteral("addStaff"));
    for (QWidget* w : {static_cast<QWidget*>(refresh), static_cast<QWidget*>(exporter),
                       static_cast<QWidget*>(departmentsButton),
                       static_cast<QWidget*>(biodataButton), static_cast<QWidget*>(addButton)})
        header->addAction(w);

    // Figures.
    totalCard_ = new frame::SummaryCard(look, QStringLiteral("Total Staff"),
                                        QStringLiteral("users"), QStringLiteral("blue"), this);
    totalCard_->setSubtitle(QStringLiteral("General staff (excl. drivers & t-mates)"));
    activeCard_ =
        new frame::SummaryCard(look, QStringLiteral("Active Staff"), QStringLiteral("circle-check"),
                               QStringLiteral("green"), this);
    activeCard_->setSubtitle(QStringLiteral("Currently active"));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    cards->addWidget(totalCard_, 1);
    cards->addWidget(activeCard_, 1);

    // Filters.
    const personnel_layout::FilterBar filters =
        personnel_layout::filterBar(look, QStringLiteral("Search staff..."), params_, this);
    search_ = filters.search;
    status_ = filters.status;
    pageSize_ = personnel_layout::pageSizeSelect(filters.card);
    auto* clear = new QPushButton(QStringLiteral("Clear Filters"), filters.card);
    clear->setProperty("variant", QStringLiteral("secondary"));
    filters.row->addWidget(pageSize_);
    filters.row->addWidget(clear);

    // The list.
    const auto cellText = [](const char* field) {
        return [field](const QJsonObject& o) -> QVariant { return textOf(o, field); };
    };
    model_ = new frame::RecordTableModel(
        {{QStringLiteral("Name"), cellText("name")},
         {QStringLiteral("Phone"), cellText("phone_number")},
         {QStringLiteral("Department"),
          [](const QJsonObject& o) -> QVariant {
              const QString name =
                  o.value(QStringLiteral("department")).toObject().value("name").toString();
              return name.isEmpty() ? QStringLiteral("\u2014") : name;
          }},
         {QStringLiteral("Status"), [](const QJsonObject&) { return QVariant(); }},
         {QStringLiteral("Status Since"),
          [](const QJsonObject& o) -> QVariant { return personnel_cells::statusSince(o); }},
         {QStringLiteral("Employment Date"),
          [](const QJsonObject& o) -> QVariant {
              return personnel_cells::dateOrHyphen(o, "employment_date");
          }},
         {QStringLiteral("Salary"),
          [](const QJsonObject& o) -> QVariant {
              return frame::nairaGrouped(o.value(QStringLiteral("base_salary")).toVariant());
          }},
         {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }}},
        this);
    table_ = new frame::DataTable;
    table_->setModel(model_);
    const personnel_layout::ListCard list = personnel_layout::listCard(
        look, QStringLiteral("All Staff Members"), list_, params_, table_,
        QStringLiteral("No staff members found"), QStringLiteral("Add staff to get started"), this);
    pages_ = list.pages;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(header);
    layout->addLayout(cards);
    layout->addWidget(filters.card);
    layout->addWidget(list.card);
    layout->addStretch(1);

    // Form and dialogs.
    editor_ = new StaffEditor(context_, StaffFormRules{}, editTexts(), this);
    history_ = floating_.keep(new StatusHistoryDialog(context_, HistoryStyle{}, host));
    departments_ = floating_.keep(new DepartmentsDialog(context_, host));
    BiodataOverviewSpec spec;
    spec.title = QStringLiteral("Staff Bio Data");
    spec.subtitle = QStringLiteral("All staff members");
    spec.perPage = 200;
    spec.key = {QStringLiteral("staff-biodata")};
    spec.exportFile = QStringLiteral("staff_biodata_export.csv");
    spec.refreshes = allPersonnelLists();
    biodata_ = floating_.keep(new BiodataOverlay(context_, spec, host));
    biodataForm_ = floating_.keep(new BiodataDialog(context_, allPersonnelLists(), host));

    connect(addButton, &QPushButton::clicked, editor_, &StaffEditor::openAdd);
    connect(departmentsButton, &QPushButton::clicked, departments_, &DepartmentsDialog::openDialog);
    connect(biodataButton, &QPushButton::clicked, biodata_, &BiodataOverlay::open);
    connect(editor_, &StaffEditor::busyChanged, this, &StaffScreen::showResult);
    connect(pageSize_, &QComboBox::currentIndexChanged, this,
            [this]() { params_->setPageSize(pageSize_->currentData().toInt()); });
    connect(clear, &QPushButton::clicked, this, [this]() {
        search_->clear();
        status_->setCurrentIndex(0);
        params_->setPage(1);
    });
    connect(params_, &frame::ListParams::changed, this, &StaffScreen::fetch);
    connect(list_, &frame::Query::changed, this, &StaffScreen::showResult);
    fetch();
}

void StaffScreen::fetch() {
    list_->setKey(params_->key(), context_.staffFetch(listQuery(*params_)));
    showResult();
}

void StaffScreen::showResult() {
    const QVariant data = list_->data();
    if (list_->isLoading()) {
        totalCard_->setValueText(QStringLiteral("\u2026"));
        activeCard_->setValueText(QStringLiteral("\u2026"));
    } else {
        const StaffFigures figures = StaffFigures::fromAnswer(data);
        totalCard_->setValue(figures.total);
        activeCard_->setValue(figures.active);
    }
    model_->setResult(data);
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QJsonObject record = model_->record(r);
        table_->setIndexWidget(model_->index(r, 3),
                               personnel_cells::cell(personnel_cells::statusBadge(
                                   record.value(QStringLiteral("status")).toString())));
        table_->setIndexWidget(model_->index(r, 7), actionsCell(record));
    }
    personnel_cells::fitWidgetColumns(table_, {3, 7});
    const frame::PageInfo page =
        frame::PageInfo::fromJson(QJsonObject::fromVariantMap(data.toMap()));
    pages_->setPages(page.currentPage, page.lastPage);
}

QWidget* StaffScreen::actionsCell(const QJsonObject& record) {
    const frame::Look& look = context_.screen.look;
    auto* history = new frame::IconButton(look, QStringLiteral("clipboard-list"),
                                          QStringLiteral("Status History"));
    auto* biodata =
        new frame::IconButton(look, QStringLiteral("file-text"), QStringLiteral("Edit Bio Data"));
    auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    connect(history, &QToolButton::clicked, this, [this, record]() { history_->openFor(record); });
    connect(biodata, &QToolButton::clicked, this,
            [this, record]() { biodataForm_->openFor(record); });
    connect(edit, &QToolButton::clicked, this, [this, record]() { editor_->openEdit(record); });
    return personnel_cells::actionsCell(
        {history, biodata, edit,
         editor_->deleteControl(record, frame::GuardedAction::DeleteStaff)});
}

}  // namespace brenmoor::screens
