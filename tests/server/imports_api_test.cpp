// Spreadsheet imports over HTTP: headings matched by name, unknown and export-only columns,
// each row judged by the kind's own create rules, duplicates within the file and against the
// register, names of trucks and drivers that do not exist, and all rows or none written.
#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::imports_api {
namespace {

using nlohmann::json;

// Tests start signed in as the owner, with one brand, Hino, in the register for sheets to name.
// Requests take their caller from token_ when they are sent, so a test changes caller by assigning
// that member.
class ImportsApiTest : public ServiceTest {
protected:
    // Pinning the server's day keeps date limits still: a test below expects 2027 as the highest
    // year, one past this date's, and would drift with the real calendar.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-16"}; }

    // Paths come without the /api/v1 prefix. A null body goes out as an empty string, not as the
    // text "null" that dump would give; the GET below relies on this by passing nullptr.
    HttpResponse send(const std::string& method, const std::string& path, const json& body) {
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token_}});
    }
    long long created(const std::string& path, const json& body) {
        auto response = send("POST", path, body);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a refusal
        // the next line still runs, and get throws when the body holds no id.
        EXPECT_EQ(response.status, 201) << path << ": " << response.body;
        return response.json()["data"]["id"].get<long long>();
    }
    json preview(const std::string& kind, const json& sheet) {
        // The kind may bring its own query: "staff?role=driver" must become
        // "staff?role=driver&dry_run=true", while plain "trucks" needs the "?".
        const char* join = kind.find('?') == std::string::npos ? "?" : "&";
        auto response = send("POST", "/imports/" + kind + join + "dry_run=true", sheet);
        EXPECT_EQ(response.status, 200) << response.body;
        return response.json()["data"];
    }
    long long count(const std::string& table) {
        long long n = 0;
        // Asks the database and not the API, so rows written by a preview would show up.
        // Soft-deleted rows are left out, so the table must have a deleted_at column.
        sql() << "SELECT COUNT(*) FROM " + table + " WHERE deleted_at IS NULL", soci::into(n);
        return n;
    }
    // The problems of one spreadsheet row as "Column: message".
    static std::vector<std::string> problemsOf(const json& report, int line) {
        std::vector<std::string> out;
        for (const auto& row : report["rows"]) {
            // Rows carry their spreadsheet numbers: the headings are row 1, so rows[0] of a sheet
            // is row 2 and rows[2] is row 4. A row the report does not list gives an empty result.
            if (row["row"] == line) {
                for (const auto& p : row["problems"]) {
                    out.push_back(p["column"].get<std::string>() + ": " +
                                  p["message"].get<std::string>());
                }
            }
        }
        return out;
    }
    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the sign-in
        // and the requests below would still run.
        if (IsSkipped()) {
            return;  // no PostgreSQL cluster for this run
        }
        // The token comes first because created sends it, and the model comes before the brand
        // because the brand needs its id.
        token_ = signInAsOwner();
        const long long fnv =
            created("/truck-models",
                    {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}});
        hino_ = created("/truck-brands", {{"name", "Hino"}, {"model_id", fnv}});
    }

    std::string token_;
    long long hino_ = 0;
};

const json kTruckHeadings = {"Plate Number", "Brand",  "Year",  "Current Odometer (km)",
                             "Status",       "Driver", "Colour"};

TEST_P(ImportsApiTest, TruckPreviewReportsEveryRowsProblemsInWords) {
    // This truck holds the plate that row 4 tries to take, and is the single truck that the counts
    // at the end expect.
    created("/trucks", {{"plate_number", "OLD-001-AA"}, {"brand_id", hino_}, {"year", 2020}});
    const json sheet = {
        {"headings", kTruckHeadings},
        {"rows",
         {{"NEW-100-AA", "Hino", 2021, 1200, "Active", "", "red"},       // good
          {"NEW-200-BB", "hino", "2022", "", "Out Of Service", "", ""},  // good, labels as shown
          {"OLD-001-AA", "Hino", 2021, 0, "Active", "", ""},             // taken in the register
          {"NEW-100-AA", "Hino", 2021, 0, "Active", "", ""},             // twice in the file
          {"NEW-300-CC", "Volvo", 1980, -5, "Parked", "", ""},           // four problems
          {"", "Hino", 2021}}}};
    const json report = preview("trucks", sheet);
    EXPECT_EQ(report["total"], 6);
    EXPECT_EQ(report["valid"], 2);
    EXPECT_EQ(report["invalid"], 4);
    // Neither kind of column spoils a row: row 2 has "red" under Colour and still counts as valid.
    EXPECT_EQ(report["unknown_columns"], json({"Colour"}));
    EXPECT_EQ(report["ignored_columns"], json({"Driver"}));
    EXPECT_EQ(problemsOf(report, 4),
              std::vector<std::string>{"Plate Number: The plate number has already been taken."});
    // The later row of a duplicate pair gets the problem and the first stays valid, which is why
    // the totals are 2 valid and 4 invalid.
    EXPECT_EQ(
        problemsOf(report, 5),
        std::vector<std::string>{"Plate Number: The plate number NEW-100-AA is also in row 2."});
    // One pass reports all four problems of the row, not just the first. The comparison includes
    // their order.
    EXPECT_EQ(problemsOf(report, 6),
              (std::vector<std::string>{
                  "Brand: Brand Volvo does not exist.", "Year: The year must be at least 1990.",
                  "Current Odometer (km): Odometer must be positive",
                  "Status: Status must be active, maintenance or out_of_service"}));
    // Row 7 has only three cells for seven headings. The cells missing at its end count as blank
    // and add no problems of their own.
    EXPECT_EQ(problemsOf(report, 7),
              std::vector<std::string>{"Plate Number: Plate number is required"});
    // A preview writes nothing, and a real import with problems neither.
    EXPECT_EQ(count("trucks"), 1);
    auto refused = send("POST", "/imports/trucks?dry_run=false", sheet);
    EXPECT_EQ(refused.status, 422) << refused.body;
    EXPECT_EQ(refused.json()["message"], "Nothing was imported: 4 rows of 6 have problems.");
    EXPECT_EQ(count("trucks"), 1);
}

TEST_P(ImportsApiTest, ImportWritesAllRowsThroughTheCreateOrNoneWhenTheLastRowFails) {
    json rows = json::array();
    for (int i = 0; i < 30; ++i) {
        rows.push_back({"IMP-" + std::to_string(100 + i) + "-AA", "Hino", 2021, 500, "Active"});
    }
    // Headings match as field names, in any case or in a shorter form such as "Odometer". Problems
    // then quote the sheet's own spelling, here "year" and not "Year".
    json sheet = {{"headings", {"plate_number", "BRAND", "year", "Odometer", "status"}},
                  {"rows", rows}};
    // The bad row stands last, after 30 good ones, so a count of 0 shows that none of the earlier
    // rows was kept.
    sheet["rows"].push_back({"IMP-999-ZZ", "Hino", 2099, 0, "Active"});
    auto refused = send("POST", "/imports/trucks?dry_run=false", sheet);
    ASSERT_EQ(refused.status, 422) << refused.body;
    // One heading row and 31 data rows put the bad row at 32.
    EXPECT_EQ(refused.json()["errors"]["rows"][0],
              "Row 32: year: The year may not be greater than 2027.");
    EXPECT_EQ(count("trucks"), 0);

    sheet["rows"].erase(sheet["rows"].size() - 1);
    auto done = send("POST", "/imports/trucks?dry_run=false", sheet);
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(done.json()["message"], "30 trucks imported.");
    EXPECT_EQ(count("trucks"), 30);
    // The create's own work came with each row: the first odometer reading.
    auto truck = send("GET", "/trucks?search=IMP-105", nullptr).json()["data"]["data"][0];
    EXPECT_EQ(truck["current_odometer"], 500);
}

TEST_P(ImportsApiTest, StaffOfOneClassAndTripsNamingTrucksAndDriversByTheirWords) {
    // Staff rows name their department, so it must exist first. Sales is left out on purpose for
    // row 4 to miss.
    created("/departments", {{"name", "Logistics"}});
    const json staff = {
        {"headings",
         {"Staff Code", "Name", "Type", "Department", "Phone", "Employment Date", "Base Salary",
          "Home Address"}},
        {"rows",
         {{"DRV-1", "Musa Bello", "", "Logistics", "08030000001", "2025-01-01", "90,000.00", ""},
          {"DRV-2", "Ade Ojo", "T-Mate", "Logistics", "08030000002", "2025-01-01", "80000", ""},
          {"DRV-3", "X", "", "Sales", "0803", "", "", ""}}}};
    // The role in the query fills in for a blank Type, so row 2 passes as a driver. Its salary
    // "90,000.00" is read with the comma, and its blank address is accepted, while the T-Mate in
    // row 3 must have one.
    const json report = preview("staff?role=driver", staff);
    EXPECT_EQ(report["valid"], 1);
    EXPECT_EQ(problemsOf(report, 3),
              (std::vector<std::string>{"Type: This list takes driver rows only.",
                                        "Home Address: Address is required"}));
    EXPECT_EQ(problemsOf(report, 4),
              (std::vector<std::string>{"Department: Department Sales does not exist.",
                                        "Name: Name must be at least 2 characters",
                                        "Phone: Phone number is required",
                                        "Employment Date: Employment date is required",
                                        "Base Salary: Salary must be a number"}));

    // Only the valid row is imported for real, because the trips below need Musa Bello, code
    // DRV-1, to exist as a driver.
    json good = staff;
    good["rows"] = json::array({staff["rows"][0]});
    ASSERT_EQ(send("POST", "/imports/staff?role=driver&dry_run=false", good).status, 200);
    created("/trucks", {{"plate_number", "HIN-100-AA"}, {"brand_id", hino_}, {"year", 2021}});
    created("/products", {{"name", "Star Lager 60cl"},
                          {"quantity_per_crate", 12},
                          {"product_price", 7300},
                          {"crate_price", 500},
                          {"bottle_price", 200}});

    // Row 2 gives the driver by name and row 3 by code, and both are found. The number in brackets
    // after a product may be left out: row 3 has none, and its truck is its only problem.
    const json trips = {{"headings",
                         {"Date", "Shipment No", "Truck", "Driver", "Products", "Customer",
                          "Location", "Kilometer", "Diesel (L)", "Freight"}},
                        {"rows",
                         {{"2026-03-10", "SH-1", "HIN-100-AA", "Musa Bello",
                           "Star Lager 60cl (300)", "Shoprite", "Ikeja", 100, 40, "1"},
                          {"2026-03-10", "SH-2", "GHOST-1", "DRV-1", "Star Lager 60cl", "Shoprite",
                           "Ikeja", 100, 40, ""},
                          {"2026-03-10", "SH-1", "HIN-100-AA", "Nobody", "Fanta", "Shoprite",
                           "Ikeja", 100, 40, ""}}}};
    const json tripReport = preview("trips", trips);
    EXPECT_EQ(tripReport["valid"], 1);
    EXPECT_EQ(tripReport["ignored_columns"], json({"Freight"}));
    EXPECT_EQ(problemsOf(tripReport, 3),
              std::vector<std::string>{"Truck: Truck GHOST-1 does not exist."});
    EXPECT_EQ(problemsOf(tripReport, 4),
              (std::vector<std::string>{"Shipment No: The shipment number SH-1 is also in row 2.",
                                        "Driver: No driver is named or coded Nobody.",
                                        "Products: Product Fanta does not exist."}));
}

TEST_P(ImportsApiTest, RefusesBodiesThatAreNoSheetAndCallersWithoutTheCreateRight) {
    // A body that is no usable sheet fails the whole request with 422, unlike bad rows in a
    // preview, which come back inside a 200 report.
    for (const json& body :
         {json::object(), json({{"headings", json::array()}, {"rows", json::array()}}),
          json({{"headings", {"Plate", "plate"}}, {"rows", json::array()}}),
          json({{"headings", {"Plate"}}, {"rows", {{"A", "B"}}}}),
          json({{"headings", {"Plate"}}, {"rows", {{json::object()}}}})}) {
        EXPECT_EQ(send("POST", "/imports/trucks", body).status, 422) << body.dump();
    }
    const json sheet = {{"headings", {"Plate"}}, {"rows", json::array()}};
    EXPECT_EQ(send("POST", "/imports/trucks?dry_run=maybe", sheet).status, 422);
    // The right of each kind's create: every signed-in user, nobody else.
    token_ = "not-a-token";
    EXPECT_EQ(send("POST", "/imports/trucks", sheet).status, 401);
}

// The tests are parameterized, so they run once for each value engines() returns, and engineName
// gives each run its suffix.
INSTANTIATE_TEST_SUITE_P(Engines, ImportsApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::imports_api
