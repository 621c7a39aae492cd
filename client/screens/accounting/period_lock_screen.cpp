/*
 * Shows the period lock as two cards above the list of exceptions, all fed by the list's single
 * fetch. When the controller reports a change, showLock refills the labels from its stored answer,
 * while rowsOf takes the exceptions from the same object. Setting the lock, granting and revoking
 * run through one shared RecordActions, each naming the resource that the list is declared with.
 * The constructor builds the list first, since the cards are placed in it, and connects showLock
 * only once the cards' labels exist.
 */
#include "screens/accounting/period_lock_screen.h"

#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/accounting/period_lock_rows.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/notifier.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// Used both in the list's declaration and in each action, so the two must keep the same name.
const QString kResource = QStringLiteral("accounting-lock");

QLineEdit* field(const QString& name, const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}
}  // namespace

// Needs no screen: the lambdas below hold at most a copy of the service, so the declaration can be
// made and used without a PeriodLockScreen.
frame::ListDeclaration PeriodLockScreen::declaration(PeriodLockService service) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = kResource;
    d.title = QStringLiteral("Period Lock");
    d.subtitle = QStringLiteral("Close the books up to a date; grant exceptions for late entries");
    d.searchName.clear();
    d.pageSizes = {};
    // One answer carries the whole list, so there are no pages, and fetch ignores its query
    // parameters.
    d.paged = false;
    d.clearButton = false;
    d.listTitle = QStringLiteral("Exceptions");
    d.emptyTitle = QStringLiteral("No exceptions");
    d.emptyHint = QStringLiteral("Exceptions granted will appear here");
    d.emptyIcon = QStringLiteral("lock");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    d.columns = {
        {QStringLiteral("User"),
         [](const QJsonObject& o) {
             // An empty name reads as Everyone, matching a grant whose user field is left blank.
             const QString name = o.value(QLatin1String("user_name")).toString();
             return QVariant(name.isEmpty() ? QStringLiteral("Everyone") : name);
         },
         left, nullptr, ColumnKind::Name},
        {QStringLiteral("Reason"),
         [](const QJsonObject& o) { return o.value(QLatin1String("reason")).toVariant(); }, left,
         nullptr, ColumnKind::Text},
        {QStringLiteral("Granted By"),
         [](const QJsonObject& o) { return o.value(QLatin1String("granted_by")).toVariant(); },
         left, nullptr, ColumnKind::Name},
        {QStringLiteral("Expires"),
         [](const QJsonObject& o) {
             return QVariant(
                 frame::formatDateTime(o.value(QLatin1String("expires_at")).toString()));
         },
         left, nullptr, ColumnKind::Date},
        {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left, nullptr,
         ColumnKind::Actions}};
    // The answer is the lock object, not an array, so the rows are picked out of its exceptions
    // member.
    d.rowsOf = [](const QJsonValue& answer) {
        return period_lock::openExceptions(answer.toObject());
    };
    // Captured by value, which copies the wrapper but not the client it refers to: the
    // ServiceClient must outlive this declaration. mutable is needed because get() is not const.
    d.fetch = [service](const QueryParams&) mutable { return service.get(); };
    return d;
}

PeriodLockScreen::PeriodLockScreen(const frame::ScreenContext& context, PeriodLockService service,
                                   QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("periodLockScreen"));
    list_ = new frame::ListScreen(context, declaration(service), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->addWidget(frame::ListScreen::Slot::AboveFilters, lockCard());
    list_->addWidget(frame::ListScreen::Slot::AboveFilters, grantCard());

    // Supplies the buttons for the Actions column, whose own value is empty. The busy flag is
    // looked up by the record's id when the actions are asked for, so rows must be drawn again to
    // show a change, which is why busyChanged is tied to redrawRows.
    list_->setRowActions([this](const QJsonObject& record) {
        return QList<frame::RowAction>{{QStringLiteral("revoke"), QStringLiteral("trash-2"),
                                        QStringLiteral("Revoke"), QStringLiteral("danger"),
                                        actions_->isBusy(frame::recordId(record))}};
    });
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& record) {
                if (id != QLatin1String("revoke"))
                    return;
                // The id is taken out now and captured by value, as the request is made only after
                // the question is confirmed, when the record reference may be gone.
                const qint64 exception = frame::recordId(record);
                actions_->confirmThenRun(
                    exception,
                    {QStringLiteral("Revoke Exception"),
                     QStringLiteral("Revoke this exception? Postings into the closed period stop "
                                    "at once."),
                     QStringLiteral("Revoke"), frame::ConfirmKind::Danger},
                    [this, exception]() { return service_.revoke(exception); },
                    {QStringLiteral("The exception is revoked."),
                     QStringLiteral("Failed to revoke the exception")},
                    {kResource});
            });
    // Revoked exceptions are not listed: the list is empty when none is in force.
    list_->queryView()->setEmptyTest([](const QVariant& answer) {
        // Uses the same filter as rowsOf, so the two must change together: with two exceptions,
        // both revoked, the answer still holds data but the list has no rows.
        return period_lock::openExceptions(QJsonValue::fromVariant(answer).toObject()).isEmpty();
    });
    connect(list_->controller(), &frame::ListController::changed, this,
            &PeriodLockScreen::showLock);
}

// Creates state_ and history_, which showLock writes to without a null check, so it must run
// before the first changed signal is handled.
QWidget* PeriodLockScreen::lockCard() {
    auto* card = new QWidget(this);
    card->setProperty("role", QStringLiteral("card"));
    auto* column = new QVBoxLayout(card);
    state_ = new QLabel(card);
    state_->setObjectName(QStringLiteral("lockState"));
    state_->setProperty("role", QStringLiteral("section-title"));
    history_ = new QLabel(card);
    history_->setObjectName(QStringLiteral("lockHistory"));
    history_->setProperty("role", QStringLiteral("muted"));
    history_->setWordWrap(true);
    auto* row = new QHBoxLayout;
    date_ = field(QStringLiteral("lockDate"),
                  QStringLiteral("Lock up to (yyyy-mm-dd; blank opens)"), card);
    reason_ = field(QStringLiteral("lockReason"),
                    QStringLiteral("Reason (required when moving back)"), card);
    set_ = new QPushButton(QStringLiteral("Set Lock"), card);
    set_->setObjectName(QStringLiteral("setLock"));
    set_->setProperty("variant", QStringLiteral("primary"));
    connect(set_, &QPushButton::clicked, this, &PeriodLockScreen::setLock);
    row->addWidget(date_, 1);
    row->addWidget(reason_, 2);
    row->addWidget(set_);
    column->addWidget(state_);
    column->addLayout(row);
    column->addWidget(history_);
    return card;
}

QWidget* PeriodLockScreen::grantCard() {
    auto* card = new QWidget(this);
    card->setProperty("role", QStringLiteral("card"));
    auto* row = new QHBoxLayout(card);
    grantUser_ =
        field(QStringLiteral("grantUser"), QStringLiteral("User ID (blank: everyone)"), card);
    grantReason_ = field(QStringLiteral("grantReason"), QStringLiteral("Reason"), card);
    grantExpiry_ = field(QStringLiteral("grantExpiry"),
                         QStringLiteral("Expires (yyyy-mm-ddThh:mm:ssZ)"), card);
    grant_ = new QPushButton(QStringLiteral("Grant Exception"), card);
    grant_->setObjectName(QStringLiteral("grantException"));
    grant_->setProperty("variant", QStringLiteral("secondary"));
    connect(grant_, &QPushButton::clicked, this, &PeriodLockScreen::grant);
    row->addWidget(grantUser_, 1);
    row->addWidget(grantReason_, 2);
    row->addWidget(grantExpiry_, 1);
    row->addWidget(grant_);
    return card;
}

// Reads the controller's stored answer on each change, so the labels follow the first load and
// later ones alike. History lines keep the order of the answer.
void PeriodLockScreen::showLock() {
    const QJsonObject lock = list_->controller()->answer().toObject();
    state_->setText(period_lock::stateText(lock));
    QStringList lines;
    for (const QJsonValue& entry : lock.value(QLatin1String("history")).toArray())
        lines.append(period_lock::historyLine(entry.toObject()));
    history_->setText(lines.isEmpty() ? QStringLiteral("The lock has not been set yet")
                                      : lines.join(QLatin1Char('\n')));
}

// The current date comes from the last answer and the new one from the field. A problem is shown
// and nothing is sent; otherwise a blank field goes on as an empty string, which the service turns
// into null to open the books.
void PeriodLockScreen::setLock() {
    const QString current =
        list_->controller()->answer().toObject().value(QLatin1String("locked_until")).toString();
    const QString next = date_->text().trimmed();
    const QString reason = reason_->text();
    if (const QString problem = period_lock::lockProblem(current, next, reason);
        !problem.isEmpty()) {
        context_.app.notifier.error(problem);
        return;
    }
    // The values are captured by copy, so what is sent is what was checked, even if the fields are
    // edited meanwhile. 0 stands where revoke passes a record id, as no row is involved; grant
    // uses -1, which keeps the two keys apart.
    actions_->run(0, [this, next, reason]() { return service_.setLock(next, reason); },
                  {next.isEmpty() ? QStringLiteral("The books are open.")
                                  : QStringLiteral("The books are locked up to %1.").arg(next),
                   QStringLiteral("Failed to set the lock")},
                  {kResource});
}

void PeriodLockScreen::grant() {
    QJsonObject body{{QStringLiteral("reason"), grantReason_->text().trimmed()},
                     {QStringLiteral("expires_at"), grantExpiry_->text().trimmed()}};
    const QString user = grantUser_->text().trimmed();
    // The key is sent even for a blank user, with null as its value.
    body.insert(QStringLiteral("user_id"),
                user.isEmpty() ? QJsonValue() : QJsonValue(user.toLongLong()));
    actions_->run(-1, [this, body]() { return service_.grant(body); },
                  {QStringLiteral("The exception is granted."),
                   QStringLiteral("Failed to grant the exception")},
                  {kResource});
}

}  // namespace brenmoor::screens
