/*
 * Turns each payroll operation into one request on the shared ServiceClient and hands back the
 * ServiceReply without looking into it. Payslip paths start from the servicePath of the
 * PayslipKind passed in, invoice paths from kInvoices, and recordPath adds the id and an optional
 * action. The client pointer is the only state, so the calls depend on no order among themselves,
 * and results and errors are left to the caller.
 */
#include "screens/payroll/payroll_service.h"

namespace brenmoor::screens {

namespace {

// With the base "/payroll/invoices", id 7 and tail "/finalize" the path is
// "/payroll/invoices/7/finalize". The tail brings its own leading slash; without one the path ends
// at the id.
QString recordPath(const QString& base, qint64 id, const char* tail = "") {
    return QStringLiteral("%1/%2%3").arg(base).arg(id).arg(QLatin1String(tail));
}

const QString kInvoices = QStringLiteral("/payroll/invoices");

}  // namespace

ServiceReply* PayrollService::summary(int year) {
    return client_->get(QStringLiteral("/payroll/summary"), {{QStringLiteral("year"), year}});
}

ServiceReply* PayrollService::payslipList(const PayslipKind& kind, const QueryParams& query) {
    QueryParams sent;
    for (const auto& [name, value] : query) {
        // Other names are dropped, a caller's per_page among them, so the size appended below is
        // the only one sent.
        if (name == QLatin1String("year") || name == QLatin1String("month") ||
            name == QLatin1String("status"))
            sent.append({name, value});
    }
    sent.append({QStringLiteral("per_page"), kListSize});
    return client_->get(kind.servicePath, sent);
}

ServiceReply* PayrollService::payslipPreview(const PayslipKind& kind, qint64 personId, int year,
                                             int month) {
    return client_->get(kind.servicePath + QStringLiteral("/preview"),
                        {{kind.personKey, personId},
                         {QStringLiteral("year"), year},
                         {QStringLiteral("month"), month}});
}

ServiceReply* PayrollService::payslipCreate(const PayslipKind& kind, const QJsonObject& body) {
    return client_->post(kind.servicePath, body);
}

ServiceReply* PayrollService::payslipUpdate(const PayslipKind& kind, qint64 id,
                                            const QJsonObject& body) {
    return client_->put(recordPath(kind.servicePath, id), body);
}

ServiceReply* PayrollService::payslipFinalize(const PayslipKind& kind, qint64 id) {
    // Finalizing is a POST to a path below the record and carries no body, so changed figures have
    // to go through payslipUpdate first.
    return client_->post(recordPath(kind.servicePath, id, "/finalize"));
}

ServiceReply* PayrollService::payslipDelete(const PayslipKind& kind, qint64 id) {
    return client_->del(recordPath(kind.servicePath, id));
}

ServiceReply* PayrollService::people(const PayslipKind& kind) {
    QueryParams query;
    // An empty role means no restriction, so the parameter is left out and not sent as an empty
    // string.
    if (!kind.staffRole.isEmpty())
        query.append({QStringLiteral("role"), kind.staffRole});
    // One page of this size is requested and no further page is asked for here.
    query.append({QStringLiteral("per_page"), kPeopleSize});
    return client_->get(QStringLiteral("/staff"), query);
}

ServiceReply* PayrollService::invoiceList(const QString& status) {
    // The status goes out as given, even when empty, whereas payslipList sends one only if the
    // caller's query has it.
    return client_->get(
        kInvoices, {{QStringLiteral("status"), status}, {QStringLiteral("per_page"), kListSize}});
}

ServiceReply* PayrollService::invoiceCreate(const QJsonObject& body) {
    return client_->post(kInvoices, body);
}

ServiceReply* PayrollService::invoiceUpdate(qint64 id, const QJsonObject& body) {
    return client_->put(recordPath(kInvoices, id), body);
}

ServiceReply* PayrollService::invoiceFinalize(qint64 id) {
    return client_->post(recordPath(kInvoices, id, "/finalize"));
}

ServiceReply* PayrollService::invoiceDelete(qint64 id) {
    return client_->del(recordPath(kInvoices, id));
}

ServiceReply* PayrollService::settings() {
    return client_->get(QStringLiteral("/settings"));
}

}  // namespace brenmoor::screens
