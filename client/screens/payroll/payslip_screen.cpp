/*
 * Shows the payslips of one class in a filtered list and runs the side-panel form that builds,
 * saves, finalizes and prints them. The constructor wires row actions and form signals to the same
 * handlers, so finalizing and printing take one path from either place. A preview reply fills the
 * form, and the form's body goes back to the service on saving. The form's stored id links the
 * steps: 0 means nothing is stored yet. Printing reads `picked_` and `letterhead_`, which other
 * handlers fill beforehand.
 */
#include "screens/payroll/payslip_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/number_field.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/output/print_window.h"
#include "screens/payroll/draft_actions.h"
#include "screens/payroll/payroll_format.h"
#include "screens/payroll/payroll_labels.h"
#include "screens/payroll/payslip_document.h"
#include "screens/payroll/payslip_form.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brenmoor::screens {

// The column and fetch lambdas keep `kind` by reference, so it must outlive every list built from
// this declaration. The service is copied into the fetch lambda instead, so the caller's own copy
// may go.
frame::ListDeclaration PayslipScreen::declaration(const PayslipKind& kind, PayrollService service,
                                                  int year) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = kind.resource;
    d.title = kind.heading;
    d.subtitle = kind.subline;
    d.searchName = QString();
    // Each choice pairs a label with the value to filter by, here the month number 1 to 12. "All"
    // carries an invalid QVariant, the same value the year field sets when it holds no number.
    QList<QPair<QString, QVariant>> months{{QStringLiteral("All"), QVariant()}};
    for (int m = 1; m <= 12; ++m)
        months.append({PayrollFormat::monthName(m), m});
    // The year is typed (a field of the screen's own); its select stays hidden so the list
    // carries the year from the first request on.
    d.filters = {{QStringLiteral("year"), {{QStringLiteral("All"), QVariant()}}},
                 {QStringLiteral("month"), months},
                 {QStringLiteral("status"), PayrollLabels::statusChoices()}};
    d.initialFilters = {{QStringLiteral("year"), year}};
    d.pageSizes = {};
    d.pageSize = PayrollService::kListSize;
    d.emptyTitle = QStringLiteral("No payslips found");
    d.emptyIcon = QStringLiteral("receipt");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    d.columns = {
        {QStringLiteral("Payslip #"),
         [](const QJsonObject& o) { return o.value(QLatin1String("payslip_number")).toVariant(); },
         left, nullptr, ColumnKind::Code},
        {kind.personColumn,
         [&kind](const QJsonObject& o) {
             // A record without the person object, or with a nameless one, yields an empty string
             // through the chained lookups and shows as "-".
             const QString name =
                 o.value(kind.personObject).toObject().value(QLatin1String("name")).toString();
             return QVariant(name.isEmpty() ? QStringLiteral("-") : name);
         },
         left, nullptr, ColumnKind::Name},
        {QStringLiteral("Period"),
         [](const QJsonObject& o) {
             return QVariant(PayrollFormat::period(o.value(QLatin1String("year")).toInt(),
                                                   o.value(QLatin1String("month")).toInt()));
         },
         left, nullptr, ColumnKind::Date}};
    for (const PayslipAmount& amount : kind.listAmounts) {
        // The key is captured by value because `amount` is only the loop's reference, while the
        // lambda runs later, when rows are drawn.
        d.columns.append({amount.label,
                          [key = amount.key](const QJsonObject& o) {
                              return QVariant(
                                  PayrollFormat::money(PayrollFormat::amountOf(o.value(key))));
                          },
                          left, nullptr, ColumnKind::Amount});
    }
    d.columns.append(PayrollLabels::statusColumn());
    // The column has no value of its own; the icons of a row come from the function given to
    // setRowActions in the constructor.
    d.columns.append({QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); },
                      left, nullptr, ColumnKind::Actions});
    d.fetch = [service, &kind](const QueryParams& query) mutable {
        return service.payslipList(kind, query);
    };
    return d;
}

// A finalized payslip gets print alone, whatever `mayDelete` says. A draft gets print, edit and
// finalize, and delete as a fourth when the user may delete. The id strings are matched again in
// the constructor's actionTriggered handler, so both places must change together.
QList<frame::RowAction> PayslipScreen::rowActions(const QJsonObject& payslip, bool mayDelete) {
    QList<frame::RowAction> actions{
        {QStringLiteral("print"), QStringLiteral("printer"), QStringLiteral("Print")}};
    if (PayrollLabels::isFinalized(payslip))
        return actions;
    actions.append({QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")});
    actions.append({QStringLiteral("finalize"), QStringLiteral("lock"), QStringLiteral("Finalize"),
                    QStringLiteral("green")});
    if (mayDelete)
        actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                        QStringLiteral("Delete"), QStringLiteral("red")});
    return actions;
}

// The order of the members in the class matters here: `staleLists()` runs while `drafts_` is being
// initialized and reads `kind_`, and `drafts_` also takes `actions_`. Both are declared before
// `drafts_` and are therefore ready. `kind` is kept as a reference and must outlive the screen.
PayslipScreen::PayslipScreen(const frame::ScreenContext& context, const PayslipKind& kind,
                             PayrollService service, QWidget* parent)
    : QWidget(parent),
      context_(context),
      kind_(kind),
      service_(service),
      actions_(new frame::RecordActions(context, this)),
      drafts_(new DraftActions(context, actions_, QStringLiteral("Payslip"), staleLists(), this)),
      people_(new frame::Query(&context.cache, this)) {
    const QDate today = context.clock.today();
    setObjectName(kind.name + QStringLiteral("PayslipScreen"));
    const frame::Look& look = context.look;
    list_ = new frame::ListScreen(context, declaration(kind, service, today.year()), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    // The year filter is typed; emptied, no year is sent.
    yearFilter_ = new frame::NumberField(0, this);
    yearFilter_->setObjectName(QStringLiteral("yearFilter"));
    yearFilter_->setPlaceholderText(QStringLiteral("Year"));
    yearFilter_->setToolTip(QStringLiteral("Year"));
    // Set before textChanged is connected below, so it triggers no filter change; the declaration
    // already starts the list on the same year.
    yearFilter_->setText(QString::number(today.year()));
    yearFilter_->setFixedWidth(110);
    list_->addWidget(frame::ListScreen::Slot::FilterBarStart, yearFilter_);
    list_->filterSelect(QStringLiteral("year"))->hide();
    // "Clear Filters" drops the year with the others; the field says so.
    connect(list_, &frame::ListScreen::filtersCleared, yearFilter_, &QLineEdit::clear);
    PayrollLabels::labelFilter(list_->filterRow(), yearFilter_, QStringLiteral("Year"));
    PayrollLabels::labelFilter(list_->filterRow(), list_->filterSelect(QStringLiteral("month")),
                               QStringLiteral("Month"));
    PayrollLabels::labelFilter(list_->filterRow(), list_->filterSelect(QStringLiteral("status")),
                               QStringLiteral("Status"));
    // Text that is no whole number counts as no year: "2024" filters by 2024, while "" or "20x"
    // sets an invalid QVariant. textChanged also fires for changes made by code, so the clearing
    // connected above passes through here too.
    connect(yearFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int year = text.trimmed().toInt(&ok);
        list_->controller()->setFilter(QStringLiteral("year"), ok ? QVariant(year) : QVariant());
    });

    auto* create = frame::makeButton(look, QStringLiteral("Create Payslip"), QStringLiteral("plus"),
                                     QStringLiteral("primary"), this);
    create->setObjectName(QStringLiteral("createPayslip"));
    list_->addHeaderAction(create);
    connect(create, &QPushButton::clicked, this, [this]() { openForm(); });

    // Read once, when the screen is built; rows drawn later keep using this answer.
    const bool mayDelete = context.access.allows(frame::GuardedAction::DeletePayslip);
    list_->setRowActions(
        [mayDelete](const QJsonObject& payslip) { return rowActions(payslip, mayDelete); });
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& payslip) {
                if (id == QLatin1String("print"))
                    print(payslip);
                else if (id == QLatin1String("edit"))
                    openForm(payslip);
                else if (id == QLatin1String("finalize"))
                    askFinalize(frame::recordId(payslip));
                else if (id == QLatin1String("delete"))
                    askDelete(frame::recordId(payslip));
            });

    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    form_ = new PayslipForm(look, kind, today.year(), today.month());
    panel_->setContent(form_);
    // Whichever way the panel closes, the form forgets its record, so the stored id is 0 again and
    // a later save cannot update the payslip shown before.
    connect(panel_, &frame::SidePanel::closed, this, [this]() { form_->clear(); });
    connect(form_, &PayslipForm::cancelRequested, panel_, &frame::SidePanel::close);
    connect(form_, &PayslipForm::previewRequested, this, &PayslipScreen::loadPreview);
    connect(form_, &PayslipForm::saveRequested, this, &PayslipScreen::save);
    // The id is read at the click, not when connecting, since the form changes records during the
    // screen's life.
    connect(form_, &PayslipForm::finalizeRequested, this,
            [this]() { askFinalize(form_->storedId()); });
    connect(form_, &PayslipForm::printRequested, this, [this]() { print(form_->printRecord()); });

    // The people of the class; a failed fetch leaves the empty entry alone.
    PayrollService people = service;
    // The class name is part of the key because the request depends on the class; with a shared
    // key, one class could be offered the people of another.
    people_->setKey({QStringLiteral("payroll-people"), kind.name},
                    frame::serviceFetch([people, &kind]() mutable { return people.people(kind); }));
    const auto showPeople = [this]() {
        if (people_->hasData()) {
            const QJsonValue data = frame::jsonOf(people_->data());
            // The reply may be a bare array or an object holding the array under "data"; any other
            // shape gives an empty list of people.
            form_->setPeople(data.isArray()
                                 ? data.toArray()
                                 : data.toObject().value(QLatin1String("data")).toArray());
        }
    };
    connect(people_, &frame::Query::changed, this, showPeople);
    // Data that is already there when the signal is connected would otherwise not reach the form
    // until the next change.
    showPeople();

    letterhead_.logoUri = PayrollLetterhead::logoFrom(context.app.resources);
    // The address arrives later than the screen opens. A document built before then is printed
    // with the letterhead as it stands, without this address.
    service_.settings()->then(this, [this](const QJsonValue& data) {
        letterhead_.address = PayrollLabels::companyAddress(data);
    });
    // Only the default: setPrinter replaces it, and print() skips the call if the replacement is
    // empty.
    printer_ = [this](const QString& html) { frame::PrintWindow::printRecord(html, this); };
}

// The cache keys handed to `drafts_`: this class's own list and the payroll summary.
QStringList PayslipScreen::staleLists() const {
    return {kind_.resource, QStringLiteral("payroll-summary")};
}

// Clearing comes first so that nothing from an earlier record remains. An empty `record` stops
// there and leaves a new payslip; otherwise openStored fills the form and locks its person and
// period.
void PayslipScreen::openForm(const QJsonObject& record) {
    form_->clear();
    if (!record.isEmpty())
        form_->openStored(record);
    panel_->setTitle(record.isEmpty() ? kind_.createTitle : kind_.editTitle);
    panel_->setDescription(kind_.formLine);
    panel_->open();
}

void PayslipScreen::closeForm() {
    panel_->close();
    form_->clear();
}

void PayslipScreen::loadPreview() {
    // One preview runs at a time, and without a chosen person there is nothing to ask for.
    if (previewing_ || form_->personId() == 0)
        return;
    previewing_ = true;
    form_->previewButton()->setEnabled(false);
    ServiceReply* reply =
        service_.payslipPreview(kind_, form_->personId(), form_->year(), form_->month());
    reply->then(
        this,
        [this](const QJsonValue& data) {
            const QJsonObject answer = data.toObject();
            const QJsonValue existing = answer.value(QLatin1String("existing"));
            // The service answers with a stored payslip under "existing" when there is one for
            // this person and period. The form then switches to editing it, so saving updates that
            // record instead of creating a second one.
            if (existing.isObject()) {
                // Must run before the finalized() checks below, which read the record it stores in
                // the form.
                form_->openStored(existing.toObject());
                // A finalized payslip is locked: the form shows it for printing only.
                panel_->setTitle(
                    form_->finalized()
                        ? existing.toObject().value(QLatin1String("payslip_number")).toString()
                        : kind_.editTitle);
                if (form_->finalized())
                    panel_->setDescription(QStringLiteral(
                        "This payslip is finalized and locked; it can only be printed."));
            } else {
                form_->applyPreview(answer);
            }
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to load preview")));
        });
    // Runs after success and failure alike, so a failed preview can be tried again. The button
    // depends on the person chosen now, not the one chosen when the request left.
    reply->finally(this, [this]() {
        previewing_ = false;
        form_->previewButton()->setEnabled(form_->personId() != 0);
    });
}

// The stored id decides the call: 0 creates a payslip, any other value updates that one. Id and
// body are read together before the request is sent.
void PayslipScreen::save() {
    const qint64 id = form_->storedId();
    const QJsonObject body = form_->body();
    ServiceReply* reply =
        id == 0 ? service_.payslipCreate(kind_, body) : service_.payslipUpdate(kind_, id, body);
    drafts_->save(reply, {kind_.saveSuccess, kind_.saveFallback}, form_->saveButton(),
                  [this]() { closeForm(); });
}

// Serves both the row action and the form's button, so `id` need not be the payslip in the form.
void PayslipScreen::askFinalize(qint64 id) {
    drafts_->askFinalize(
        id, [this, id]() { return service_.payslipFinalize(kind_, id); },
        [this, id]() {
            // Finalizing payslip 12 from the list leaves a form open on 15 alone, and also a new
            // payslip, whose id is 0.
            if (form_->storedId() == id)
                closeForm();
            // The picked copy may be the draft as it was before finalizing. Since printDocument
            // prefers it, it is dropped here.
            picked_ = {};
        });
}

void PayslipScreen::askDelete(qint64 id) {
    drafts_->askDelete(id, [this, id]() { return service_.payslipDelete(kind_, id); });
}

// A picked payslip wins over the open form. Without one, the form counts only while the panel is
// visible and figures are shown; otherwise the result is empty, which print() takes as nothing to
// print.
QString PayslipScreen::printDocument() const {
    if (!picked_.isEmpty())
        return PayslipDocument::html(kind_, picked_, letterhead_);
    if (panel_->isVisible() && form_->figuresShown())
        return PayslipDocument::html(kind_, form_->printRecord(), letterhead_);
    return {};
}

void PayslipScreen::print(const QJsonObject& payslip) {
    picked_ = payslip;
    // As a browser's print does, the page is laid out a moment after the pick.
    QTimer::singleShot(300, this, [this]() {
        const QString html = printDocument();
        if (!html.isEmpty() && printer_)
            printer_(html);
    });
}

}  // namespace brenmoor::screens
