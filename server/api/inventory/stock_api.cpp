#include <chrono>
#include <memory>

#include "server/api/inventory/inventory_resources.h"
#include "server/api/inventory/movement_text.h"
#include "server/api/inventory/stock_ledger.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/register_version.h"
#include "server/api/shared/row_reader.h"
#include "server/domain/errors.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/http/page.h"

namespace fleet::api::inventory {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {

constexpr std::int64_t kMovementsPerPage = 20;

Json nullableMoney(const soci::row& row, const std::string& column) {
    const auto kobo = rows::optInt(row, column);
    return kobo ? moneyJson(*kobo) : Json(nullptr);
}

// What a stock-in or stock-out body says, read and checked before anything is locked.
struct MovementRequest {
    Decimal quantity;
    std::optional<Money> unitCost;
    Particulars particulars;
};

MovementRequest readMovement(http::RequestContext& ctx) {
    FormReader form(formBody(ctx));
    MovementRequest request;
    const auto quantity = form.decimal("quantity", "Quantity is required");
    if (quantity && *quantity <= Decimal{}) {
        form.add("quantity", "Quantity must be greater than 0");
    }
    if (form.filled("unit_cost")) {
        request.unitCost = form.money("unit_cost", "");
        if (request.unitCost && request.unitCost->kobo() < 0) {
            form.add("unit_cost", "Unit cost may not be negative");
        }
    }
    Particulars& p = request.particulars;
    p.vendor = form.text("vendor", 150);
    p.receiptNumber = form.text("receipt_number", 64);
    p.vehicleNumber = form.text("vehicle_number", 64);
    p.receivedBy = form.text("received_by", 150);
    p.issuedTo = form.text("issued_to", 150);
    p.reference = form.text("reference", 100);
    p.notes = form.text("notes", 2000, TextShape::MultiLine);
    form.throwIfInvalid();
    request.quantity = *quantity;
    return request;
}

Json loadMovement(soci::session& sql, std::int64_t id) {
    SqlQuery query(movementSelect() + " AND m.id = :id");
    query.bind(static_cast<long long>(id));
    Json found;
    query.each(sql, [&](const soci::row& row) { found = movementJson(row); });
    return found;
}

void registerMovementCalls(http::ApiRouter& router) {
    router.post(
        "/inventory/items/:id/stock-in", domain::Right::Everyday, [](http::RequestContext& ctx) {
            const std::int64_t item = ctx.idParam();
            const MovementRequest request = readMovement(ctx);
            auto& sql = ctx.db();
            std::int64_t movement = 0;
            inTransaction(sql, [&] {
                movement = receiveStock(sql, item, request.quantity, request.unitCost,
                                        request.particulars, {ctx.user().id, ctx.nowText()});
            });
            return http::Reply::created(loadMovement(sql, movement), "Stock added successfully");
        });
    // A sent unit_cost is kept with the particulars' shape but never values an issue: stock
    // goes out at the average cost it came in at.
    router.post(
        "/inventory/items/:id/stock-out", domain::Right::Everyday, [](http::RequestContext& ctx) {
            const std::int64_t item = ctx.idParam();
            const MovementRequest request = readMovement(ctx);
            auto& sql = ctx.db();
            std::int64_t movement = 0;
            inTransaction(sql, [&] {
                movement = issueStock(sql, item, request.quantity, request.particulars,
                                      {ctx.user().id, ctx.nowText()});
            });
            return http::Reply::created(loadMovement(sql, movement), "Stock removed successfully");
        });
    router.get(
        "/inventory/items/:id/movements", domain::Right::Read, [](http::RequestContext& ctx) {
            auto& sql = ctx.db();
            const std::int64_t item = ctx.idParam();
            items()->load(sql, item);
            const auto page = readPage(ctx, kMovementsPerPage);
            SqlQuery count("SELECT COUNT(*) FROM stock_movements WHERE item_id = :id");
            count.bind(static_cast<long long>(item));
            SqlQuery query(movementSelect() +
                           " AND m.item_id = :id"
                           " ORDER BY m.created_at DESC, m.id DESC LIMIT :limit"
                           " OFFSET :offset");
            query.bind(static_cast<long long>(item)).bind(page.perPage).bind(page.offset());
            Json rows = Json::array();
            query.each(sql, [&](const soci::row& row) { rows.push_back(movementJson(row)); });
            return http::Reply::ok(http::pageObject(std::move(rows), count.scalar(sql), page));
        });
}

// The stored instant text of midnight, office time, opening the first day of the month.
std::string officeMonthStart(int year, int month) {
    const std::int64_t days = Date::days_from_civil(year, month, 1);
    const domain::TimePoint instant{std::chrono::seconds(days * 86400)};
    return domain::instantText(instant - domain::kOfficeUtcOffset);
}

std::int64_t queryNumber(const http::RequestContext& ctx, const std::string& name,
                         std::int64_t fallback, std::int64_t least, std::int64_t most,
                         const std::string& message) {
    const auto value = ctx.queryInt(name).value_or(fallback);
    if (value < least || value > most) {
        throw domain::InvalidInput(name, message);
    }
    return value;
}

// The month's ledger as the storekeeper filters it, written out in the envelope; the summary adds
// up exactly the rows listed, so the printed totals always match the lines above them.
std::string monthReport(const http::RequestContext& ctx, soci::session& sql, int year, int month) {
    SqlQuery query(movementSelect() + " AND m.created_at >= :from AND m.created_at < :to");
    query.bind(officeMonthStart(year, month))
        .bind(month == 12 ? officeMonthStart(year + 1, 1) : officeMonthStart(year, month + 1));
    if (const auto type = ctx.query("type")) {
        query.append(" AND m.type = :type").bind(*type);
    }
    if (const auto search = ctx.query("search")) {
        static const char* const kColumns[] = {"i.name",           "i.sku",       "m.vendor",
                                               "m.receipt_number", "m.reference", "m.received_by",
                                               "m.issued_to"};
        const std::string pattern = containsPattern(*search);
        query.append(" AND (");
        int n = 0;
        for (const char* column : kColumns) {
            query.append(std::string(n ? " OR " : "") + "LOWER(COALESCE(" + column +
                         ", '')) LIKE :q" + std::to_string(n) + " ESCAPE '!'");
            query.bind(pattern);
            ++n;
        }
        query.append(")");
    }
    query.append(" ORDER BY m.created_at DESC, m.id DESC");
    MovementText movements;
    std::int64_t received = 0;
    std::int64_t receivedValue = 0;
    std::int64_t issued = 0;
    std::int64_t issuedValue = 0;
    query.each(sql, [&](const soci::row& row) {
        const std::string type = row.get<std::string>(2);
        const std::int64_t quantity = rows::optInt(row, 3).value_or(0);
        const std::int64_t value = rows::optInt(row, 7).value_or(0);
        if (type == "stock_in") {
            received += quantity;
            receivedValue += value;
        } else if (type == "stock_out") {
            issued += quantity;
            issuedValue += value;
        }
        movements.append(row);
    });
    const Json head = {{"month", month},
                       {"year", year},
                       {"summary",
                        {{"total_received", decimalJson(received)},
                         {"total_received_value", moneyJson(receivedValue)},
                         {"total_issued", decimalJson(issued)},
                         {"total_issued_value", moneyJson(issuedValue)}}}};
    std::string text = writeJson(head);
    text.pop_back();  // the closing brace: the movements follow
    std::string written;
    written.reserve(text.size() + movements.members().size() + 32);
    written += "{\"data\":";
    written += text;
    written += ",\"movements\":[";
    written += movements.members();
    written += "]}}";
    return written;
}

// Reports as written, for as long as the inventory register stands.
http::Reply keptReport(http::RequestContext& ctx, int year, int month) {
    auto& sql = ctx.db();
    // Read before building, so an answer is never filed under a newer version than its rows.
    const std::int64_t version = registerVersion(sql, "inventory");
    const std::string key = "report|" + ctx.today().to_string() + "|" + ctx.queryKey();
    if (auto kept = keptAnswers().find(key, version)) {
        return http::Reply::fromWritten(std::move(kept));
    }
    auto written = std::make_shared<const std::string>(monthReport(ctx, sql, year, month));
    if (version != 0) {
        keptAnswers().store(key, version, written);
    }
    return http::Reply::fromWritten(std::move(written));
}

void registerReport(http::ApiRouter& router) {
    // A month holds tens of thousands of movements in a busy store and is asked for again while
    // it is read, printed and exported: the answer is kept until the stores change.
    router.get("/inventory/report", domain::Right::Read, [](http::RequestContext& ctx) {
        const Date today = ctx.today();
        const auto month = static_cast<int>(
            queryNumber(ctx, "month", today.month(), 1, 12, "The month must be from 1 to 12."));
        const auto year = static_cast<int>(queryNumber(ctx, "year", today.year(), 1900, 2100,
                                                       "The year must be from 1900 to 2100."));
        if (const auto type = ctx.query("type")) {
            if (*type != "stock_in" && *type != "stock_out" && *type != "adjustment") {
                throw domain::InvalidInput("type",
                                           "The type must be stock_in, stock_out or adjustment.");
            }
        }
        return keptReport(ctx, year, month);
    });
}

}  // namespace

const std::string& movementSelect() {
    static const std::string select =
        "SELECT m.id, m.item_id, m.type, m.quantity, m.quantity_before, m.quantity_after,"
        " m.unit_cost, m.value, m.vendor, m.receipt_number, m.vehicle_number, m.received_by,"
        " m.issued_to, m.reference, m.notes, m.created_by, m.created_at,"
        " i.name AS item_name, i.sku AS item_sku, i.unit AS item_unit,"
        " u.name AS creator_name"
        " FROM stock_movements m JOIN inventory_items i ON i.id = m.item_id"
        " LEFT JOIN users u ON u.id = m.created_by WHERE 1 = 1";
    return select;
}

Json movementJson(const soci::row& row) {
    const auto creator = rows::optInt(row, "created_by");
    Json creatorJson = nullptr;
    if (creator) {
        creatorJson = {{"id", *creator}, {"name", rows::textOrNull(row, "creator_name")}};
    }
    return {{"id", rows::toInt(row, "id")},
            {"item_id", rows::toInt(row, "item_id")},
            {"type", rows::text(row, "type")},
            {"quantity", decimalJson(rows::toInt(row, "quantity"))},
            {"quantity_before", decimalJson(rows::toInt(row, "quantity_before"))},
            {"quantity_after", decimalJson(rows::toInt(row, "quantity_after"))},
            {"unit_cost", nullableMoney(row, "unit_cost")},
            {"value", nullableMoney(row, "value")},
            {"vendor", rows::textOrNull(row, "vendor")},
            {"receipt_number", rows::textOrNull(row, "receipt_number")},
            {"vehicle_number", rows::textOrNull(row, "vehicle_number")},
            {"received_by", rows::textOrNull(row, "received_by")},
            {"issued_to", rows::textOrNull(row, "issued_to")},
            {"reference", rows::textOrNull(row, "reference")},
            {"notes", rows::textOrNull(row, "notes")},
            {"created_at", rows::text(row, "created_at")},
            {"item",
             {{"id", rows::toInt(row, "item_id")},
              {"name", rows::text(row, "item_name")},
              {"sku", rows::textOrNull(row, "item_sku")},
              {"unit", rows::text(row, "item_unit")}}},
            {"creator", creatorJson}};
}

void registerStockRoutes(http::ApiRouter& router) {
    registerMovementCalls(router);
    registerReport(router);
}

}  // namespace fleet::api::inventory
