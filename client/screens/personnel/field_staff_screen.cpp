#include "screens/personnel/field_staff_screen.h"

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
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/employment_status.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/staff_form.h"
#include "screens/personnel/status_history_dialog.h"
#include "screens/personnel/truck_history_dialog.h"
#include "service/error_message.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QFrame>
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
      form_(kind.formRules(), frame::todayText()),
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
    auto* biodataButton = new QPushButton(QStringLiteral("Bio Data"), header);
    biodataButton->setProperty("variant", QStringLiteral("secondary"));
    biodataButton->setIcon(
        look.icon(QStringLiteral("file-text"), QStringLiteral("text-secondary")));
    auto* addButton = new QPushButton(kind.addLabel, header);
    addButton->setProperty("variant", QStringLiteral("primary"));
    addButton->setIcon(look.icon(QStringLiteral("plus"), QStringLiteral("text-inverse")));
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

    auto* filterCard = new QFrame(this);
    filterCard->setProperty("role", QStringLiteral("card"));
    auto* filters = new QHBoxLayout(filterCard);
    filters->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    filters->setSpacing(metrics::kSpaceMd);
    search_ = new QLineEdit(filterCard);
    search_->setPlaceholderText(kind.searchPlaceholder);
    search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    status_ = new QComboBox(filterCard);
    status_->addItem(QStringLiteral("All Status"), QString());
    for (const QString& value : employment_status::values())
        status_->addItem(employment_status::label(value), value);
    filters->addWidget(search_, 1);
    filters->addWidget(status_);
    if (kind.assignmentFilter) {
        assigned_ = new QComboBox(filterCard);
        for (const auto& [label, value] : assignmentChoices())
            assigned_->addItem(label, value);
        filters->addWidget(assigned_);
        connect(assigned_, &QComboBox::currentIndexChanged, this, [this]() {
            params_->setFilter(QStringLiteral("assigned"), assigned_->currentData());
        });
    }
    if (kind.pageSizeInBar) {
        pageSize_ = new QComboBox(filterCard);
        for (int size : {20, 50, 100})
            pageSize_->addItem(QStringLiteral("%1 per page").arg(size), size);
        filters->addWidget(pageSize_);
        connect(pageSize_, &QComboBox::currentIndexChanged, this,
                [this]() { params_->setPageSize(pageSize_->currentData().toInt()); });
    }
    auto* clear = new QPushButton(QStringLiteral("Clear Filters"), filterCard);
    clear->setProperty("variant", QStringLiteral("secondary"));
    filters->addWidget(clear);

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
    auto* listCard = new QFrame(this);
    listCard->setProperty("role", QStringLiteral("card"));
    auto* listLayout = new QVBoxLayout(listCard);
    listLayout->setContentsMargins(1, metrics::kSpaceLg, 1, metrics::kSpaceMd);
    listLayout->setSpacing(metrics::kSpaceMd);
    auto* listTitle = new QLabel(kind.listTitle, listCard);
    listTitle->setProperty("role", QStringLiteral("card-title"));
    listTitle->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    listLayout->addWidget(listTitle);
    listLayout->addWidget(new frame::QueryView(
        look, list_, table_,
        new frame::EmptyState(look, kind.emptyTitle, kind.emptyHint, QStringLiteral("users")),
        listCard));
    pages_ = new frame::PaginationBar(look, listCard);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(metrics::kSpaceLg, 0, metrics::kSpaceLg, 0);
    if (!kind.footerPageSizes.isEmpty()) {
        footerSizeBox_ = new QWidget(listCard);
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
        foot->addWidget(footerSizeBox_);
        connect(footerSize_, &QComboBox::activated, this,
                [this]() { params_->setPageSize(footerSize_->currentData().toInt()); });
    }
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

    panel_ = new frame::SidePanel(look, host);
    formWidget_ = new StaffForm(look, form_, kind.submitAdd, kind.submitUpdate);
    panel_->setContent(formWidget_);
    history_ = new StatusHistoryDialog(context_, kind.history, host);
    if (kind.driverDetails)
        trucks_ = new TruckHistoryDialog(context_, host);
    BiodataOverviewSpec spec;
    spec.title = kind.biodataTitle;
    spec.subtitle = kind.biodataSubtitle;
    spec.role = kind.role;
    spec.perPage = 500;
    spec.key = {QStringLiteral("biodata-overlay"), kind.role};
    spec.exportFile = kind.biodataExportFile();
    spec.refreshes = allPersonnelLists();
    biodata_ = new BiodataOverlay(context_, spec, host);

    connect(addButton, &QPushButton::clicked, this, &FieldStaffScreen::openAdd);
    connect(biodataButton, &QPushButton::clicked, biodata_, &BiodataOverlay::open);
    connect(formWidget_, &StaffForm::submitted, this, &FieldStaffScreen::submit);
    connect(formWidget_, &StaffForm::cancelled, panel_, &frame::SidePanel::close);
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { params_->setFilter(QStringLiteral("search"), text); });
    connect(status_, &QComboBox::currentIndexChanged, this,
            [this]() { params_->setFilter(QStringLiteral("status"), status_->currentData()); });
    connect(clear, &QPushButton::clicked, this, [this]() {
        search_->clear();
        status_->setCurrentIndex(0);
        if (assigned_)
            assigned_->setCurrentIndex(0);
        params_->setPage(1);
    });
    connect(pages_, &frame::PaginationBar::pageRequested, params_, &frame::ListParams::setPage);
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
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    auto* history = new frame::IconButton(look, QStringLiteral("clipboard-list"),
                                          QStringLiteral("Status History"));
    layout->addWidget(history);
    connect(history, &QToolButton::clicked, this, [this, record]() { history_->openFor(record); });
    if (trucks_) {
        auto* trucks =
            new frame::IconButton(look, QStringLiteral("truck"), QStringLiteral("Truck History"));
        layout->addWidget(trucks);
        connect(trucks, &QToolButton::clicked, this,
                [this, record]() { trucks_->openFor(record); });
    }
    auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    auto* biodata =
        new frame::IconButton(look, QStringLiteral("file-text"), QStringLiteral("Edit Bio Data"));
    layout->addWidget(edit);
    layout->addWidget(biodata);
    connect(edit, &QToolButton::clicked, this, [this, record]() { openEdit(record); });
    connect(biodata, &QToolButton::clicked, this,
            [this, record]() { biodata_->openWithForm(record); });
    if (context_.screen.access.allows(kind_.deleteAction)) {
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

void FieldStaffScreen::openAdd() {
    form_.startNew();
    formWidget_->load();
    panel_->setTitle(kind_.addTitle);
    panel_->setDescription(kind_.addDescription);
    panel_->open();
}

void FieldStaffScreen::openEdit(const QJsonObject& record) {
    form_.startEdit(record);
    formWidget_->load();
    panel_->setTitle(kind_.editTitle);
    panel_->setDescription(kind_.editDescription);
    panel_->open();
}

void FieldStaffScreen::submit() {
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
            context_.screen.app.notifier.success(editing ? kind_.updated : kind_.created);
            form_.startNew();
            formWidget_->load();
            panel_->close();
            context_.screen.cache.invalidateResources(allPersonnelLists());
        },
        [this](const ServiceError& error) {
            formWidget_->setBusy(false);
            context_.screen.app.notifier.error(errorMessage(error, kind_.saveFailed));
        });
}

void FieldStaffScreen::askDelete(const QJsonObject& record) {
    const QString name = record.value(QStringLiteral("name")).toString();
    const qint64 id = record.value(QStringLiteral("id")).toInteger();
    frame::ConfirmOptions options;
    options.title = kind_.deleteTitle;
    options.message = QStringLiteral("Are you sure you want to delete %1?")
                          .arg(name.isEmpty() ? kind_.nameFallback : name);
    options.confirmLabel = QStringLiteral("Delete");
    QWidget* host = context_.screen.overlayHost ? context_.screen.overlayHost : this;
    frame::ConfirmDialog::ask(context_.screen.look, host, options, [this, id]() {
        deleting_ = id;
        showResult();
        context_.staff.remove(id)->then(
            this,
            [this](const QJsonValue&) {
                deleting_ = 0;
                context_.screen.app.notifier.success(kind_.deleted);
                context_.screen.cache.invalidateResources(allPersonnelLists());
                showResult();
            },
            [this](const ServiceError& error) {
                deleting_ = 0;
                context_.screen.app.notifier.error(errorMessage(error, kind_.deleteFailed));
                showResult();
            });
    });
}

}  // namespace brenmoor::screens
