#include "screens/personnel/staff_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/spinner.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_dialog.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/departments_dialog.h"
#include "screens/personnel/employment_status.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/staff_form.h"
#include "screens/personnel/status_history_dialog.h"
#include "service/error_message.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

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

QString textOf(const QJsonObject& o, const char* field) {
    return o.value(QLatin1String(field)).toString();
}

}  // namespace

QueryParams StaffScreen::listQuery(const frame::ListParams& params) {
    return {{QStringLiteral("search"), params.filter(QStringLiteral("search"))},
            {QStringLiteral("status"), params.filter(QStringLiteral("status"))},
            {QStringLiteral("page"), params.page()},
            {QStringLiteral("per_page"), params.pageSize()}};
}

StaffScreen::StaffScreen(const frame::ScreenContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      form_(StaffFormRules{}, frame::todayText()),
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
    auto* departmentsButton = new QPushButton(QStringLiteral("Departments"), header);
    departmentsButton->setProperty("variant", QStringLiteral("secondary"));
    departmentsButton->setIcon(
        look.icon(QStringLiteral("boxes"), QStringLiteral("text-secondary")));
    auto* biodataButton = new QPushButton(QStringLiteral("Bio Data"), header);
    biodataButton->setProperty("variant", QStringLiteral("secondary"));
    biodataButton->setIcon(
        look.icon(QStringLiteral("file-text"), QStringLiteral("text-secondary")));
    auto* addButton = new QPushButton(QStringLiteral("Add Staff"), header);
    addButton->setProperty("variant", QStringLiteral("primary"));
    addButton->setIcon(look.icon(QStringLiteral("plus"), QStringLiteral("text-inverse")));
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
    auto* filterCard = new QFrame(this);
    filterCard->setProperty("role", QStringLiteral("card"));
    auto* filters = new QHBoxLayout(filterCard);
    filters->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    filters->setSpacing(metrics::kSpaceMd);
    search_ = new QLineEdit(filterCard);
    search_->setPlaceholderText(QStringLiteral("Search staff..."));
    search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    status_ = new QComboBox(filterCard);
    status_->addItem(QStringLiteral("All Status"), QString());
    for (const QString& value : employment_status::values())
        status_->addItem(employment_status::label(value), value);
    pageSize_ = new QComboBox(filterCard);
    for (int size : {20, 50, 100})
        pageSize_->addItem(QStringLiteral("%1 per page").arg(size), size);
    auto* clear = new QPushButton(QStringLiteral("Clear Filters"), filterCard);
    clear->setProperty("variant", QStringLiteral("secondary"));
    filters->addWidget(search_, 1);
    filters->addWidget(status_);
    filters->addWidget(pageSize_);
    filters->addWidget(clear);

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
    auto* listCard = new QFrame(this);
    listCard->setProperty("role", QStringLiteral("card"));
    auto* listLayout = new QVBoxLayout(listCard);
    listLayout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    listLayout->setSpacing(metrics::kSpaceMd);
    auto* listTitle = new QLabel(QStringLiteral("All Staff Members"), listCard);
    listTitle->setProperty("role", QStringLiteral("card-title"));
    listTitle->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    listLayout->addWidget(listTitle);
    listLayout->addWidget(new frame::QueryView(
        look, list_, table_,
        new frame::EmptyState(look, QStringLiteral("No staff members found"),
                              QStringLiteral("Add staff to get started"), QStringLiteral("users")),
        listCard));
    pages_ = new frame::PaginationBar(look, listCard);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    foot->addStretch(1);
    foot->addWidget(pages_);
    listLayout->addLayout(foot);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(header);
    layout->addLayout(cards);
    layout->addWidget(filterCard);
    layout->addWidget(listCard);
    layout->addStretch(1);

    // Form and dialogs.
    panel_ = new frame::SidePanel(look, host);
    formWidget_ =
        new StaffForm(look, form_, QStringLiteral("Add Staff"), QStringLiteral("Update Staff"));
    panel_->setContent(formWidget_);
    history_ = new StatusHistoryDialog(context_, HistoryStyle{}, host);
    departments_ = new DepartmentsDialog(context_, host);
    BiodataOverviewSpec spec;
    spec.title = QStringLiteral("Staff Bio Data");
    spec.subtitle = QStringLiteral("All staff members");
    spec.perPage = 200;
    spec.key = {QStringLiteral("staff-biodata")};
    spec.exportFile = QStringLiteral("staff_biodata_export.csv");
    spec.refreshes = allPersonnelLists();
    biodata_ = new BiodataOverlay(context_, spec, host);
    biodataForm_ = new BiodataDialog(context_, allPersonnelLists(), host);

    connect(addButton, &QPushButton::clicked, this, &StaffScreen::openAdd);
    connect(departmentsButton, &QPushButton::clicked, departments_, &DepartmentsDialog::openDialog);
    connect(biodataButton, &QPushButton::clicked, biodata_, &BiodataOverlay::open);
    connect(formWidget_, &StaffForm::submitted, this, &StaffScreen::submit);
    connect(formWidget_, &StaffForm::cancelled, panel_, &frame::SidePanel::close);
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { params_->setFilter(QStringLiteral("search"), text); });
    connect(status_, &QComboBox::currentIndexChanged, this,
            [this]() { params_->setFilter(QStringLiteral("status"), status_->currentData()); });
    connect(pageSize_, &QComboBox::currentIndexChanged, this,
            [this]() { params_->setPageSize(pageSize_->currentData().toInt()); });
    connect(clear, &QPushButton::clicked, this, [this]() {
        search_->clear();
        status_->setCurrentIndex(0);
        params_->setPage(1);
    });
    connect(pages_, &frame::PaginationBar::pageRequested, params_, &frame::ListParams::setPage);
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
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    auto* history = new frame::IconButton(look, QStringLiteral("clipboard-list"),
                                          QStringLiteral("Status History"));
    auto* biodata =
        new frame::IconButton(look, QStringLiteral("file-text"), QStringLiteral("Edit Bio Data"));
    auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    layout->addWidget(history);
    layout->addWidget(biodata);
    layout->addWidget(edit);
    connect(history, &QToolButton::clicked, this, [this, record]() { history_->openFor(record); });
    connect(biodata, &QToolButton::clicked, this,
            [this, record]() { biodataForm_->openFor(record); });
    connect(edit, &QToolButton::clicked, this, [this, record]() { openEdit(record); });
    if (context_.screen.access.allows(frame::GuardedAction::DeleteStaff)) {
        const qint64 id = record.value(QStringLiteral("id")).toInteger();
        if (deleting_ == id) {
            layout->addWidget(new frame::Spinner(look, 16));
        } else {
            auto* remove = new frame::IconButton(look, QStringLiteral("trash-2"),
                                                 QStringLiteral("Delete"), QStringLiteral("red"));
            remove->setObjectName(QStringLiteral("deleteStaff"));
            layout->addWidget(remove);
            connect(remove, &QToolButton::clicked, this, [this, record]() { askDelete(record); });
        }
    }
    layout->addStretch(1);
    return box;
}

void StaffScreen::openAdd() {
    form_.startNew();
    formWidget_->load();
    panel_->setTitle(QStringLiteral("Add New Staff"));
    panel_->setDescription(QStringLiteral("Add a new staff member to the system"));
    panel_->open();
}

void StaffScreen::openEdit(const QJsonObject& record) {
    form_.startEdit(record);
    formWidget_->load();
    panel_->setTitle(QStringLiteral("Edit Staff Member"));
    panel_->setDescription(QStringLiteral("Update staff member information"));
    panel_->open();
}

void StaffScreen::submit() {
    formWidget_->store();
    const QMap<QString, QString> errors = form_.validate();
    formWidget_->showErrors(errors);
    if (!errors.isEmpty())
        return;
    const bool editing = form_.isEditing();
    formWidget_->setBusy(true);
    ServiceReply* reply = editing ? context_.staff.update(form_.id(), form_.body())
                                  : context_.staff.create(form_.body());
    reply->then(
        this,
        [this, editing](const QJsonValue&) {
            formWidget_->setBusy(false);
            context_.screen.app.notifier.success(
                editing ? QStringLiteral("Staff updated successfully!")
                        : QStringLiteral("Staff created successfully!"));
            form_.startNew();
            formWidget_->load();
            panel_->close();
            context_.screen.cache.invalidateResources(allPersonnelLists());
        },
        [this](const ServiceError& error) {
            formWidget_->setBusy(false);
            context_.screen.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to save staff")));
        });
}

void StaffScreen::askDelete(const QJsonObject& record) {
    const QString name = record.value(QStringLiteral("name")).toString();
    const qint64 id = record.value(QStringLiteral("id")).toInteger();
    frame::ConfirmOptions options;
    options.title = QStringLiteral("Delete Staff");
    options.message = QStringLiteral("Are you sure you want to delete %1?")
                          .arg(name.isEmpty() ? QStringLiteral("this staff member") : name);
    options.confirmLabel = QStringLiteral("Delete");
    QWidget* host = context_.screen.overlayHost ? context_.screen.overlayHost : this;
    frame::ConfirmDialog::ask(context_.screen.look, host, options, [this, id]() {
        deleting_ = id;
        showResult();
        context_.staff.remove(id)->then(
            this,
            [this](const QJsonValue&) {
                deleting_ = 0;
                context_.screen.app.notifier.success(QStringLiteral("Staff deleted successfully"));
                context_.screen.cache.invalidateResources(allPersonnelLists());
                showResult();
            },
            [this](const ServiceError& error) {
                deleting_ = 0;
                context_.screen.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to delete staff")));
                showResult();
            });
    });
}

}  // namespace brenmoor::screens
