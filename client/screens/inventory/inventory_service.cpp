/*
 * Turns each inventory operation into one HTTP request through `client_` and hands back the
 * ServiceReply that the client returns. Two path helpers build the addresses that name a single
 * record, while lists, creates and the report use fixed paths. Nothing is remembered between
 * calls, so they need no particular order, and callers learn the outcome from the reply.
 */
#include "screens/inventory/inventory_service.h"

namespace brenmoor::screens {

namespace {

// `tail` is joined on as it stands, so it must bring its own slash: id 7 with "/toggle" gives
// "/inventory/categories/7/toggle".
QString categoryPath(qint64 id, const char* tail = "") {
    return QStringLiteral("/inventory/categories/%1%2").arg(id).arg(QLatin1String(tail));
}

QString itemPath(qint64 id, const char* tail = "") {
    return QStringLiteral("/inventory/items/%1%2").arg(id).arg(QLatin1String(tail));
}

}  // namespace

ServiceReply* InventoryService::categories() {
    return client_->get(QStringLiteral("/inventory/categories"));
}
ServiceReply* InventoryService::saveCategory(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_->post(QStringLiteral("/inventory/categories"), body)
                   : client_->put(categoryPath(id), body);
}
ServiceReply* InventoryService::deleteCategory(qint64 id) {
    return client_->del(categoryPath(id));
}
ServiceReply* InventoryService::toggleCategory(qint64 id) {
    return client_->patch(categoryPath(id, "/toggle"));
}

ServiceReply* InventoryService::items(const QueryParams& query) {
    return client_->get(QStringLiteral("/inventory/items"), query);
}
// Id 0 stands for a new record here too. ItemEditor holds 0 while adding, which selects the POST
// and keeps 0 out of the path.
ServiceReply* InventoryService::saveItem(qint64 id, const QJsonObject& body) {
    return id == 0 ? client_->post(QStringLiteral("/inventory/items"), body)
                   : client_->put(itemPath(id), body);
}
ServiceReply* InventoryService::deleteItem(qint64 id) {
    return client_->del(itemPath(id));
}
ServiceReply* InventoryService::toggleItem(qint64 id) {
    return client_->patch(itemPath(id, "/toggle"));
}

ServiceReply* InventoryService::stockIn(qint64 itemId, const QJsonObject& body) {
    return client_->post(itemPath(itemId, "/stock-in"), body);
}
ServiceReply* InventoryService::stockOut(qint64 itemId, const QJsonObject& body) {
    return client_->post(itemPath(itemId, "/stock-out"), body);
}
// Only the page varies between calls; the size stays at kMovementsPerPage, so page arithmetic
// elsewhere has to use the same constant.
ServiceReply* InventoryService::movements(qint64 itemId, int page) {
    return client_->get(
        itemPath(itemId, "/movements"),
        {{QStringLiteral("page"), page}, {QStringLiteral("per_page"), kMovementsPerPage}});
}
ServiceReply* InventoryService::monthlyReport(const QueryParams& query) {
    return client_->get(QStringLiteral("/inventory/report"), query);
}

}  // namespace brenmoor::screens
