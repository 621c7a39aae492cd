/*
 * Turns movement rows into JSON text without building a JSON value for each. append() reads
 * columns by position and adds one object to a growing string, and the caller puts the brackets
 * around the result. Members, their order and their null cases have to follow movementJson(),
 * since the same movement can be answered through either.
 */
#include "server/api/inventory/movement_text.h"

#include "common/decimal.h"
#include "common/money.h"
#include "server/api/shared/row_reader.h"
#include "server/http/json.h"

namespace fleet::api::inventory {

namespace {

// Positions of movementSelect()'s columns.
enum Column : std::size_t {
    // The order is that of the select list, so a column added or moved there must be added or
    // moved here. The report's totals also read type, quantity and value by the bare positions 2,
    // 3 and 7.
    kId,
    kItemId,
    kType,
    kQuantity,
    kBefore,
    kAfter,
    kUnitCost,
    kValue,
    kVendor,
    kReceipt,
    kVehicle,
    kReceivedBy,
    kIssuedTo,
    kReference,
    kNotes,
    kCreatedBy,
    kCreatedAt,
    kItemName,
    kItemSku,
    kItemUnit,
    kCreatorName,
};

// A JSON string as the service's writer writes it: plain printable ASCII as it is, anything else
// through the same writer.
void appendString(std::string& out, const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            // The writer adds its own quotes and escapes, and nothing has been appended yet, so
            // the whole string is handed over at the first such byte. Invalid UTF-8 is replaced
            // instead of throwing, which would lose the entire report.
            out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

void appendText(std::string& out, const soci::row& row, std::size_t column) {
    if (row.get_indicator(column) == soci::i_null) {
        out += "null";
    } else if (row.get_properties(column).get_data_type() == soci::dt_string) {
        appendString(out, row.get<std::string>(column));
    } else {
        // A column the driver reports as something other than a string is read as an integer and
        // still quoted, so 45 comes out as "45".
        appendString(out, std::to_string(rows::optInt(row, column).value_or(0)));
    }
}

std::int64_t whole(const soci::row& row, std::size_t column) {
    return rows::optInt(row, column).value_or(0);
}

void appendDecimal(std::string& out, const soci::row& row, std::size_t column) {
    // A stored 2500 stands for a quantity of 2.5, and a null counts as 0.
    out += brenmoor::common::Decimal::from_thousandths(whole(row, column)).to_string();
}

void appendMoneyOrNull(std::string& out, const soci::row& row, std::size_t column) {
    // Null is kept apart from zero here: a movement without a cost answers null, one at no cost
    // answers a zero amount.
    const auto kobo = rows::optInt(row, column);
    out += kobo ? brenmoor::common::Money::from_kobo(*kobo).to_string() : std::string("null");
}

}  // namespace

void MovementText::append(const soci::row& row) {
    std::string& out = text_;
    // Text already present means an earlier movement, so the comma goes before each one but the
    // first and none trails at the end.
    if (!out.empty()) {
        out += ',';
    }
    const std::string itemId = std::to_string(whole(row, kItemId));
    out += "{\"id\":" + std::to_string(whole(row, kId));
    out += ",\"item_id\":" + itemId;
    out += ",\"type\":";
    appendText(out, row, kType);
    out += ",\"quantity\":";
    appendDecimal(out, row, kQuantity);
    out += ",\"quantity_before\":";
    appendDecimal(out, row, kBefore);
    out += ",\"quantity_after\":";
    appendDecimal(out, row, kAfter);
    out += ",\"unit_cost\":";
    appendMoneyOrNull(out, row, kUnitCost);
    out += ",\"value\":";
    appendMoneyOrNull(out, row, kValue);
    // Each key carries its leading comma and colon, so the loop only has to add the value after
    // it.
    static const std::pair<const char*, Column> kParticulars[] = {
        {",\"vendor\":", kVendor},
        {",\"receipt_number\":", kReceipt},
        {",\"vehicle_number\":", kVehicle},
        {",\"received_by\":", kReceivedBy},
        {",\"issued_to\":", kIssuedTo},
        {",\"reference\":", kReference},
        {",\"notes\":", kNotes},
        {",\"created_at\":", kCreatedAt},
    };
    for (const auto& [member, column] : kParticulars) {
        out += member;
        appendText(out, row, column);
    }
    out += ",\"item\":{\"id\":" + itemId + ",\"name\":";
    appendText(out, row, kItemName);
    out += ",\"sku\":";
    appendText(out, row, kItemSku);
    out += ",\"unit\":";
    appendText(out, row, kItemUnit);
    out += "},\"creator\":";
    // The recorder's id alone decides between an object and null. If the user's row is not found
    // by the join, the object remains and its name is null.
    if (const auto creator = rows::optInt(row, kCreatedBy)) {
        out += "{\"id\":" + std::to_string(*creator) + ",\"name\":";
        appendText(out, row, kCreatorName);
        out += '}';
    } else {
        out += "null";
    }
    out += '}';
}

}  // namespace fleet::api::inventory
