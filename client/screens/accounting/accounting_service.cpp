/*
 * Turns each books operation into one request on the client and hands the client's reply back
 * untouched. An id of 0 stands for a record that does not exist yet, which makes the save methods
 * post to the collection instead of putting to a single record. The class keeps nothing but the
 * client pointer, so copies are interchangeable and the calls need no order among themselves.
 */
#include "screens/accounting/accounting_service.h"

namespace brenmoor::screens {

namespace {

// path("groups") gives "/accounting/groups" and path("groups", 7) gives "/accounting/groups/7".
// Real records therefore need ids other than 0, because 0 addresses the whole collection.
QString path(const char* head, qint64 id = 0) {
    const QString base = QStringLiteral("/accounting/%1").arg(QLatin1String(head));
    return id == 0 ? base : QStringLiteral("%1/%2").arg(base).arg(id);
}

}  // namespace

ServiceReply* AccountingService::groups() {
    return client_->get(path("groups"));
}
ServiceReply* AccountingService::saveGroup(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_->post(path("groups"), body) : client_->put(path("groups", id), body);
}
ServiceReply* AccountingService::deleteGroup(qint64 id) {
    return client_->del(path("groups", id));
}

ServiceReply* AccountingService::ledgers(const QString& search, bool activeOnly) {
    QueryParams query;
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
    if (activeOnly)
        query.append({QStringLiteral("active"), QStringLiteral("true")});
    return client_->get(path("ledgers"), query);
}
ServiceReply* AccountingService::saveLedger(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_->post(path("ledgers"), body) : client_->put(path("ledgers", id), body);
}
ServiceReply* AccountingService::deleteLedger(qint64 id) {
    return client_->del(path("ledgers", id));
}

ServiceReply* AccountingService::vouchers(const QueryParams& query) {
    return client_->get(path("vouchers"), query);
}
ServiceReply* AccountingService::saveVoucher(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_->post(path("vouchers"), body)
                   : client_->put(path("vouchers", id), body);
}
ServiceReply* AccountingService::deleteVoucher(qint64 id) {
    return client_->del(path("vouchers", id));
}

ServiceReply* AccountingService::trialBalance(const QString& from, const QString& to) {
    // Both dates are sent even when they are empty, unlike the optional filters of ledgers().
    return client_->get(path("trial-balance"),
                        {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
}
ServiceReply* AccountingService::ledgerStatement(qint64 ledgerId, const QString& from,
                                                 const QString& to) {
    return client_->get(path("ledger-statement", ledgerId),
                        {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}});
}
ServiceReply* AccountingService::liveOverview(int month, int year) {
    return client_->get(QStringLiteral("/accounting/trial-balance/live-overview"),
                        {{QStringLiteral("month"), month}, {QStringLiteral("year"), year}});
}

ServiceReply* AccountingService::mappings() {
    return client_->get(path("mappings"));
}
ServiceReply* AccountingService::updateMappings(const QJsonObject& body) {
    // The mappings are put as one body on the collection path, not record by record, so no id is
    // taken.
    return client_->put(path("mappings"), body);
}

}  // namespace brenmoor::screens
