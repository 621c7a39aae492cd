// The stores over HTTP: categories, items, stock in and out, movements and the monthly ledger.
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "server/api/shared/row_reader.h"
#include "tests/server/support/service_fixture.h"

namespace fleet::test::inventory_api {
namespace {

using nlohmann::json;
namespace rows = api::rows;

// Drives the stores' HTTP endpoints against a running service and checks both the answers and the
// rows behind them. Tests sign in, build categories and items through the API, move stock, then
// read it back from the item, its movement history or the monthly report. Amounts are compared as
// the text the service wrote where the exact decimals matter, and as numbers elsewhere. Where the
// API cannot arrange or prove something, such as a movement at a month's edge or the order of
// parallel issues, the test goes to the database directly, where quantities are stored in
// thousandths and money in kobo.
class InventoryApiTest : public ServiceTest {
protected:
    // Every movement the service records falls on 10 March 2026, office time.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-10"}; }

    // The exact text of a member as the service wrote it ("26800.00", "0.001").
    static std::string numberText(const HttpResponse& response, const std::string& member) {
        // The closing quote and colon are part of the key, so "quantity" does not stop at
        // "quantity_before". The first match in the body wins, so a nested object written earlier
        // with the same member would be read instead. It relies on the service writing no space
        // after the colon.
        const std::string key = "\"" + member + "\":";
        const auto at = response.body.find(key);
        if (at == std::string::npos) {
            return "(missing " + member + ")";
        }
        // The text runs to the next comma or closing brace, which suits numbers but would cut a
        // string holding either character. With neither left, the length becomes huge and substr
        // stops at the end of the body.
        const auto start = at + key.size();
        return response.body.substr(start, response.body.find_first_of(",}", start) - start);
    }
    // Returns the new item's id, which the tests pass to itemPath. Fields left out of the body get
    // the service's defaults; an item made without a quantity starts with an empty shelf.
    long long item(const std::string& token, const json& body) {
        return created("/inventory/items", body, token);
    }
    // The tail has to bring its own leading slash: itemPath(7, "/stock-in") gives
    // /inventory/items/7/stock-in, and without a tail the path is the item itself.
    static std::string itemPath(long long id, const std::string& tail = {}) {
        return "/inventory/items/" + std::to_string(id) + tail;
    }
};

// The worked example of the stores, step by step: brake pads at a weighted average cost.
TEST_P(InventoryApiTest, BrakePadsAreAveragedIssuedAtCostAndNeverBelowZero) {
    const std::string token = signInAsOwner();
    const long long brakes = created("/inventory/categories", {{"name", "Brake Parts"}}, token);
    // The opening stock of 4 at 25000 is worth 100000 and is the base of every average below. It
    // also leaves a movement of its own, the fifth one counted at the end.
    const long long pads = item(token, {{"name", "Brake Pads"},
                                        {"category_id", brakes},
                                        {"sku", "BRK-001"},
                                        {"unit", "sets"},
                                        {"unit_cost", 25000},
                                        {"quantity", 4}});
    struct Step {
        const char* call;
        json body;
        int status;
        const char* quantity;  // on hand after the step
        const char* unitCost;  // the item's average after the step
        const char* value;     // the movement's value ("" when refused)
        const char* message;   // the refusal's message on `quantity`
    };
    // The steps build on one another, so their order matters. Receiving 6 at 28000 adds 168000 to
    // the 100000 on the shelf, and 268000 / 10 gives the average 26800. Issuing 3 takes out 3 x
    // 26800 = 80400 and leaves the average alone. The refused 8 leaves 7 on hand, and issuing
    // those is worth 187600. The last receipt is 0.5 x 30000.01 = 15000.005, rounded up to
    // 15000.01.
    const Step steps[] = {
        {"/stock-in",
         {{"quantity", 6}, {"unit_cost", "28000"}, {"vendor", "Bosch"}},
         201,
         "10",
         "26800.00",
         "168000.00",
         ""},
        {"/stock-out",
         {{"quantity", 3}, {"unit_cost", 1}, {"issued_to", "Musa"}},
         201,
         "7",
         "26800.00",
         "80400.00",
         ""},
        {"/stock-out", {{"quantity", 8}}, 422, "7", "26800.00", "", "Only 7 sets in stock"},
        {"/stock-out", {{"quantity", 7}}, 201, "0", "26800.00", "187600.00", ""},
        // An empty shelf takes the received cost as it is.
        {"/stock-in",
         {{"quantity", "0.5"}, {"unit_cost", "30000.01"}},
         201,
         "0.5",
         "30000.01",
         "15000.01",
         ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.call) + " " + step.body.dump());
        const auto response = send("POST", itemPath(pads, step.call), step.body, token);
        // A wrong status ends the test here, because the expected stock of the later steps assumes
        // this one went as planned.
        ASSERT_EQ(response.status, step.status) << response.body;
        if (step.status == 201) {
            EXPECT_EQ(numberText(response, "value"), step.value);
        } else {
            EXPECT_EQ(firstError(response, "quantity"), step.message);
        }
        // The item is read again after refusals too, which shows that a refused issue leaves both
        // quantity and average as they were.
        const auto stored = send("GET", itemPath(pads), nullptr, token);
        EXPECT_EQ(numberText(stored, "quantity"), step.quantity);
        EXPECT_EQ(numberText(stored, "unit_cost"), step.unitCost);
    }

    // Newest first, each with the level before and after it; the opening stock an adjustment.
    const json movements = data(itemPath(pads, "/movements"), token);
    // Four steps succeeded and the opening stock makes five; the refused issue of 8 leaves no
    // movement. The count is asserted before the rows are indexed.
    ASSERT_EQ(movements["total"], 5);
    const json& rows = movements["data"];
    const std::vector<std::tuple<std::string, double, double, double>> expected = {
        {"stock_in", 0.5, 0, 0.5},
        {"stock_out", 7, 7, 0},
        {"stock_out", 3, 10, 7},
        {"stock_in", 6, 4, 10},
        {"adjustment", 4, 0, 4}};
    // The list reads backwards in time, so the quantity_after of one row is the quantity_before of
    // the row above it: 4, 10, 7, 0, 0.5 from the bottom up.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [type, quantity, before, after] = expected[i];
        EXPECT_EQ(rows[i]["type"], type) << i;
        EXPECT_DOUBLE_EQ(rows[i]["quantity"].get<double>(), quantity) << i;
        EXPECT_DOUBLE_EQ(rows[i]["quantity_before"].get<double>(), before) << i;
        EXPECT_DOUBLE_EQ(rows[i]["quantity_after"].get<double>(), after) << i;
        EXPECT_EQ(rows[i]["item"]["name"], "Brake Pads");
        EXPECT_EQ(rows[i]["creator"]["name"].is_string(), true);
    }
    // Index 4 is the oldest movement and index 2 the issue of 3, the step that sent a unit cost of
    // 1.
    EXPECT_EQ(rows[4]["notes"], "Opening stock");
    EXPECT_EQ(rows[2]["issued_to"], "Musa");
    // A sent cost never values an issue.
    EXPECT_DOUBLE_EQ(rows[2]["unit_cost"].get<double>(), 26800.0);
}

// Sends quantities as strings, numbers, null and words to one item, and checks that the accepted
// ones add up without drift. The cases share the shelf: 0.001 in, then 2.499 in, makes exactly
// 2.5, which the next case issues in full, so that the last 0.001 is refused against a stock of 0.
TEST_P(InventoryApiTest, QuantitiesAreKeptToTheThousandth) {
    const std::string token = signInAsOwner();
    const long long oil = item(token, {{"name", "Engine Oil"}, {"unit", "litres"}});
    struct Case {
        const char* call;
        json quantity;
        int status;
        const char* message;
    };
    // "(any)" marks a refusal whose wording is left open; the status is still checked. 0.0005 is
    // refused for being finer than a thousandth, although it is greater than 0.
    const Case cases[] = {
        {"/stock-in", "0.001", 201, ""},
        {"/stock-in", 0.0005, 422, "(any)"},
        {"/stock-in", 0, 422, "Quantity must be greater than 0"},
        {"/stock-in", -1, 422, "Quantity must be greater than 0"},
        {"/stock-in", nullptr, 422, "Quantity is required"},
        {"/stock-in", "two", 422, "(any)"},
        {"/stock-in", "2.499", 201, ""},
        {"/stock-out", "2.5", 201, ""},
        {"/stock-out", "0.001", 422, "Only 0 litres in stock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.quantity.dump());
        const auto response =
            send("POST", itemPath(oil, c.call), {{"quantity", c.quantity}}, token);
        ASSERT_EQ(response.status, c.status) << response.body;
        if (c.status == 422 && std::string(c.message) != "(any)") {
            EXPECT_EQ(firstError(response, "quantity"), c.message);
        }
    }
    // A quantity that had been summed in binary fractions could leave a tiny remainder here. The
    // text must be a plain 0, without decimals.
    const auto stored = send("GET", itemPath(oil), nullptr, token);
    EXPECT_EQ(numberText(stored, "quantity"), "0");
}

// The ledger of a month in office time; the summary adds up the rows it lists, adjustments
// in neither total.
TEST_P(InventoryApiTest, MonthlyReportSumsTheListedMovements) {
    // Builds a March ledger from API calls and directly inserted rows, then asks for it under
    // several filters, whole and in pages. The pads give an adjustment of 4, a receipt of 6 and an
    // issue of 3; the grease has no opening stock and so adds no adjustment.
    const std::string token = signInAsOwner();
    const long long pads = item(token, {{"name", "Brake Pads"},
                                        {"sku", "BRK-001"},
                                        {"unit", "sets"},
                                        {"unit_cost", 25000},
                                        {"quantity", 4}});
    const long long grease = item(token, {{"name", "Wheel Grease"}, {"unit", "kg"}});
    created(itemPath(pads, "/stock-in"),
            {{"quantity", 6}, {"unit_cost", 28000}, {"vendor", "Bosch Service"}}, token);
    created(itemPath(pads, "/stock-out"), {{"quantity", 3}, {"issued_to", "Musa Bello"}}, token);
    // 0.5 kg at 100.01 is 50.005, rounded once to 50.01.
    created(itemPath(grease, "/stock-in"), {{"quantity", "0.5"}, {"unit_cost", "100.01"}}, token);
    // Movements at the edges of March, office time (UTC+1), arranged directly.
    const auto arrange = [&](long long itemId, const std::string& type, long long thousandths,
                             long long valueKobo, const std::string& at) {
        // Writes the row past the service, which would otherwise stamp it with 10 March. Quantity
        // is in thousandths and value in kobo, so 2000 and 200 show up in the report as 2 and
        // 2.00. The item's own stock is not touched, and the levels before and after are simply 0.
        // soci::use binds references, which is fine here because the parameters outlive the
        // statement.
        sql() << "INSERT INTO stock_movements (item_id, type, quantity, quantity_before,"
                 " quantity_after, unit_cost, value, created_at) VALUES (:i, :t, :q, 0, 0, 100,"
                 " :v, :a)",
            soci::use(itemId), soci::use(type), soci::use(thousandths), soci::use(valueKobo),
            soci::use(at);
    };
    // The four rows sit one second either side of each boundary. In UTC, office March starts at
    // 23:00:00 on 28 February, included, and ends at 23:00:00 on 31 March, excluded. The second
    // and third rows therefore belong to March, the first to February and the last to April.
    arrange(grease, "stock_in", 1000, 100, "2026-02-28T22:59:59Z");   // 28 Feb, 23:59 office
    arrange(grease, "stock_in", 2000, 200, "2026-02-28T23:00:00Z");   // 1 Mar, 00:00 office
    arrange(grease, "stock_out", 1000, 100, "2026-03-31T22:59:59Z");  // 31 Mar, 23:59 office
    arrange(grease, "stock_out", 1000, 100, "2026-03-31T23:00:00Z");  // 1 Apr, 00:00 office

    struct Case {
        const char* query;
        std::size_t rows;
        const char* received;
        const char* receivedValue;
        const char* issued;
        const char* issuedValue;
    };
    // All of March has six rows: three for the pads, the grease receipt and two arranged ones.
    // Received is 6 + 0.5 + 2 = 8.5, worth 168000 + 50.01 + 2 = 168052.01; issued is 3 + 1 = 4,
    // worth 80400 + 1 = 80401. The searches match a vendor, a recipient and a SKU whatever their
    // case. Searching brk-001 lists three rows but totals two, since the opening adjustment counts
    // in neither sum.
    const Case cases[] = {
        {"month=3&year=2026", 6, "8.5", "168052.01", "4", "80401.00"},
        {"month=3&year=2026&type=stock_in", 3, "8.5", "168052.01", "0", "0.00"},
        {"month=3&year=2026&type=adjustment", 1, "0", "0.00", "0", "0.00"},
        {"month=3&year=2026&search=bosch", 1, "6", "168000.00", "0", "0.00"},
        {"month=3&year=2026&search=MUSA", 1, "0", "0.00", "3", "80400.00"},
        {"month=3&year=2026&search=brk-001", 3, "6", "168000.00", "3", "80400.00"},
        {"month=2&year=2026", 1, "1", "1.00", "0", "0.00"},
        {"month=4&year=2026", 1, "0", "0.00", "1", "1.00"},
        {"month=5&year=2026", 0, "0", "0.00", "0", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto response =
            send("GET", std::string("/inventory/report?") + c.query, nullptr, token);
        ASSERT_EQ(response.status, 200) << response.body;
        EXPECT_EQ(response.json()["data"]["movements"].size(), c.rows);
        EXPECT_EQ(numberText(response, "total_received"), c.received);
        EXPECT_EQ(numberText(response, "total_received_value"), c.receivedValue);
        EXPECT_EQ(numberText(response, "total_issued"), c.issued);
        EXPECT_EQ(numberText(response, "total_issued_value"), c.issuedValue);
        // Paged, every page carries the month's totals and the pages together are the list.
        const json whole = response.json()["data"];
        json listed = json::array();
        // Four pages of two go past the end of even the longest case, whose six rows fill three
        // pages, so a page beyond the last is covered as well. Such a page must still carry the
        // totals.
        for (int page = 1; page <= 4; ++page) {
            const json part = data(std::string("/inventory/report?") + c.query +
                                       "&per_page=2&page=" + std::to_string(page),
                                   token);
            EXPECT_EQ(part["summary"], whole["summary"]);
            EXPECT_EQ(part["total"], c.rows);
            // Rounds up and keeps at least one page: 6 rows give 3, 3 rows give 2, and both 1 row
            // and 0 rows give 1. The template argument spells out the type because the literal 1
            // and c.rows differ.
            EXPECT_EQ(part["last_page"], std::max<std::size_t>(1, (c.rows + 1) / 2));
            EXPECT_EQ(part["current_page"], page);
            // "from" is null exactly when the page has no rows, which holds for an empty month and
            // for a page past the end.
            EXPECT_EQ(part["from"].is_null(), part["movements"].empty());
            for (const auto& movement : part["movements"]) {
                listed.push_back(movement);
            }
        }
        // Comparing the arrays whole checks order too: a row repeated on two pages, dropped
        // between them or moved would fail.
        EXPECT_EQ(listed, whole["movements"]);
        EXPECT_FALSE(whole.contains("total")) << "a caller without paging gets the month as before";
    }
    // Page 0, month 13 and an unknown type are refused with 422 and not answered with an empty or
    // default report.
    EXPECT_EQ(send("GET", "/inventory/report?month=3&year=2026&page=0", nullptr, token).status,
              422);
    EXPECT_EQ(send("GET", "/inventory/report?month=13&year=2026", nullptr, token).status, 422);
    EXPECT_EQ(send("GET", "/inventory/report?month=3&year=2026&type=gift", nullptr, token).status,
              422);
}

// Runs a table of refused requests against one small store, then follows the item through an edit,
// its last issue and its deletion. The refused cases must change nothing, since the later steps
// rely on the item still holding 2 pieces under its own SKU and category.
TEST_P(InventoryApiTest, RefusalsKeepNamesSkusCategoriesAndStockInOrder) {
    const std::string token = signInAsOwner();
    const long long tyres =
        created("/inventory/categories", {{"name", "Tyres"}, {"description", "All sizes"}}, token);
    const long long closed = created("/inventory/categories", {{"name", "Body Parts"}}, token);
    // A new category starts active, so one toggle makes it inactive. The cases below need it that
    // way to be refused as a category for items.
    ASSERT_EQ(
        send("PATCH", "/inventory/categories/" + std::to_string(closed) + "/toggle", nullptr, token)
            .status,
        200);
    const long long front = item(token, {{"name", "Front Tyre"},
                                         {"category_id", tyres},
                                         {"sku", "TYR-001"},
                                         {"unit", "pieces"},
                                         {"unit_cost", 285000},
                                         {"quantity", 2}});
    struct Case {
        const char* method;
        std::string path;
        json body;
        int status;
        const char* field;  // empty: the answer's message
        const char* message;
    };
    // Name and SKU clashes are tried in lower case ("tyres", "tyr-001") to show that uniqueness
    // ignores case. The cost "1.005" has a third decimal, finer than a kobo. The two 409 answers
    // come from what still depends on the record: the category holds one item, the item holds two
    // pieces.
    const Case cases[] = {
        {"POST", "/inventory/categories", {{"name", ""}}, 422, "name", "Name is required"},
        {"POST",
         "/inventory/categories",
         {{"name", "tyres"}},
         422,
         "name",
         "A category with this name already exists."},
        {"DELETE", "/inventory/categories/" + std::to_string(tyres), nullptr, 409, "",
         "Move or delete its 1 item first"},
        {"POST",
         "/inventory/items",
         {{"name", ""}, {"unit", "pieces"}},
         422,
         "name",
         "Name is required"},
        {"POST",
         "/inventory/items",
         {{"name", "X"}, {"unit", ""}},
         422,
         "unit",
         "Unit is required"},
        {"POST",
         "/inventory/items",
         {{"name", "X"}, {"unit", "pieces"}, {"sku", "tyr-001"}},
         422,
         "sku",
         "This SKU is already used by another item."},
        {"POST",
         "/inventory/items",
         {{"name", "X"}, {"unit", "pieces"}, {"category_id", closed}},
         422,
         "category_id",
         "The selected category is inactive."},
        {"POST",
         "/inventory/items",
         {{"name", "X"}, {"unit", "pieces"}, {"category_id", 9999}},
         422,
         "category_id",
         "The selected category does not exist."},
        {"POST",
         "/inventory/items",
         {{"name", "X"}, {"unit", "pieces"}, {"quantity", -1}},
         422,
         "quantity",
         "Quantity may not be negative"},
        {"POST",
         "/inventory/items",
         {{"name", "X"}, {"unit", "pieces"}, {"unit_cost", "1.005"}},
         422,
         "unit_cost",
         "(any)"},
        {"PUT",
         itemPath(front),
         {{"name", "Front Tyre"}, {"unit", "pieces"}, {"category_id", closed}},
         422,
         "category_id",
         "The selected category is inactive."},
        {"DELETE", itemPath(front), nullptr, 409, "", "Issue the remaining 2 pieces first"},
        {"POST",
         itemPath(9999, "/stock-in"),
         {{"quantity", 1}},
         404,
         "",
         "Inventory item not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.body.dump());
        const auto response = send(c.method, c.path, c.body, token);
        ASSERT_EQ(response.status, c.status) << response.body;
        // Three ways to check a refusal: an "(any)" case needs the field among the errors, a named
        // field needs its exact first error, and an empty field compares the answer's top-level
        // message.
        if (std::string(c.message) == "(any)") {
            EXPECT_TRUE(response.json()["errors"].contains(c.field)) << response.body;
        } else if (*c.field != '\0') {
            EXPECT_EQ(firstError(response, c.field), c.message);
        } else {
            EXPECT_EQ(response.json()["message"], c.message);
        }
    }

    // An edit never moves the stock, whatever it sends.
    ASSERT_EQ(send("PUT", itemPath(front),
                   {{"name", "Front Tyre 295/80"},
                    {"unit", "pieces"},
                    {"category_id", tyres},
                    {"sku", "TYR-001"},
                    {"unit_cost", 290000},
                    {"quantity", 50}},
                   token)
                  .status,
              200);
    // The edit sent a quantity of 50, yet the shelf must still read 2; stock changes through
    // movements alone.
    const json edited = data(itemPath(front), token);
    EXPECT_DOUBLE_EQ(edited["quantity"].get<double>(), 2.0);
    EXPECT_EQ(edited["category"]["name"], "Tyres");
    // Tyres is second in the list although it was created first, ahead of Body Parts. The inactive
    // category is listed as well, otherwise this index would not exist.
    EXPECT_EQ(data("/inventory/categories", token)[1]["items_count"], 1);

    // Once the shelf is empty the item goes, its history stays in the ledger.
    created(itemPath(front, "/stock-out"), {{"quantity", 2}}, token);
    // Deletion works now that the 2 pieces are issued. Afterwards the item answers 404 to reads
    // and to new stock, while the report keeps its two movements, the opening adjustment and the
    // issue.
    EXPECT_EQ(send("DELETE", itemPath(front), nullptr, token).status, 200);
    EXPECT_EQ(send("GET", itemPath(front), nullptr, token).status, 404);
    EXPECT_EQ(send("POST", itemPath(front, "/stock-in"), {{"quantity", 1}}, token).status, 404);
    EXPECT_EQ(data("/inventory/report?month=3&year=2026", token)["movements"].size(), 2u);
    // The same request was refused with 409 earlier. A deleted item no longer counts towards its
    // category, so nothing holds the category back now.
    EXPECT_EQ(
        send("DELETE", "/inventory/categories/" + std::to_string(tyres), nullptr, token).status,
        200);
    // The SKU of a deleted item is free again.
    item(token, {{"name", "Front Tyre"}, {"unit", "pieces"}, {"sku", "TYR-001"}});
}

TEST_P(InventoryApiTest, ItemsPageSearchAndFilter) {
    const std::string token = signInAsOwner();
    const long long filters = created("/inventory/categories", {{"name", "Filters"}}, token);
    for (int i = 1; i <= 17; ++i) {
        // Names are padded to two digits so that name order equals number order, which the
        // expected first rows rely on. SKUs are not padded, which the search case uses. Odd
        // numbers go into the category, 9 of the 17. Both arms of the conditional are wrapped in
        // json because they need a common type.
        item(token, {{"name", "Filter " + std::string(i < 10 ? "0" : "") + std::to_string(i)},
                     {"unit", "pieces"},
                     {"category_id", i % 2 ? json(filters) : json(nullptr)},
                     {"sku", "FLT-" + std::to_string(i)}});
    }
    const long long last = item(token, {{"name", "Zinc Paste"}, {"unit", "tins"}});
    // Switched off so that the store has exactly one inactive item, the one the is_active cases
    // look for.
    ASSERT_EQ(send("PATCH", itemPath(last, "/toggle"), nullptr, token).status, 200);
    struct Case {
        const char* query;
        int total;
        int rows;
        const char* first;
    };
    // The default page holds 15 rows, so 18 items leave 3 for page two, starting at Filter 16.
    // Searching flt-1 finds FLT-1 and FLT-10 to FLT-17, which makes 9. The zinc search is empty
    // because the only match is inactive.
    const Case cases[] = {
        {"", 18, 15, "Filter 01"},
        {"?page=2", 18, 3, "Filter 16"},
        {"?per_page=25", 18, 18, "Filter 01"},
        {"?search=flt-1", 9, 9, "Filter 01"},
        {"?category_id=FILTERS", 0, 0, ""},
        {"?is_active=false", 1, 1, "Zinc Paste"},
        {"?is_active=true&search=zinc", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::string query = c.query;
        const auto response = send("GET", "/inventory/items" + query, nullptr, token);
        // A category filter that is not a number is refused and not ignored; its zero counts in
        // the table are not compared.
        if (query == "?category_id=FILTERS") {
            EXPECT_EQ(response.status, 422);
            continue;
        }
        ASSERT_EQ(response.status, 200) << response.body;
        const json page = response.json()["data"];
        EXPECT_EQ(page["total"], c.total);
        EXPECT_EQ(page["data"].size(), static_cast<std::size_t>(c.rows));
        if (c.rows > 0) {
            EXPECT_EQ(page["data"][0]["name"], c.first);
        }
    }
    const json inCategory =
        data("/inventory/items?per_page=100&category_id=" + std::to_string(filters), token);
    EXPECT_EQ(inCategory["total"], 9);
    EXPECT_EQ(inCategory["data"][0]["category"]["name"], "Filters");
    EXPECT_EQ(data("/inventory/categories", token)[0]["items_count"], 9);
}

// The stock value card counts the whole filtered store: every page of it gives the same figure.
TEST_P(InventoryApiTest, StockValueCountsEveryItemTheFiltersKeepNotThePage) {
    // The total is the sum of i x (100i + 0.25) over the items kept by the filter. For 1 to 17 the
    // squares sum to 1785 and the numbers to 153, giving 178500 + 38.25 = 178538.25. For the odd
    // ones the sums are 969 and 81, giving 96900 + 20.25 = 96920.25. Part 17 alone is 17 x 1700.25
    // = 28904.25.
    const std::string token = signInAsOwner();
    const long long odd = created("/inventory/categories", {{"name", "Odd Shelf"}}, token);
    // Item i: i units at 100·i + 0.25 naira.
    for (int i = 1; i <= 17; ++i) {
        // The cost is sent as text, such as "100.25" for the first item, so no floating-point
        // value is involved in building it.
        item(token, {{"name", "Part " + std::string(i < 10 ? "0" : "") + std::to_string(i)},
                     {"unit", "pieces"},
                     {"category_id", i % 2 ? json(odd) : json(nullptr)},
                     {"unit_cost", std::to_string(100 * i) + ".25"},
                     {"quantity", i}});
    }
    // Starts with an ampersand, so it can only be appended to a query that already has a
    // parameter.
    const std::string shelf = "&category_id=" + std::to_string(odd);
    const struct {
        std::string query;
        const char* value;
    } cases[] = {
        {"?page=1", "178538.25"},
        {"?page=2", "178538.25"},
        {"?page=1&per_page=5", "178538.25"},
        {"?page=1" + shelf, "96920.25"},
        {"?page=2&per_page=3" + shelf, "96920.25"},
        {"?search=part%2017", "28904.25"},
        {"?search=nothing", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto response = send("GET", "/inventory/items" + c.query, nullptr, token);
        ASSERT_EQ(response.status, 200) << response.body;
        EXPECT_EQ(numberText(response, "total_stock_value"), c.value);
    }
}

TEST_P(InventoryApiTest, AdminsMoveStockButOnlyASuperadminDeletes) {
    const std::string owner = signInAsOwner();
    addUser("Stores", "stores@brenmoor.test", "password-123", "admin", "admin_maintanance");
    const std::string admin = signIn("stores@brenmoor.test", "password-123");
    const long long category = created("/inventory/categories", {{"name", "Spare"}}, admin);
    const long long bolts = item(admin, {{"name", "Bolts"}, {"unit", "pieces"}, {"quantity", 5}});
    created(itemPath(bolts, "/stock-in"), {{"quantity", 1}}, admin);
    // Issues all of 5 + 1 = 6 bolts. With the shelf empty, the 403 below can only come from the
    // role and not from remaining stock, and the owner's deletion of the same item can then
    // succeed. The category holds no items for the same reason.
    created(itemPath(bolts, "/stock-out"), {{"quantity", 6}}, admin);
    EXPECT_EQ(send("PATCH", itemPath(bolts, "/toggle"), nullptr, admin).status, 200);
    EXPECT_EQ(send("DELETE", itemPath(bolts), nullptr, admin).status, 403);
    EXPECT_EQ(
        send("DELETE", "/inventory/categories/" + std::to_string(category), nullptr, admin).status,
        403);
    EXPECT_EQ(send("DELETE", itemPath(bolts), nullptr, owner).status, 200);
    EXPECT_EQ(send("GET", "/inventory/items", nullptr, "not-a-token").status, 401);
}

// Twenty storekeepers issue the last ten units at once: each unit goes out exactly once.
TEST_P(InventoryApiTest, ParallelStockOutsNeverTakeTheLastUnitTwice) {
    constexpr int kWriters = 20;
    const std::string token = signInAsOwner();
    const long long pads = item(
        token, {{"name", "Brake Pads"}, {"unit", "sets"}, {"unit_cost", 25000}, {"quantity", 10}});
    std::map<int, int> statuses;
    std::mutex guard;
    // A starting gate: each thread counts itself in and then yields until all twenty are there, so
    // the requests go out as close together as possible and not in the order the threads were
    // created.
    std::atomic<int> ready{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&] {
            ++ready;
            while (ready.load() < kWriters) {
                std::this_thread::yield();
            }
            // An exception leaving a thread's function would end the whole test program, so it is
            // caught and the writer is counted under -1. That leaves the counts of 201 and 422
            // short, and the test fails in the ordinary way.
            int status = -1;
            try {
                status =
                    send("POST", itemPath(pads, "/stock-out"), {{"quantity", 1}}, token).status;
            } catch (const std::exception&) {
            }
            // The map is shared by all writers and operator[] may insert, so every update happens
            // under the lock.
            std::lock_guard lock(guard);
            ++statuses[status];
        });
    }
    // The threads hold references to the locals above, so they must be joined before the test
    // returns. Joining also makes it correct to read the map afterwards without the lock.
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(statuses[201], 10);
    EXPECT_EQ(statuses[422], 10);
    EXPECT_EQ(data(itemPath(pads), token)["quantity"], 0);
    // The starting value of lowest differs from the expected 0, so a query that left it unset
    // would not pass. A minimum of 0 means the last unit did go out and no issue took the stock
    // below zero.
    long long issues = 0;
    long long lowest = -1;
    sql() << "SELECT COUNT(*), MIN(quantity_after) FROM stock_movements WHERE item_id = :i"
             " AND type = 'stock_out'",
        soci::use(pads), soci::into(issues), soci::into(lowest);
    EXPECT_EQ(issues, 10);
    EXPECT_EQ(lowest, 0);
    // Each issue starts where the one before it ended.
    long long chained = 0;
    // Ten issues of one unit must start from ten different levels, 10 down to 1. Two writers that
    // had read the same level would share a quantity_before and bring the distinct count below 10.
    sql() << "SELECT COUNT(DISTINCT quantity_before) FROM stock_movements WHERE item_id = :i"
             " AND type = 'stock_out'",
        soci::use(pads), soci::into(chained);
    EXPECT_EQ(chained, 10);
}

// The items page and the month's report are kept between changes: after every kind of change
// to what they show, each answers exactly what the rows now say.
TEST_P(InventoryApiTest, KeptPageAndReportFollowEveryChange) {
    // Compares three API answers with the same facts read by SQL, once at the start and again
    // after each change. The lambdas reduce both sides to plain arrays in the same column order
    // and units, so equality covers content and row order together. The changes are cumulative and
    // run in the order listed.
    const std::string token = signInAsOwner();
    const long long tyres = created("/inventory/categories", {{"name", "Tyres"}}, token);
    const long long front = item(token, {{"name", "Front Tyre"},
                                         {"category_id", tyres},
                                         {"unit", "pieces"},
                                         {"unit_cost", 285000},
                                         {"quantity", 4}});
    const long long oil = item(token, {{"name", "Engine Oil"}, {"unit", "litres"}});
    long long owner = 0;
    // soci::use keeps a reference to its argument, so the address is held in a named string that
    // lives until the statement has run.
    const std::string ownerEmail = kAdminEmail;
    sql() << "SELECT id FROM users WHERE email = :e", soci::use(ownerEmail), soci::into(owner);

    // What the rows say, read straight from the database.
    const auto storedItems = [&] {
        // This local hides the namespace alias of the same name for ordinary use, but lookup
        // before :: ignores variables, so rows::text and its siblings still reach the alias.
        json rows = json::array();
        // The order by lower-cased name, then id, is the order the items page has to match.
        // Deleted items are left out, and the left join keeps items without a category.
        soci::rowset<soci::row> found =
            (sql().prepare << "SELECT i.id, i.name, i.quantity, i.is_active,"
                              " c.id AS category_id, c.name AS category_name,"
                              " c.is_active AS category_active"
                              " FROM inventory_items i LEFT JOIN inventory_categories c"
                              " ON c.id = i.category_id WHERE i.deleted_at IS NULL"
                              " ORDER BY LOWER(i.name), i.id");
        for (const auto& row : found) {
            // Without a category the joined columns are null, so the active flag is read only when
            // there is a name; otherwise null stands in its place, as on the API side.
            const bool categorised = !rows::textOrNull(row, "category_name").is_null();
            rows.push_back(
                {rows::toInt(row, "id"), rows::text(row, "name"), rows::toInt(row, "quantity"),
                 rows::flag(row, "is_active"), rows::textOrNull(row, "category_name"),
                 categorised ? json(rows::flag(row, "category_active")) : json(nullptr)});
        }
        return rows;
    };
    const auto storedMovements = [&] {
        json rows = json::array();
        // The bounds are March in office time, one hour ahead of UTC. Deleted items are not
        // filtered out, because their movements stay in the report, and the left join keeps
        // movements that have no creator.
        soci::rowset<soci::row> found =
            (sql().prepare << "SELECT m.id, i.name, m.quantity_after, u.name AS creator"
                              " FROM stock_movements m JOIN inventory_items i ON i.id = m.item_id"
                              " LEFT JOIN users u ON u.id = m.created_by"
                              " WHERE m.created_at >= '2026-02-28T23:00:00Z'"
                              " AND m.created_at < '2026-03-31T23:00:00Z'"
                              " ORDER BY m.created_at DESC, m.id DESC");
        for (const auto& row : found) {
            rows.push_back({rows::toInt(row, "id"), rows::text(row, "name"),
                            rows::toInt(row, "quantity_after"), rows::textOrNull(row, "creator")});
        }
        return rows;
    };
    // Turns an API quantity into the stored unit, 2.5 into 2500. Rounding matters because a
    // decimal fraction held as a double can land just below the whole number, and plain truncation
    // would lose one.
    const auto thousandths = [](const json& number) {
        return std::llround(number.get<double>() * 1000);
    };
    const auto answeredItems = [&] {
        json rows = json::array();
        // A page size of 100 holds every item this test makes, so one request gives the full list.
        const json page = data("/inventory/items?per_page=100", token);
        for (const auto& i : page["data"]) {
            const bool categorised = !i["category"].is_null();
            rows.push_back({i["id"], i["name"], thousandths(i["quantity"]), i["is_active"],
                            categorised ? i["category"]["name"] : json(nullptr),
                            categorised ? i["category"]["is_active"] : json(nullptr)});
        }
        return rows;
    };
    const auto answeredMovements = [&] {
        json rows = json::array();
        const json report = data("/inventory/report?month=3&year=2026", token);
        for (const auto& m : report["movements"]) {
            rows.push_back({m["id"], m["item"]["name"], thousandths(m["quantity_after"]),
                            m["creator"].is_null() ? json(nullptr) : m["creator"]["name"]});
        }
        return rows;
    };

    // The month's count and totals summed from the rows, against what a page of the report
    // carries (summed by the database and kept apart from the pages).
    const auto storedTotals = [&] {
        long long count = 0;
        // Slots 0 and 1 take the quantity and value received, slots 2 and 3 those issued. An
        // adjustment gets -1: it adds to the count but to no total.
        long long totals[4] = {0, 0, 0, 0};
        soci::rowset<soci::row> found =
            (sql().prepare << "SELECT type, quantity, value FROM stock_movements"
                              " WHERE created_at >= '2026-02-28T23:00:00Z'"
                              " AND created_at < '2026-03-31T23:00:00Z'");
        for (const auto& row : found) {
            ++count;
            const std::string type = rows::text(row, "type");
            const int at = type == "stock_in" ? 0 : type == "stock_out" ? 2 : -1;
            if (at >= 0) {
                totals[at] += rows::toInt(row, "quantity");
                totals[at + 1] += rows::toInt(row, "value");
            }
        }
        return json{count, totals[0], totals[1], totals[2], totals[3]};
    };
    const auto answeredTotals = [&] {
        // Asks for a small page on purpose: the total and the summary must describe the whole
        // month even though only two movements are listed.
        const json page = data("/inventory/report?month=3&year=2026&page=1&per_page=2", token);
        const json& s = page["summary"];
        const auto kobo = [](const json& n) { return std::llround(n.get<double>() * 100); };
        return json{page["total"], thousandths(s["total_received"]),
                    kobo(s["total_received_value"]), thousandths(s["total_issued"]),
                    kobo(s["total_issued_value"])};
    };

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The callbacks capture the surrounding locals by reference and are called while these are
    // still in scope. Between them they touch what the two answers draw on: movements, items,
    // categories and the name of the user who recorded a movement.
    const Change changes[] = {
        {"stock in",
         [&] {
             // The quotes, line break, backslash and accented letters need correct JSON escaping
             // and encoding. They come back in the final comparison of report lines with the
             // item's history. The shelf goes from 4 to 6.5.
             created(itemPath(front, "/stock-in"),
                     {{"quantity", "2.5"},
                      {"vendor", "Bosch \"Ikeja\" — Adéyẹmí"},
                      {"receipt_number", "R-0416"},
                      {"notes", "Two lines\nof notes\\"}},
                     token);
         }},
        {"stock out",
         [&] {
             created(itemPath(front, "/stock-out"), {{"quantity", 1}}, token);
         }},
        {"a refused stock out changes nothing",
         [&] {
             // The oil has no stock, so the issue must fail, and the comparisons after it show
             // that neither answer moved.
             EXPECT_EQ(send("POST", itemPath(oil, "/stock-out"), {{"quantity", 1}}, token).status,
                       422);
         }},
        {"item renamed",
         [&] {
             EXPECT_EQ(
                 send("PUT", itemPath(front),
                      {{"name", "Steer Tyre"}, {"category_id", tyres}, {"unit", "pieces"}}, token)
                     .status,
                 200);
         }},
        {"item switched off",
         [&] { EXPECT_EQ(send("PATCH", itemPath(oil, "/toggle"), nullptr, token).status, 200); }},
        {"category renamed",
         [&] {
             EXPECT_EQ(send("PUT", "/inventory/categories/" + std::to_string(tyres),
                            {{"name", "Tyres and Tubes"}}, token)
                           .status,
                       200);
         }},
        {"category switched off",
         [&] {
             EXPECT_EQ(send("PATCH", "/inventory/categories/" + std::to_string(tyres) + "/toggle",
                            nullptr, token)
                           .status,
                       200);
         }},
        {"new item with opening stock",
         [&] {
             // One call changes both answers: a new item on the page and an opening adjustment in
             // the report.
             item(token, {{"name", "Air Filter"}, {"unit", "pieces"}, {"quantity", 3}});
         }},
        {"movement written by a loader",
         [&] {
             // The row has no created_by, so its creator must come out as null. It is dated 2
             // March and so sorts below the movements of 10 March. The item's own quantity is
             // untouched, which keeps the oil at zero and lets the last change delete it.
             sql() << "INSERT INTO stock_movements (item_id, type, quantity, quantity_before,"
                      " quantity_after, unit_cost, value, created_at) VALUES (:i, 'stock_in',"
                      " 1000, 0, 1000, 100, 100, '2026-03-02T09:00:00Z')",
                 soci::use(oil);
             // Changes made by direct SQL are followed by this call before the answers are
             // compared; those made through the API are not, and have to show up by themselves.
             afterOutsideWrite();
         }},
        {"recorder renamed",
         [&] {
             // No movement row is edited here, yet the creator's name in the report must change,
             // because it belongs to the user record.
             sql() << "UPDATE users SET name = 'Chief Storekeeper' WHERE id = :id",
                 soci::use(owner);
             afterOutsideWrite();
         }},
        {"item deleted",
         [&] { EXPECT_EQ(send("DELETE", itemPath(oil), nullptr, token).status, 200); }},
    };
    // Checks the starting point and also makes the service answer each request once, so that an
    // answer kept from before a change would be caught in the loop.
    ASSERT_EQ(answeredItems(), storedItems());
    ASSERT_EQ(answeredMovements(), storedMovements());
    ASSERT_EQ(answeredTotals(), storedTotals());
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_EQ(answeredItems(), storedItems());
        EXPECT_EQ(answeredMovements(), storedMovements());
        EXPECT_EQ(answeredTotals(), storedTotals());
    }
    // The report writes its movements itself: each is what the item's history answers for it.
    const json report = data("/inventory/report?month=3&year=2026", token);
    const json history = data(itemPath(front, "/movements"), token);
    // The three are the opening 4, the receipt of 2.5 and the issue of 1. Later changes touched
    // the item's name and category, not its movements.
    ASSERT_EQ(history["data"].size(), 3u);
    for (const auto& movement : history["data"]) {
        bool listed = false;
        for (const auto& line : report["movements"]) {
            if (line["id"] == movement["id"]) {
                // The whole objects must match, which covers the escaped text and the new item and
                // creator names as well as the numbers.
                EXPECT_EQ(line, movement);
                listed = true;
            }
        }
        EXPECT_TRUE(listed) << movement.dump();
    }
    // A stock call answers its movement from what it wrote: as the item's history reads it.
    for (const char* call : {"/stock-in", "/stock-out"}) {
        SCOPED_TRACE(call);
        // Both calls send the same body, so the shelf goes from 5.5 to 6 and back. The item's
        // category is switched off by now, which does not stop stock from moving.
        const auto answer = send("POST", itemPath(front, call),
                                 {{"quantity", "0.5"},
                                  {"unit_cost", 300000},
                                  {"vehicle_number", "KJA-123"},
                                  {"reference", "REQ-7"}},
                                 token);
        ASSERT_EQ(answer.status, 201) << answer.body;
        // History is newest first, so index 0 is the movement just made. The two must agree in
        // every member, including the cost of the issue, for which 300000 was sent.
        EXPECT_EQ(answer.json()["data"], data(itemPath(front, "/movements"), token)["data"][0]);
    }
}

// Each test above runs once for every engine that engines() returns, with engineName supplying the
// suffix in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, InventoryApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::inventory_api
