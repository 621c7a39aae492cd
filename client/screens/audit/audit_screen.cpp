/*
 * Shows the audit trail as a filtered, paged list with two header actions, one to verify the trail
 * and one to export it. The static declaration describes filters, columns and the fetch, and hands
 * each query to the service, so no filtering happens here. The export writes the records the
 * list's controller already holds, using the same wording helpers as the columns. Verifying is a
 * separate request whose outcome goes to the notifier and leaves the list alone.
 */
#include "screens/audit/audit_screen.h"

#include "frame/controls/busy_button.h"
#include "frame/format/formatters.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/output/csv_download.h"
#include "frame/output/export_button.h"
#include "screens/audit/audit_entries.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// Empty, missing and non-string members all read "-".
QVariant text(const QJsonObject& o, const char* key) {
    const QString value = o.value(QLatin1String(key)).toString();
    return value.isEmpty() ? QStringLiteral("-") : value;
}

// Each choice pairs a readable label with the raw kind as its value; the first carries an invalid
// QVariant in place of a kind. Only underscores become spaces in a label, so "accounting-lock"
// reads "Accounting-lock".
QList<QPair<QString, QVariant>> kindChoices() {
    QList<QPair<QString, QVariant>> choices{{QStringLiteral("All Kinds"), QVariant()}};
    for (const char* kind : {"trucks", "trips", "staff", "products", "breakages", "maintenance",
                             "admins", "vouchers", "ledgers", "invoices", "accounting-lock"})
        choices.append({audit::memberLabel(QLatin1String(kind)), QLatin1String(kind)});
    return choices;
}

QList<QPair<QString, QVariant>> actionChoices() {
    QList<QPair<QString, QVariant>> choices{{QStringLiteral("All Actions"), QVariant()}};
    // These words are the filter's values as well as the source of the labels, so they must match
    // the service's spelling, including the space in "status change".
    for (const char* action :
         {"create", "update", "delete", "restore", "status change", "finalize", "re-finalize",
          "reopen", "post", "reverse", "lock", "unlock", "grant", "revoke"})
        choices.append({audit::actionText(QLatin1String(action)), QLatin1String(action)});
    return choices;
}
}  // namespace

// Static and built only from the service, so the list can be described without a screen.
frame::ListDeclaration AuditScreen::declaration(AuditService service) {
    using frame::ColumnKind;
    using Kind = frame::ListFilter::Kind;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("audit");
    d.title = QStringLiteral("Audit Log");
    d.subtitle = QStringLiteral("Who changed which record, and what it was before");
    d.searchName.clear();
    d.filters = {
        {QStringLiteral("kind"), kindChoices(), Kind::Select, {}, QStringLiteral("Kind")},
        {QStringLiteral("record_id"),
         {},
         Kind::Number,
         QStringLiteral("Any record"),
         QStringLiteral("Record ID")},
        {QStringLiteral("user_id"),
         {},
         Kind::Number,
         QStringLiteral("Anyone"),
         QStringLiteral("User ID")},
        {QStringLiteral("action"), actionChoices(), Kind::Select, {}, QStringLiteral("Action")},
        {QStringLiteral("from"), {}, Kind::Date, QStringLiteral("From"), QStringLiteral("From")},
        {QStringLiteral("to"), {}, Kind::Date, QStringLiteral("To"), QStringLiteral("To")},
    };
    d.filterColumns = 4;
    d.filterTitle = QStringLiteral("Filters");
    d.pageSizeInFoot = true;
    // The starting size is one of the sizes offered below; keep it so when changing either.
    d.pageSize = 50;
    d.pageSizes = {20, 50, 100};
    // With its places filled, this reads for example "51–100 of 312 entries".
    d.rangeText = QStringLiteral("%1\u2013%2 of %3 entries");
    d.emptyTitle = QStringLiteral("No audit entries");
    d.emptyHint = QStringLiteral("Changes to records will appear here");
    d.emptyIcon = QStringLiteral("shield-check");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    d.columns = {
        {QStringLiteral("When"),
         [](const QJsonObject& o) {
             return QVariant(frame::formatDateTime(o.value(QLatin1String("at")).toString()));
         },
         left, nullptr, ColumnKind::Date},
        {QStringLiteral("Who"), [](const QJsonObject& o) { return QVariant(audit::whoText(o)); },
         left, nullptr, ColumnKind::Name},
        {QStringLiteral("Kind"), [](const QJsonObject& o) { return text(o, "kind"); }, left,
         nullptr, ColumnKind::Text},
        {QStringLiteral("Record"),
         [](const QJsonObject& o) {
             // Only a numeric id is shown, and it stays a number for the Number column; anything
             // else, such as null, becomes "-".
             const QJsonValue id = o.value(QLatin1String("record_id"));
             return id.isDouble() ? id.toVariant() : QVariant(QStringLiteral("-"));
         },
         left, nullptr, ColumnKind::Number},
        {QStringLiteral("Action"),
         [](const QJsonObject& o) {
             return QVariant(audit::actionText(o.value(QLatin1String("action")).toString()));
         },
         left, nullptr, ColumnKind::Text},
        {QStringLiteral("Changes"),
         [](const QJsonObject& o) {
             // Joined with the same separator as in csvRow(), so an entry's changes read alike on
             // screen and in the export.
             return QVariant(audit::changeLines(o).join(QStringLiteral("; ")));
         },
         left, nullptr, ColumnKind::Text},
        {QStringLiteral("Reason"), [](const QJsonObject& o) { return text(o, "reason"); }, left,
         nullptr, ColumnKind::Text}};
    // The lambda owns its copy of the service, so the fetch doesn't depend on the argument of this
    // function staying alive.
    d.fetch = [service](const QueryParams& query) mutable { return service.list(query); };
    return d;
}

AuditScreen::AuditScreen(const frame::ScreenContext& context, AuditService service, QWidget* parent)
    : QWidget(parent), context_(context), service_(service) {
    setObjectName(QStringLiteral("auditScreen"));
    const frame::Look& look = context.look;
    list_ = new frame::ListScreen(context, declaration(service), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    auto* verify =
        new frame::BusyButton(look, QStringLiteral("Verify"), QStringLiteral("shield-check"),
                              QStringLiteral("text-secondary"), false, this);
    verify->setObjectName(QStringLiteral("verifyAudit"));
    verify->setProperty("variant", QStringLiteral("secondary"));
    // verify() casts this member back to BusyButton with a static_cast, which checks nothing at
    // run time, so the widget stored here must remain a BusyButton.
    verify_ = verify;
    connect(verify, &QPushButton::clicked, this, &AuditScreen::verify);
    list_->addHeaderAction(verify);

    // The entries listed, as the table shows them; the filters decide which.
    export_ = new frame::ExportButton(look, context.app.notifier, context.downloads, this);
    export_->setObjectName(QStringLiteral("exportAudit"));
    export_->setText(QStringLiteral("Export CSV"));
    export_->setFileName(QStringLiteral("audit-log.csv"));
    // Each run calls exactly one of the two callbacks: done with the file's bytes, or failed.
    export_->setAction(
        [this](const std::function<void(QByteArray)>& done, const std::function<void()>& failed) {
            // Takes the records already loaded and starts no request, so entries the controller
            // doesn't hold are not in the file.
            const QJsonArray records = list_->controller()->records();
            // Without records the export ends as failed, so no file with only a header line is
            // made.
            if (records.isEmpty()) {
                failed();
                return;
            }
            QList<QVariantList> rows;
            for (const QJsonValue& record : records)
                rows.append(audit::csvRow(record.toObject()));
            // Header and rows come from the same pair of helpers, which keeps each cell under its
            // column.
            done(frame::csvBytes(audit::csvHeader(), rows));
        });
    list_->addHeaderAction(export_);
}

void AuditScreen::verify() {
    auto* button = static_cast<frame::BusyButton*>(verify_);
    // A click during a running check is dropped, so one screen has at most one verification under
    // way.
    if (button->isBusy())
        return;
    // Set before the request starts, so the flag is already up when finally() comes to clear it.
    button->setBusy(true);
    // The handlers capture only this notifier and use no member of the screen.
    Notifier& notifier = context_.app.notifier;
    service_.verify()
        ->then(
            this,
            [&notifier](const QJsonValue& data) {
                const QJsonObject answer = data.toObject();
                // Converted to an integer before it enters the message, since a double such as
                // 1234567 would be printed as "1.23457e+06".
                const qint64 checked =
                    qint64(answer.value(QLatin1String("entries_checked")).toDouble());
                // Only an explicit true counts as intact. A missing or non-boolean member reads as
                // false and leads to the error message, where a missing "broken_at" shows as entry
                // #0.
                if (answer.value(QLatin1String("intact")).toBool())
                    notifier.success(
                        QStringLiteral("Audit trail intact: %1 entries checked").arg(checked));
                else
                    notifier.error(
                        QStringLiteral("Audit trail altered at entry #%1")
                            .arg(qint64(answer.value(QLatin1String("broken_at")).toDouble())));
            },
            [&notifier](const ServiceError& error) {
                // This branch means the check itself failed, which is a different message from a
                // trail found altered.
                notifier.error(
                    errorMessage(error, QStringLiteral("Failed to verify the audit trail")));
            })
        ->finally(this, [button]() { button->setBusy(false); });
}

}  // namespace brenmoor::screens
