#pragma once

#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The stores' calls, one operation per service call; the screen never builds a path.
class InventoryService {
public:
    explicit InventoryService(ServiceClient& client) : client_(&client) {}

    static constexpr int kMovementsPerPage = 20;

    ServiceReply* categories();
    // Create when `id` is 0, else update.
    ServiceReply* saveCategory(qint64 id, const QJsonObject& body);
    ServiceReply* deleteCategory(qint64 id);
    ServiceReply* toggleCategory(qint64 id);

    ServiceReply* items(const QueryParams& query);
    ServiceReply* saveItem(qint64 id, const QJsonObject& body);
    ServiceReply* deleteItem(qint64 id);
    ServiceReply* toggleItem(qint64 id);

    ServiceReply* stockIn(qint64 itemId, const QJsonObject& body);
    ServiceReply* stockOut(qint64 itemId, const QJsonObject& body);
    ServiceReply* movements(qint64 itemId, int page);
    ServiceReply* monthlyReport(const QueryParams& query);

private:
    ServiceClient* client_;
};

}  // namespace brenmoor::screens
