#pragma once

#include "screens/payroll/payslip_kind.h"
#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The payroll calls, one operation per service call; the screens never build a path. The
// payslip operations take the class, whose service path and person key they use.
class PayrollService {
public:
    explicit PayrollService(ServiceClient& client) : client_(&client) {}

    static constexpr int kListSize = 50;
    static constexpr int kPeopleSize = 200;

    ServiceReply* summary(int year);

    // query: year, month, status as chosen; per_page is added.
    ServiceReply* payslipList(const PayslipKind& kind, const QueryParams& query);
    ServiceReply* payslipPreview(const PayslipKind& kind, qint64 personId, int year, int month);
    ServiceReply* payslipCreate(const PayslipKind& kind, const QJsonObject& body);
    ServiceReply* payslipUpdate(const PayslipKind& kind, qint64 id, const QJsonObject& body);
    ServiceReply* payslipFinalize(const PayslipKind& kind, qint64 id);
    ServiceReply* payslipDelete(const PayslipKind& kind, qint64 id);
    // The people a payslip of the class may be made for (the staff list, by role when the class
    // names one).
    ServiceReply* people(const PayslipKind& kind);

    ServiceReply* invoiceList(const QString& status);
    ServiceReply* invoiceCreate(const QJsonObject& body);
    ServiceReply* invoiceUpdate(qint64 id, const QJsonObject& body);
    ServiceReply* invoiceFinalize(qint64 id);
    ServiceReply* invoiceDelete(qint64 id);

    // The settings, for the company address printed at the head of documents.
    ServiceReply* settings();

private:
    ServiceClient* client_;
};

}  // namespace brenmoor::screens
