/*
 * Lists vouchers with filters and pages, and uses one form in a side panel for both new and
 * existing ones. openVoucher() fills the form and stores the record's id in editing_, which
 * submit() reads later: 0 creates a voucher, any other id updates that one. Row buttons arrive at
 * runAction(), and saves and deletes both go through actions_, which reports the outcome and is
 * told which cached resources they touch. A separate query supplies the ledgers for the form's
 * pickers.
 */
#include "screens/accounting/vouchers_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/look.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/side_panel.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/accounting/accounting_labels.h"
#include "screens/accounting/voucher_figures.h"
#include "screens/accounting/voucher_form.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

using frame::ColumnKind;
using Labels = AccountingLabels;

// Names the list's resource in declaration() and is handed over with every save and delete as
// well. The two uses must stay the same name, or a change would no longer be tied to this list.
const QString kVouchers = QStringLiteral("accounting-vouchers");
const QString kOverview = QStringLiteral("accounting-overview");
constexpr int kSearchWidth = 180;

// Gives empty text when the field is missing and also when it is not a JSON string, so a number
// under `name` reads as empty.
QString member(const QJsonObject& o, const char* name) {
    return o.value(QLatin1String(name)).toString();
}

}  // namespace

// Needs no screen object: everything the list has to know, from filters to columns and fetch, is
// put into the returned value.
frame::ListDeclaration VouchersScreen::declaration(AccountingService service) {
    frame::ListDeclaration d;
    d.resource = kVouchers;
    d.title = QStringLiteral("Vouchers");
    d.subtitle = QStringLiteral("Accounting vouchers — manual and auto-posted");
    d.searchPlaceholder = QStringLiteral("Voucher # or narration");
    // The "All" entries carry an invalid QVariant where the others carry a value for the service,
    // so choosing one names no particular type or status.
    QList<QPair<QString, QVariant>> types = {{QStringLiteral("All Types"), QVariant()}};
    for (const AccountingLabels::VoucherType& t : Labels::voucherTypes())
        types.append({t.label, t.value});
    d.filters = {
        {QStringLiteral("voucher_type"), types},
        {QStringLiteral("status"),
         {{QStringLiteral("All Statuses"), QVariant()},
          {QStringLiteral("Draft"), QStringLiteral("draft")},
          {QStringLiteral("Posted"), QStringLiteral("posted")}}},
        {QStringLiteral("from"), {}, frame::ListFilter::Kind::Date, QStringLiteral("From")},
        {QStringLiteral("to"), {}, frame::ListFilter::Kind::Date, QStringLiteral("To")}};
    d.pageSizes = {25, 50, 100};
    d.pageSize = 50;
    d.pageSizeText = QStringLiteral("%1 / page");
    d.pageSizeInFoot = true;
    d.rangeText = QStringLiteral("%1–%2 of %3 vouchers");
    d.pager = frame::ListDeclaration::Pager::Counter;
    d.emptyTitle = QStringLiteral("No vouchers found.");
    d.emptyHint = QStringLiteral("Create a voucher or change the filters.");
    d.emptyIcon = QStringLiteral("receipt");
    frame::TableColumn number{
        QStringLiteral("Voucher #"),
        [](const QJsonObject& o) -> QVariant { return member(o, "voucher_number"); },
        Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Code};
    // A record without the field reads as false and gets no second line under its number.
    number.subtext = [](const QJsonObject& o) {
        return o.value(QLatin1String("is_auto_posted")).toBool() ? QStringLiteral("AUTO")
                                                                 : QString();
    };
    frame::TableColumn type{QStringLiteral("Type"),
                            [](const QJsonObject& o) -> QVariant {
                                return Labels::voucherCode(member(o, "voucher_type"));
                            },
                            Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Badge};
    // Gray marks a type whose code is merely its own name in capitals, blue one that has a code of
    // its own. If voucherCode() turned "abc" into "ABC" the badge would be gray, and with "AB" it
    // would be blue.
    type.tone = [](const QJsonObject& o) {
        const QString t = member(o, "voucher_type");
        return Labels::voucherCode(t) == t.toUpper() ? QStringLiteral("gray")
                                                     : QStringLiteral("blue");
    };
    frame::TableColumn date{QStringLiteral("Date"),
                            [](const QJsonObject& o) -> QVariant { return member(o, "date"); },
                            Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Date};
    frame::TableColumn narration{QStringLiteral("Narration"),
                                 [](const QJsonObject& o) -> QVariant {
                                     // A narration made up of spaces counts as blank and shows the
                                     // dash, while any other text is shown untrimmed. The second
                                     // function of this column returns the stored narration
                                     // itself, without the dash.
                                     const QString n = member(o, "narration");
                                     return n.trimmed().isEmpty() ? QStringLiteral("—") : n;
                                 },
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 [](const QJsonObject& o) { return member(o, "narration"); },
                                 ColumnKind::Name};
    // Neither amount is a field of the voucher: both are added up from its lines whenever the cell
    // is read, so the listed records must bring their lines along.
    frame::TableColumn debit{QStringLiteral("Debit"),
                             [](const QJsonObject& o) -> QVariant {
                                 return Labels::nairaOrDash(VoucherFigures::debitSum(o));
                             },
                             Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Amount};
    frame::TableColumn credit{QStringLiteral("Credit"),
                              [](const QJsonObject& o) -> QVariant {
                                  return Labels::nairaOrDash(VoucherFigures::creditSum(o));
                              },
                              Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Amount};
    frame::TableColumn status{QStringLiteral("Status"),
                              [](const QJsonObject& o) -> QVariant { return member(o, "status"); },
                              Qt::AlignLeft | Qt::AlignVCenter, nullptr, ColumnKind::Badge};
    // A status other than posted or draft falls back to gray, so a new one from the service still
    // gets a badge.
    status.tone = [](const QJsonObject& o) {
        const QString s = member(o, "status");
        return s == QLatin1String("posted")
                   ? QStringLiteral("green")
                   : (s == QLatin1String("draft") ? QStringLiteral("yellow")
                                                  : QStringLiteral("gray"));
    };
    // The cells have no text of their own. Their buttons come from setRowActions() in the
    // constructor.
    frame::TableColumn actions{QString(), [](const QJsonObject&) -> QVariant { return QString(); },
                               Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Actions};
    d.columns = {number, type, date, narration, debit, credit, status, actions};
    // The lambda keeps its own copy of the service, so the declaration does not depend on the
    // caller's object. It is mutable because a captured copy is otherwise const inside the call.
    d.fetch = [service](const QueryParams& q) mutable { return service.vouchers(q); };
    return d;
}

// actions_ and ledgers_ are made ahead of the body because the lambdas and connections set up
// there use them. The list, the panel and the form follow in the body, and the form must exist
// before showLedgers() is called at the end.
VouchersScreen::VouchersScreen(const frame::ScreenContext& context, AccountingService service,
                               QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      today_(context.clock.todayText()),
      actions_(new frame::RecordActions(context, this)),
      ledgers_(new frame::Query(&context.cache, this)) {
    setObjectName(QStringLiteral("vouchersScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new frame::ListScreen(context, declaration(service), this);
    layout->addWidget(list_);

    auto* add = frame::makeButton(look, QStringLiteral("New Voucher"), QStringLiteral("plus"),
                                  QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("newVoucher"));
    list_->addHeaderAction(add);
    // An empty record has the id 0, which openVoucher() takes as a new voucher.
    connect(add, &QPushButton::clicked, this, [this]() { openVoucher({}); });

    // The search box keeps room for what is typed beside the two dates.
    list_->searchBox()->setMinimumWidth(kSearchWidth);

    // Only the delete action carries the busy flag, and it is looked up per voucher, so a request
    // under way for one row leaves the others as they are.
    list_->setRowActions([this](const QJsonObject& voucher) {
        const bool busy = actions_->isBusy(frame::recordId(voucher));
        return QList<frame::RowAction>{
            {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")},
            {QStringLiteral("delete"), QStringLiteral("trash-2"), QStringLiteral("Delete"),
             QStringLiteral("red"), busy}};
    });
    connect(list_, &frame::ListScreen::actionTriggered, this, &VouchersScreen::runAction);
    // The flag above is read when a row's actions are built, so the rows have to be redrawn when
    // it changes.
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);

    // The panel is placed on the overlay host and not on this screen, so it is handed to floating_
    // to keep. The form is created without a parent and goes into the panel through setContent().
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    panel_->setDescription(QStringLiteral("Double-entry: total debits must equal total credits"));
    form_ = new VoucherForm(look);
    panel_->setContent(form_);
    connect(form_, &VoucherForm::cancelRequested, panel_, &frame::SidePanel::close);
    connect(form_, &VoucherForm::submitRequested, this, &VouchersScreen::submit);

    // The second part of the key stands for the active ledgers that the call below asks for. It
    // keeps this result apart from a ledger list fetched with other arguments.
    ledgers_->setKey(
        {QStringLiteral("accounting-ledgers"), QStringLiteral("active")},
        frame::serviceFetch([service]() mutable { return service.ledgers(QString(), true); }));
    connect(ledgers_, &frame::Query::changed, this, &VouchersScreen::showLedgers);
    // Called once by hand after connecting, because the cache may already hold the ledgers and
    // then no change need be signalled.
    showLedgers();
}

// Without data the pickers get an empty list, and the next change of the query brings them the
// real one.
void VouchersScreen::showLedgers() {
    frame::PickerOptions options;
    if (ledgers_->hasData()) {
        for (const auto& v : frame::jsonOf(ledgers_->data()).toArray()) {
            const QJsonObject ledger = v.toObject();
            // The id becomes text because the form keeps a line's ledger as text: ledger 12 is
            // offered as "12", and a stored line must carry the same "12" for its picker to find
            // it.
            options.append({QString::number(frame::recordId(ledger)), Labels::ledgerLabel(ledger)});
        }
    }
    form_->setLedgers(options);
}

// editing_ is set before anything else, and title, values and button label all follow from it.
// With id 42 the form shows the stored voucher and submit() updates 42; with 0 it shows a fresh
// one dated today_.
void VouchersScreen::openVoucher(const QJsonObject& voucher) {
    editing_ = frame::recordId(voucher);
    const bool adding = editing_ == 0;
    panel_->setTitle(adding ? QStringLiteral("New Voucher")
                            : QStringLiteral("Edit ") + member(voucher, "voucher_number"));
    form_->setInput(adding ? VoucherFigures::fresh(today_) : VoucherFigures::fromRecord(voucher),
                    !adding);
    // setInput() does not touch the saving state, so it is cleared here before the panel opens.
    form_->setSaving(false);
    panel_->open();
}

// The ids are the ones given to setRowActions(); any other id is ignored.
void VouchersScreen::runAction(const QString& id, const QJsonObject& voucher) {
    if (id == QLatin1String("edit")) {
        openVoucher(voucher);
        return;
    }
    if (id != QLatin1String("delete"))
        return;
    const qint64 voucherId = frame::recordId(voucher);
    // The busy check comes first, so nobody is asked about a voucher that already has a request
    // running. Answering no ends here, before anything is sent.
    if (actions_->isBusy(voucherId) ||
        !prompt_.ask(window(), QStringLiteral("Reverse and delete voucher %1?")
                                   .arg(member(voucher, "voucher_number"))))
        return;
    // The request is passed as a function for actions_ to start. It captures the id by value,
    // since `voucher` is a reference that may be gone by the time it runs.
    actions_->run(voucherId, [this, voucherId]() { return service_.deleteVoucher(voucherId); },
                  {QStringLiteral("Voucher reversed & deleted"), QStringLiteral("Failed")},
                  {kVouchers, kOverview});
}

// Does not check the voucher itself: the form emits submitRequested only after canSubmit() has
// agreed, and another caller would have to do the same.
void VouchersScreen::submit() {
    const bool adding = editing_ == 0;
    ServiceReply* reply = service_.saveVoucher(editing_, VoucherFigures::body(form_->input()));
    // From here canSubmit() says no, so a second click while the reply is pending cannot send the
    // voucher twice.
    form_->setSaving(true);
    actions_->save(reply,
                   {adding ? QStringLiteral("Voucher created") : QStringLiteral("Voucher updated"),
                    adding ? QStringLiteral("Failed to create voucher")
                           : QStringLiteral("Failed to update voucher")},
                   {kVouchers, kOverview}, [this]() { panel_->close(); });
    // Saving ends here and not where the panel is closed, so the submit button also comes back
    // after a failed save, with the typed values still in the form.
    reply->finally(this, [this]() { form_->setSaving(false); });
}

}  // namespace brenmoor::screens
