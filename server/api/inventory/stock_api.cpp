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
constexpr std::int64_t kReportPerPage = 50;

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

Json textOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json moneyOrNull(const std::optional<Money>& amount) {
    return amount ? moneyJson(amount->kobo()) : Json(nullptr);
}

// The movement as movementJson() answers it once read back, built from what was just written
// and the recorder signed in: a stock call answers without a further read.
Json writtenJson(const WrittenMovement& m, const domain::User& recorder) {
    const Particulars& p = m.particulars;
    return {{"id", m.id},
            {"item_id", m.itemId},
            {"type", m.type},
            {"quantity", decimalJson(m.quantity.thousandths())},
            {"quantity_before", decimalJson(m.before.thousandths())},
            {"quantity_after", decimalJson(m.after.thousandths())},
            {"unit_cost", moneyOrNull(m.unitCost)},
            {"value", moneyOrNull(m.value)},
            {"vendor", textOrNull(p.vendor)},
            {"receipt_number", textOrNull(p.receiptNumber)},
            {"vehicle_number", textOrNull(p.vehicleNumber)},
            {"received_by", textOrNull(p.receivedBy)},
            {"issued_to", textOrNull(p.issuedTo)},
            {"reference", textOrNull(p.reference)},
            {"notes", textOrNull(p.notes)},
            {"created_at", m.recorded.at},
            {"item",
             {{"id", m.itemId},
              {"name", m.itemName},
              {"sku", textOrNull(m.itemSku)},
              {"unit", m.itemUnit}}},
            {"creator", {{"id", recorder.id}, {"name", recorder.name}}}};
}

void registerMovementCalls(http::ApiRouter& router) {
    router.post(
        "/inventory/items/:id/stock-in", domain::Right::Everyday, [](http::RequestContext& ctx) {
            const std::int64_t item = ctx.idParam();
            const MovementRequest request = readMovement(ctx);
            auto& sql = ctx.db();
            WrittenMovement movement;
            inTransaction(sql, [&] {
                movement = receiveStock(sql, item, request.quantity, request.unitCost,
                                        request.particulars, {ctx.user().id, ctx.nowText()});
            });
            return http::Reply::created(writtenJson(movement, ctx.user()),
                                        "Stock added successfully");
        });
    // A sent unit_cost is kept with the particulars' shape but never values an issue: stock
    // goes out at the average cost it came in at.
    router.post("/inventory/items/:id/stock-out", domain::Right::Everyday,
                [](http::RequestContext& ctx) {
                    const std::int64_t item = ctx.idParam();
                    const MovementRequest request = readMovement(ctx);
                    auto& sql = ctx.db();
                    WrittenMovement movement;
                    inTransaction(sql, [&] {
                        movement = issueStock(sql, item, request.quantity, request.particulars,
                                              {ctx.user().id, ctx.nowText()});
                    });
                    return http::Reply::created(writtenJson(movement, ctx.user()),
                                                "Stock removed successfully");
                });
    router.get(
        "/inventory/items/:id/movements", domain::Right::Read, [](http::RequestContext& ctx) {
            auto& sql = ctx.db();
            const std::int64_t item = ctx.idParam();
            items()->load(sql, item);
            const auto page = readPage(ctx, kMovementsPerPage);
            SqlQuery count("SELECT COUNT(*) FROM stock_movements WHERE item_id = :id");
            count.bind(":id", item);
            SqlQuery query(movementSelect() +
                           " AND m.item_id = :id"
                           " ORDER BY m.created_at DESC, m.id DESC LIMIT :limit"
                           " OFFSET :offset");
            query.bind(item).bind(page.perPage).bind(page.offset());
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

// The month's movements as the storekeeper filters them: office-time bounds, then `type` and
// `search`. Appended to a statement over movements `m` (joined to their items `i` when a search
// is given) that already has its WHERE clause, so the list and its totals select the same rows.
struct ReportFilter {
    int year = 0;
    int month = 0;
    std::optional<std::string> type;
    std::optional<std::string> search;

    void appendTo(SqlQuery& query) const {
        query.append(" AND m.created_at >= :from AND m.created_at < :to")
            .bind(officeMonthStart(year, month))
            .bind(month == 12 ? officeMonthStart(year + 1, 1) : officeMonthStart(year, month + 1));
        if (type) {
            query.append(" AND m.type = :type").bind(*type);
        }
        if (search) {
            static const char* const kColumns[] = {
                "i.name",      "i.sku",         "m.vendor",   "m.receipt_number",
                "m.reference", "m.received_by", "m.issued_to"};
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
    }

    // What tells two reports' rows apart, for keeping their totals.
    std::string key() const {
        std::string key = std::to_string(year) + "-" + std::to_string(month) + "|";
        key += type.value_or("-");
        key += search ? "|" + std::to_string(search->size()) + ":" + *search : "|-";
        return key;
    }
};

struct ReportTotals {
    std::int64_t movements = 0;
    std::int64_t received = 0;
    std::int64_t receivedValue = 0;
    std::int64_t issued = 0;
    std::int64_t issuedValue = 0;
};

// The totals over every movement the filter selects, summed by the database in one pass. Without
// a search the month's index holds every column read, so the month is summed from that index
// alone.
ReportTotals monthTotals(soci::session& sql, const ReportFilter& filter) {
    const auto sum = [](const char* type, const char* column) {
        return std::string("CAST(COALESCE(SUM(CASE WHEN m.type = '") + type + "' THEN m." + column +
               " END), 0) AS BIGINT)";
    };
    SqlQuery query("SELECT COUNT(*), " + sum("stock_in", "quantity") + ", " +
                   sum("stock_in", "value") + ", " + sum("stock_out", "quantity") + ", " +
                   sum("stock_out", "value") + " FROM stock_movements m" +
                   (filter.search ? " JOIN inventory_items i ON i.id = m.item_id" : "") +
                   " WHERE 1 = 1");
    filter.appendTo(query);
    ReportTotals totals;
    query.each(sql, [&](const soci::row& row) {
        totals = {rows::optInt(row, 0).value_or(0), rows::optInt(row, 1).value_or(0),
                  rows::optInt(row, 2).value_or(0), rows::optInt(row, 3).value_or(0),
                  rows::optInt(row, 4).value_or(0)};
    });
    return totals;
}

// Totals are asked for again with every page of the same month and filters: they are kept apart
// from the pages, for as long as the inventory register stands.
ReportTotals keptTotals(soci::session& sql, const ReportFilter& filter, std::int64_t version) {
    const std::string key = "report-totals|" + filter.key();
    if (auto kept = keptAnswers().find(key, version)) {
        const Json figures = Json::parse(*kept);
        return {figures[0].get<std::int64_t>(), figures[1].get<std::int64_t>(),
                figures[2].get<std::int64_t>(), figures[3].get<std::int64_t>(),
                figures[4].get<std::int64_t>()};
    }
    const ReportTotals totals = monthTotals(sql, filter);
    if (version != 0) {
        keptAnswers().store(key, version,
                            std::make_shared<const std::string>(writeJson(Json::array(
                                {totals.movements, totals.received, totals.receivedValue,
                                 totals.issued, totals.issuedValue}))));
    }
    return totals;
}

// The paging members every paged list answers, for a page written as text.
Json pagingMembers(std::size_t rowsOnPage, std::int64_t total, const http::PageRequest& page) {
    Json members = http::pageObject(Json::array(), total, page);
    members.erase("data");
    if (rowsOnPage > 0) {
        members["from"] = page.offset() + 1;
        members["to"] = page.offset() + static_cast<std::int64_t>(rowsOnPage);
    }
    return members;
}

// Adds a listed movement of the month to the totals, as the database's sum would.
void addToTotals(ReportTotals& totals, const soci::row& row) {
    const std::string type = row.get<std::string>(2);
    const std::int64_t quantity = rows::optInt(row, 3).value_or(0);
    const std::int64_t value = rows::optInt(row, 7).value_or(0);
    ++totals.movements;
    if (type == "stock_in") {
        totals.received += quantity;
        totals.receivedValue += value;
    } else if (type == "stock_out") {
        totals.issued += quantity;
        totals.issuedValue += value;
    }
}

// The month's ledger as the storekeeper filters it, written out in the envelope. The summary is
// over every movement the filters select: a page carries the month's totals (summed by the
// database and read from the month's index, newest first, stopping at its last row), and the
// whole month adds up exactly the rows it lists, so printed totals match the lines above them.
std::string monthReport(soci::session& sql, const ReportFilter& filter,
                        const std::optional<http::PageRequest>& page, std::int64_t version) {
    ReportTotals totals;
    MovementText movements;
    std::size_t listed = 0;
    if (page) {
        totals = keptTotals(sql, filter, version);
        // The page's movements are found in the month's index first and only they are read
        // with their item and recorder: a late page skips index entries, not joined rows.
        SqlQuery query(movementSelect() + " AND m.id IN (SELECT m.id FROM stock_movements m" +
                       (filter.search ? " JOIN inventory_items i ON i.id = m.item_id" : "") +
                       " WHERE 1 = 1");
        filter.appendTo(query);
        query.append(" ORDER BY m.created_at DESC, m.id DESC LIMIT :limit OFFSET :offset)")
            .bind(page->perPage)
            .bind(page->offset());
        query.append(" ORDER BY m.created_at DESC, m.id DESC");
        if (page->offset() < totals.movements) {
            query.each(sql, [&](const soci::row& row) {
                movements.append(row);
                ++listed;
            });
        }
    } else {
        SqlQuery query(movementSelect());
        filter.appendTo(query);
        query.append(" ORDER BY m.created_at DESC, m.id DESC");
        query.each(sql, [&](const soci::row& row) {
            addToTotals(totals, row);
            movements.append(row);
        });
    }
    Json head = {{"month", filter.month},
                 {"year", filter.year},
                 {"summary",
                  {{"total_received", decimalJson(totals.received)},
                   {"total_received_value", moneyJson(totals.receivedValue)},
                   {"total_issued", decimalJson(totals.issued)},
                   {"total_issued_value", moneyJson(totals.issuedValue)}}}};
    if (page) {
        head.update(pagingMembers(listed, totals.movements, *page));
    }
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
http::Reply keptReport(http::RequestContext& ctx, const ReportFilter& filter,
                       const std::optional<http::PageRequest>& page) {
    auto& sql = ctx.db();
    // Read before building, so an answer is never filed under a newer version than its rows.
    const std::int64_t version = registerVersion(sql, "inventory");
    const std::string key = "report|" + ctx.today().to_string() + "|" + ctx.queryKey();
    if (auto kept = keptAnswers().find(key, version)) {
        return http::Reply::fromWritten(std::move(kept));
    }
    auto written = std::make_shared<const std::string>(monthReport(sql, filter, page, version));
    if (version != 0) {
        keptAnswers().store(key, version, written);
    }
    return http::Reply::fromWritten(std::move(written));
}

void registerReport(http::ApiRouter& router) {
    // A month holds tens of thousands of movements in a busy store. A caller that sends `page` or
    // `per_page` gets that page of them; one that sends neither gets the whole month, as before.
    router.get("/inventory/report", domain::Right::Read, [](http::RequestContext& ctx) {
        const Date today = ctx.today();
        ReportFilter filter;
        filter.month = static_cast<int>(
            queryNumber(ctx, "month", today.month(), 1, 12, "The month must be from 1 to 12."));
        filter.year = static_cast<int>(queryNumber(ctx, "year", today.year(), 1900, 2100,
                                                   "The year must be from 1900 to 2100."));
        filter.type = ctx.query("type");
        if (filter.type && *filter.type != "stock_in" && *filter.type != "stock_out" &&
            *filter.type != "adjustment") {
            throw domain::InvalidInput("type",
                                       "The type must be stock_in, stock_out or adjustment.");
        }
        filter.search = ctx.query("search");
        std::optional<http::PageRequest> page;
        if (ctx.query("page") || ctx.query("per_page")) {
            page = readPage(ctx, kReportPerPage);
        }
        return keptReport(ctx, filter, page);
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
