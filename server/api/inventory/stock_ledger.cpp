#include "server/api/inventory/stock_ledger.h"

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/errors.h"
#include "server/domain/inventory/stock_valuation.h"

namespace fleet::api::inventory {

using brenmoor::common::Decimal;
using brenmoor::common::Money;
namespace stock = domain::inventory;

namespace {

struct LockedItem {
    stock::StockLevel level;
    std::string unit;
};

LockedItem lockItem(soci::session& sql, std::int64_t itemId) {
    SqlQuery query(
        "SELECT quantity, unit_cost, unit FROM inventory_items"
        " WHERE id = :id AND deleted_at IS NULL" +
        lockForUpdate(sql));
    query.bind(static_cast<long long>(itemId));
    std::optional<LockedItem> item;
    query.each(sql, [&](const soci::row& row) {
        item = LockedItem{{Decimal::from_thousandths(rows::toInt(row, "quantity")),
                           Money::from_kobo(rows::toInt(row, "unit_cost"))},
                          rows::text(row, "unit")};
    });
    if (!item) {
        throw domain::RecordNotFound("Inventory item not found.");
    }
    return *item;
}

struct MovementRow {
    std::string type;
    Decimal quantity;
    Decimal before;
    Decimal after;
    std::optional<Money> unitCost;
    std::optional<Money> value;
};

std::optional<long long> koboOrNull(const std::optional<Money>& amount) {
    if (!amount) {
        return std::nullopt;
    }
    return amount->kobo();
}

std::int64_t insertMovement(soci::session& sql, std::int64_t itemId, const MovementRow& m,
                            const Particulars& p, const Recorded& recorded) {
    SqlQuery insert(
        "INSERT INTO stock_movements (item_id, type, quantity, quantity_before, quantity_after,"
        " unit_cost, value, vendor, receipt_number, vehicle_number, received_by, issued_to,"
        " reference, notes, created_by, created_at) VALUES (:item, :type, :q, :before, :after,"
        " :cost, :value, :vendor, :receipt, :vehicle, :received, :issued, :reference, :notes,"
        " :by, :at) RETURNING id");
    insert.bind(static_cast<long long>(itemId))
        .bind(m.type)
        .bind(static_cast<long long>(m.quantity.thousandths()))
        .bind(static_cast<long long>(m.before.thousandths()))
        .bind(static_cast<long long>(m.after.thousandths()))
        .bind(koboOrNull(m.unitCost))
        .bind(koboOrNull(m.value))
        .bind(p.vendor)
        .bind(p.receiptNumber)
        .bind(p.vehicleNumber)
        .bind(p.receivedBy)
        .bind(p.issuedTo)
        .bind(p.reference)
        .bind(p.notes)
        .bind(recorded.by ? std::optional<long long>(*recorded.by) : std::nullopt)
        .bind(recorded.at);
    return insert.scalar(sql);
}

void storeLevel(soci::session& sql, std::int64_t itemId, const stock::StockLevel& level,
                const std::string& at) {
    SqlQuery update(
        "UPDATE inventory_items SET quantity = :q, unit_cost = :cost,"
        " updated_at = :at WHERE id = :id");
    update.bind(static_cast<long long>(level.quantity.thousandths()))
        .bind(static_cast<long long>(level.unitCost.kobo()))
        .bind(at)
        .bind(static_cast<long long>(itemId));
    update.run(sql);
}

}  // namespace

std::int64_t receiveStock(soci::session& sql, std::int64_t itemId, Decimal quantity,
                          std::optional<Money> unitCost, const Particulars& particulars,
                          const Recorded& recorded) {
    const LockedItem item = lockItem(sql, itemId);
    const Money cost = unitCost.value_or(item.level.unitCost);
    const stock::StockLevel after = stock::receive(item.level, quantity, cost);
    storeLevel(sql, itemId, after, recorded.at);
    return insertMovement(sql, itemId,
                          {"stock_in", quantity, item.level.quantity, after.quantity, cost,
                           brenmoor::common::money_product(quantity, cost)},
                          particulars, recorded);
}

std::int64_t issueStock(soci::session& sql, std::int64_t itemId, Decimal quantity,
                        const Particulars& particulars, const Recorded& recorded) {
    const LockedItem item = lockItem(sql, itemId);
    const auto issued = stock::issue(item.level, quantity);
    if (!issued) {
        throw domain::InvalidInput("quantity",
                                   stock::onlyInStockMessage(item.level.quantity, item.unit));
    }
    storeLevel(sql, itemId, issued->after, recorded.at);
    return insertMovement(sql, itemId,
                          {"stock_out", quantity, item.level.quantity, issued->after.quantity,
                           item.level.unitCost, issued->value},
                          particulars, recorded);
}

std::int64_t recordOpeningStock(soci::session& sql, std::int64_t itemId, Decimal quantity,
                                const Recorded& recorded) {
    const LockedItem item = lockItem(sql, itemId);
    const Decimal after = item.level.quantity + quantity;
    storeLevel(sql, itemId, {after, item.level.unitCost}, recorded.at);
    Particulars opening;
    opening.notes = "Opening stock";
    return insertMovement(sql, itemId,
                          {"adjustment", quantity, item.level.quantity, after, item.level.unitCost,
                           brenmoor::common::money_product(quantity, item.level.unitCost)},
                          opening, recorded);
}

}  // namespace fleet::api::inventory
