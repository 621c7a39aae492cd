/*
 * Joins the invoice list, the side panel form and the draft actions into one screen. Row buttons
 * come back as an action id with the row's record and are sent on to print, edit, finalize or
 * delete. The form only emits signals; save() checks its values, picks create or update by the
 * stored id and hands the reply to DraftActions. Printing combines the list's record with the
 * letterhead gathered in the constructor and ends in a replaceable printer function.
 */
#include "screens/payroll/invoices_screen.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_screen.h"
#include "frame/output/print_window.h"
#include "screens/payroll/draft_actions.h"
#include "screens/payroll/invoice_document.h"
#include "screens/payroll/invoice_form.h"
#include "screens/payroll/payroll_format.h"
#include "screens/payroll/payroll_labels.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

const QString kResource = QStringLiteral("payroll-invoices");

// The lists that an invoice action makes out of date: the invoices themselves and the payroll
// summary.
QStringList staleLists() {
    return {kResource, QStringLiteral("payroll-summary")};
}

}  // namespace

frame::ListDeclaration InvoicesScreen::declaration(PayrollService service) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = kResource;
    d.title = QStringLiteral("Invoices");
    d.subtitle = QStringLiteral("Create and manage general invoices");
    d.searchName = QString();
    d.filters = {{QStringLiteral("status"), PayrollLabels::statusChoices()}};
    d.pageSizes = {};
    d.pageSize = PayrollService::kListSize;
    d.emptyTitle = QStringLiteral("No invoices found");
    d.emptyIcon = QStringLiteral("file-text");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The inner lambda keeps the pointer, not a copy of the text, so `key` must be a string
    // literal or something else that outlives the declaration.
    const auto text = [](const char* key) {
        return [key](const QJsonObject& o) { return o.value(QLatin1String(key)).toVariant(); };
    };
    d.columns = {
        {QStringLiteral("Invoice #"), text("invoice_number"), left, nullptr, ColumnKind::Code},
        {QStringLiteral("Date"),
         [](const QJsonObject& o) {
             return QVariant(PayrollFormat::datePart(o.value(QLatin1String("date")).toString()));
         },
         left, nullptr, ColumnKind::Date},
        {QStringLiteral("Title"), text("title"), left, nullptr, ColumnKind::Name},
        {QStringLiteral("Recipient"),
         [](const QJsonObject& o) {
             // A missing or non-string name reads as empty in Qt's JSON and shows a dash, since
             // the recipient is optional on the form.
             const QString name = o.value(QLatin1String("recipient_name")).toString();
             return QVariant(name.isEmpty() ? QStringLiteral("-") : name);
         },
         left, nullptr, ColumnKind::Text},
        {QStringLiteral("Total"),
         [](const QJsonObject& o) {
             return QVariant(PayrollFormat::money(
                 PayrollFormat::amountOf(o.value(QLatin1String("total_amount")))));
         },
         left, nullptr, ColumnKind::Amount},
        PayrollLabels::statusColumn(),
        {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left, nullptr,
         ColumnKind::Actions}};
    // Of the query only the status reaches the service; other names are ignored, and without a
    // status entry an empty text is passed. `mutable` lets the lambda call non-const methods on
    // its own copy of the service.
    d.fetch = [service](const QueryParams& query) mutable {
        QString status;
        for (const auto& [name, value] : query) {
            if (name == QLatin1String("status"))
                status = value.toString();
        }
        return service.invoiceList(status);
    };
    return d;
}

// A finalized invoice can only be printed. A draft adds edit and finalize, and delete for those
// who may: four buttons with mayDelete, three without. The ids must match those compared in the
// actionTriggered handler, which ignores unknown ones.
QList<frame::RowAction> InvoicesScreen::rowActions(const QJsonObject& invoice, bool mayDelete) {
    QList<frame::RowAction> actions{
        {QStringLiteral("print"), QStringLiteral("printer"), QStringLiteral("Print")}};
    if (PayrollLabels::isFinalized(invoice))
        return actions;
    actions.append({QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")});
    actions.append({QStringLiteral("finalize"), QStringLiteral("lock"), QStringLiteral("Finalize"),
                    QStringLiteral("green")});
    if (mayDelete)
        actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                        QStringLiteral("Delete"), QStringLiteral("red")});
    return actions;
}

InvoicesScreen::InvoicesScreen(const frame::ScreenContext& context, PayrollService service,
                               QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      today_(context.clock.today()),
      actions_(new frame::RecordActions(context, this)),
      drafts_(new DraftActions(context, actions_, QStringLiteral("Invoice"), staleLists(), this)) {
    setObjectName(QStringLiteral("invoicesScreen"));
    const frame::Look& look = context.look;
    list_ = new frame::ListScreen(context, declaration(service), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    auto* create = frame::makeButton(look, QStringLiteral("Create Invoice"), QStringLiteral("plus"),
                                     QStringLiteral("primary"), this);
    create->setObjectName(QStringLiteral("createInvoice"));
    list_->addHeaderAction(create);
    connect(create, &QPushButton::clicked, this, [this]() { openForm(); });

    PayrollLabels::labelFilter(list_->filterRow(), list_->filterSelect(QStringLiteral("status")),
                               QStringLiteral("Status"));

    // Asked once when the screen is built; the row actions keep this answer.
    const bool mayDelete = context.access.allows(frame::GuardedAction::DeleteInvoice);
    list_->setRowActions(
        [mayDelete](const QJsonObject& invoice) { return rowActions(invoice, mayDelete); });
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& invoice) {
                if (id == QLatin1String("print"))
                    print(invoice);
                else if (id == QLatin1String("edit"))
                    openForm(invoice);
                else if (id == QLatin1String("finalize"))
                    askFinalize(frame::recordId(invoice));
                else if (id == QLatin1String("delete"))
                    askDelete(frame::recordId(invoice));
            });

    // The panel is built on the overlay host and not on this screen, so it is also handed to
    // floating_.
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    form_ = new InvoiceForm(look);
    panel_->setContent(form_);
    form_->clear(today_.toString(Qt::ISODate));
    // Closing resets the stored id along with the fields, so a later save cannot update the draft
    // shown before.
    connect(panel_, &frame::SidePanel::closed, this,
            [this]() { form_->clear(today_.toString(Qt::ISODate)); });
    connect(form_, &InvoiceForm::cancelRequested, panel_, &frame::SidePanel::close);
    connect(form_, &InvoiceForm::saveRequested, this, &InvoicesScreen::save);
    connect(form_, &InvoiceForm::finalizeRequested, this,
            [this]() { askFinalize(form_->storedId()); });

    letterhead_.logoUri = PayrollLetterhead::logoFrom(context.app.resources);
    // The address is filled in when the settings reply comes. Printing reads letterhead_ only when
    // the page is made, so it picks up whatever has arrived by then.
    service_.settings()->then(this, [this](const QJsonValue& data) {
        letterhead_.address = PayrollLabels::companyAddress(data);
    });
    printer_ = [this](const QString& html) { frame::PrintWindow::printRecord(html, this); };
}

// An empty record means a new invoice. A draft is filled in from the list's own record, without
// another request, and in both cases before the panel opens.
void InvoicesScreen::openForm(const QJsonObject& invoice) {
    if (invoice.isEmpty())
        form_->clear(today_.toString(Qt::ISODate));
    else
        form_->openStored(frame::recordId(invoice), InvoiceLines::fromRecord(invoice));
    panel_->setTitle(invoice.isEmpty() ? QStringLiteral("Create Invoice")
                                       : QStringLiteral("Edit Invoice"));
    panel_->setDescription(QStringLiteral("Add line items with quantities and prices"));
    panel_->open();
}

void InvoicesScreen::closeForm() {
    panel_->close();
    form_->clear(today_.toString(Qt::ISODate));
}

void InvoicesScreen::save() {
    const InvoiceLines values = form_->values();
    // A refusal stops here, before anything is sent, and the form stays open with its values.
    if (const QString refusal = values.refusal(); !refusal.isEmpty()) {
        context_.app.notifier.error(refusal);
        return;
    }
    const qint64 id = form_->storedId();
    ServiceReply* reply =
        id == 0 ? service_.invoiceCreate(values.body()) : service_.invoiceUpdate(id, values.body());
    // The form is closed by the callback rather than here, so it keeps its values while the reply
    // is pending.
    drafts_->save(reply,
                  {id == 0 ? QStringLiteral("Invoice created") : QStringLiteral("Invoice updated"),
                   QStringLiteral("Failed to save invoice")},
                  form_->saveButton(), [this]() { closeForm(); });
}

void InvoicesScreen::askFinalize(qint64 id) {
    drafts_->askFinalize(
        id, [this, id]() { return service_.invoiceFinalize(id); },
        [this, id]() {
            // Finalize can also come from a row while the form holds another draft: finalizing
            // invoice 7 leaves a form with invoice 9 open.
            if (form_->storedId() == id)
                closeForm();
            // Also drops a print still waiting for its timer, which would otherwise use the record
            // as it was before finalizing.
            picked_ = {};
        });
}

void InvoicesScreen::askDelete(qint64 id) {
    drafts_->askDelete(id, [this, id]() { return service_.invoiceDelete(id); });
}

// The record is read when the timer fires after 300 ms, not when print() is called, so a picked_
// emptied meanwhile prints nothing. With `this` as context, Qt drops the call if the screen is
// destroyed first.
void InvoicesScreen::print(const QJsonObject& invoice) {
    picked_ = invoice;
    QTimer::singleShot(300, this, [this]() {
        if (!picked_.isEmpty() && printer_)
            printer_(InvoiceDocument::html(picked_, letterhead_));
    });
}

}  // namespace brenmoor::screens
