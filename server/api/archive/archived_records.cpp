/*
 * Lists the deleted records of one kind as JSON. `list` takes the kind's query from `selectOf` and
 * hands each row to `recordJson`, which reads the columns by the names that query gave them. The
 * two switches therefore belong together: a column renamed in one needs the same change in the
 * other, and a new kind needs a case in both. The joins do not look at the deletion mark of
 * related rows, so a truck that is itself deleted still names its trips.
 */
#include "server/api/archive/archived_records.h"

#include <string>

#include "common/decimal.h"
#include "common/money.h"
#include "common/money_format.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api {

namespace {
using brenmoor::common::Decimal;
using brenmoor::common::Money;

// The id breaks ties between equal deletion times, so the order does not vary from call to call.
// The LEFT JOINs keep a deleted record whose related row is missing; the columns of that row then
// come back null.
const char* selectOf(ArchiveKind kind) {
    switch (kind) {
        case ArchiveKind::Staff:
            return "SELECT s.id, s.deleted_at, s.name, s.role FROM staff s"
                   " WHERE s.deleted_at IS NOT NULL ORDER BY s.deleted_at DESC, s.id DESC";
        case ArchiveKind::Trucks:
            return "SELECT t.id, t.deleted_at, t.plate_number, b.id AS brand_id,"
                   " b.name AS brand_name, m.id AS model_id, m.name AS model_name FROM trucks t"
                   " LEFT JOIN truck_brands b ON b.id = t.brand_id"
                   " LEFT JOIN truck_models m ON m.id = b.model_id"
                   " WHERE t.deleted_at IS NOT NULL ORDER BY t.deleted_at DESC, t.id DESC";
        case ArchiveKind::Trips:
            return "SELECT t.id, t.deleted_at, t.waybill_number, t.trip_date, t.customer,"
                   " t.location, k.id AS truck_id, k.plate_number FROM trips t"
                   " LEFT JOIN trucks k ON k.id = t.truck_id"
                   " WHERE t.deleted_at IS NOT NULL ORDER BY t.deleted_at DESC, t.id DESC";
        case ArchiveKind::Products:
            return "SELECT p.id, p.deleted_at, p.name, p.quantity_per_crate FROM products p"
                   " WHERE p.deleted_at IS NOT NULL ORDER BY p.deleted_at DESC, p.id DESC";
        // The inner join drops an entry whose trip row does not exist, but a trip that is merely
        // deleted still counts. The driver is the trip's, reached through that join.
        case ArchiveKind::Breakages:
            // Untouched rows of a trip's sheet are no breakage anyone entered.
            return "SELECT e.id, e.deleted_at, e.trip_id, e.total_value, p.name AS product_name,"
                   " d.id AS driver_id, d.name AS driver_name FROM breakage_entries e"
                   " JOIN trips t ON t.id = e.trip_id"
                   " LEFT JOIN products p ON p.id = e.product_id"
                   " LEFT JOIN staff d ON d.id = t.driver_id"
                   " WHERE e.deleted_at IS NOT NULL AND e.has_data = 1"
                   " ORDER BY e.deleted_at DESC, e.id DESC";
        case ArchiveKind::Maintenance:
            return "SELECT r.id, r.deleted_at, r.complaint, r.repair_status, k.id AS truck_id,"
                   " k.plate_number, o.reason FROM truck_maintenance r"
                   " LEFT JOIN trucks k ON k.id = r.truck_id"
                   " LEFT JOIN off_road_reasons o ON o.id = r.off_road_reason_id"
                   " WHERE r.deleted_at IS NOT NULL ORDER BY r.deleted_at DESC, r.id DESC";
        case ArchiveKind::Admins:
            return "SELECT u.id, u.deleted_at, u.name, u.email, u.role, u.admin_type FROM users u"
                   " WHERE u.deleted_at IS NOT NULL ORDER BY u.deleted_at DESC, u.id DESC";
    }
    // Reached only by a value outside the cases above.
    return "";
}

// Builds the nested object of a related record, such as an id of 7 with its plate number. The id
// alone decides: without one the whole member is null, while a row that has an id but no name
// gives an object whose name is null.
Json namedOrNull(const soci::row& row, const std::string& idColumn, const std::string& member,
                 const std::string& column) {
    const auto id = rows::optInt(row, idColumn);
    if (!id) {
        return nullptr;
    }
    return Json{{"id", *id}, {member, rows::textOrNull(row, column)}};
}

// A product carries no unit of its own: it is sold by the crate.
std::string crateUnit(std::int64_t quantityMilli) {
    // Quantities are stored in thousandths, so 12500 stands for 12.5 products to the crate.
    std::string quantity = Decimal::from_thousandths(quantityMilli).to_string();
    // Zeros are cut only behind a decimal point: "12.500" becomes "12.5", and "12.000" becomes
    // "12." and then "12". Without this test a plain "120" would shrink to "12".
    if (const auto dot = quantity.find('.'); dot != std::string::npos) {
        quantity.erase(quantity.find_last_not_of('0') + 1);
        if (quantity.back() == '.') {
            quantity.pop_back();
        }
    }
    return "crate of " + quantity;
}

Json recordJson(ArchiveKind kind, const soci::row& row) {
    Json record = {{"id", rows::toInt(row, "id")},
                   {"deleted_at", rows::textOrNull(row, "deleted_at")}};
    switch (kind) {
        case ArchiveKind::Staff:
            record["name"] = rows::textOrNull(row, "name");
            record["role"] = rows::textOrNull(row, "role");
            break;
        case ArchiveKind::Trucks:
            record["plate_number"] = rows::textOrNull(row, "plate_number");
            record["truck_brand"] = namedOrNull(row, "brand_id", "name", "brand_name");
            record["truck_model"] = namedOrNull(row, "model_id", "name", "model_name");
            break;
        case ArchiveKind::Trips:
            record["waybill_number"] = rows::textOrNull(row, "waybill_number");
            record["trip_date"] = rows::textOrNull(row, "trip_date");
            record["truck"] = namedOrNull(row, "truck_id", "plate_number", "plate_number");
            record["customer"] = rows::textOrNull(row, "customer");
            record["location"] = rows::textOrNull(row, "location");
            break;
        case ArchiveKind::Products:
            record["name"] = rows::textOrNull(row, "name");
            record["unit"] = crateUnit(rows::toInt(row, "quantity_per_crate"));
            break;
        case ArchiveKind::Breakages: {
            record["trip_id"] = rows::toInt(row, "trip_id");
            record["driver"] = namedOrNull(row, "driver_id", "name", "driver_name");
            // The total is stored in kobo, hundredths of a naira: 150000 is 1,500 naira.
            const std::string value = brenmoor::common::format_naira_two_decimals(
                Money::from_kobo(rows::toInt(row, "total_value")));
            const auto product = rows::optText(row, "product_name");
            // The escaped bytes are a dash in UTF-8, and the space behind them ends the last hex
            // escape. Without a product name the value stands alone.
            record["description"] = product ? *product + " \xE2\x80\x94 " + value : value;
            break;
        }
        case ArchiveKind::Maintenance:
            record["truck"] = namedOrNull(row, "truck_id", "plate_number", "plate_number");
            record["description"] = rows::textOrNull(row, "complaint");
            record["type"] = rows::textOrNull(row, "reason");
            record["status"] = rows::textOrNull(row, "repair_status");
            break;
        case ArchiveKind::Admins:
            record["name"] = rows::textOrNull(row, "name");
            record["email"] = rows::textOrNull(row, "email");
            record["role"] = rows::textOrNull(row, "role");
            record["admin_type"] = rows::textOrNull(row, "admin_type");
            break;
    }
    return record;
}
}  // namespace

Json ArchivedRecords::list(ArchiveKind kind) {
    Json records = Json::array();
    // Rows are appended in the query's order, which keeps the newest deletion first. The list is
    // not paged, and a kind with nothing deleted gives an empty array, not null.
    SqlQuery(selectOf(kind)).each(sql_, [&](const soci::row& row) {
        records.push_back(recordJson(kind, row));
    });
    return records;
}

}  // namespace fleet::api
