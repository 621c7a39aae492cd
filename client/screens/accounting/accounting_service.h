#pragma once

#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The books' calls, one operation per service call; the accounting screens never build a path.
class AccountingService {
public:
    explicit AccountingService(ServiceClient& client) : client_(&client) {}

    ServiceReply* groups();
    // Create when `id` is 0, else update.
    ServiceReply* saveGroup(qint64 id, const QJsonObject& body);
    ServiceReply* deleteGroup(qint64 id);

    // `search` and `activeOnly` are sent only when set.
    ServiceReply* ledgers(const QString& search = {}, bool activeOnly = false);
    ServiceReply* saveLedger(qint64 id, const QJsonObject& body);
    ServiceReply* deleteLedger(qint64 id);

    ServiceReply* vouchers(const QueryParams& query);
    ServiceReply* saveVoucher(qint64 id, const QJsonObject& body);
    ServiceReply* deleteVoucher(qint64 id);

    ServiceReply* trialBalance(const QString& from, const QString& to);
    ServiceReply* ledgerStatement(qint64 ledgerId, const QString& from, const QString& to);
    ServiceReply* liveOverview(int month, int year);

    ServiceReply* mappings();
    ServiceReply* updateMappings(const QJsonObject& body);

private:
    ServiceClient* client_;
};

}  // namespace brenmoor::screens
