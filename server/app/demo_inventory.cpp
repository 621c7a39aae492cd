/*
 * Fills the store tables from fixed arrays in an order the later steps depend on: categories, then
 * items that find their category id by name, then movements that find their item id by SKU. Only
 * category and item rows are written with SQL here; quantities change through the stock ledger
 * calls, which are given the person and the time to record. All times are counted back from one
 * reading of the clock, so the data looks recent whenever it is loaded.
 */
#include "server/app/demo_inventory.h"

#include <chrono>
#include <optional>
#include <string>

#include "server/api/inventory/stock_ledger.h"

namespace fleet::app {

namespace {

using brenmoor::common::Decimal;
using brenmoor::common::Money;
namespace ledger = api::inventory;

// Amounts are text so that fractions such as "18.5" reach Decimal exactly. category, sku and
// description may be null; the other fields are used without a check and must be present.
struct DemoItem {
    const char* name;
    const char* category;
    const char* sku;
    const char* unit;
    const char* openingQuantity;
    const char* unitCost;
    const char* description;
};

// A receipt or an issue, `daysAgo` before the demo's today, in the order they happened.
struct DemoMovement {
    int daysAgo;
    // Must match the SKU of an entry in kItems, so an item without a SKU, such as the cable ties,
    // cannot be moved from this table.
    const char* sku;
    bool in;
    const char* quantity;
    const char* unitCost;  // receipts only
    const char* vendor;
    const char* receipt;
    const char* vehicle;
    const char* person;  // received by, or issued to
    const char* reference;
};

// Null and empty text both become nullopt, so a blank cell ends up as a missing value and not as
// an empty string.
std::optional<std::string> textOrNone(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::string(text);
}

}  // namespace

void loadDemoInventory(soci::session& sql, const domain::Clock& clock) {
    const domain::TimePoint now = clock();
    // The hour is an offset around the time of day of loading, not a clock hour: 12 is taken off
    // again, so daysAgo(1, 12) is exactly 24 hours ago and daysAgo(60, 8) is 60 days and 4 hours
    // ago. With 0 days, an hour above 12 would lie in the future.
    const auto daysAgo = [&](int days, int hour) {
        return domain::instantText(now - std::chrono::hours(24 * days) + std::chrono::hours(hour) -
                                   std::chrono::hours(12));
    };
    const std::string created = daysAgo(60, 8);
    long long storekeeper = 0;
    const std::string email = "ibrahim.musa@brenmoor.example";
    // MAX returns one row even when no user has this email, and COALESCE turns its NULL into 0.
    // The 0 becomes nullopt in by, so the stock entries are then recorded without a person.
    sql << "SELECT COALESCE(MAX(id), 0) FROM users WHERE email = :e", soci::use(email),
        soci::into(storekeeper);
    const std::optional<std::int64_t> by =
        storekeeper > 0 ? std::optional<std::int64_t>(storekeeper) : std::nullopt;

    struct Category {
        const char* name;
        const char* description;
        int active;
    };
    // The items below refer to these names, so a category renamed here must be renamed in kItems
    // too.
    static const Category kCategories[] = {
        {"Tyres", "Truck and trailer tyres", 1},
        {"Batteries", "12 V and 24 V batteries", 1},
        {"Filters", "Oil, fuel and air filters", 1},
        {"Lubricants", "Engine oil, gear oil and grease", 1},
        {"Brake Parts", "Pads, shoes and linings", 1},
        {"Body Parts", "Mirrors, lamps and panels (no longer stocked)", 0},
    };
    for (const auto& category : kCategories) {
        const std::string name = category.name;
        const std::string description = category.description;
        const int active = category.active;
        sql << "INSERT INTO inventory_categories (name, description, is_active, created_at,"
               " updated_at) VALUES (:n, :d, :a, :c, :u)",
            soci::use(name), soci::use(description), soci::use(active), soci::use(created),
            soci::use(created);
    }

    static const DemoItem kItems[] = {
        {"Front Tyre 295/80R22.5", "Tyres", "TYR-001", "pieces", "12", "285000",
         "Steer axle, Howo and Actros"},
        {"Drive Tyre 12R22.5", "Tyres", "TYR-002", "pieces", "8", "262500", nullptr},
        {"Battery 12V 200Ah", "Batteries", "BAT-001", "pieces", "6", "148000", nullptr},
        {"Oil Filter (Howo)", "Filters", "FLT-001", "pieces", "24", "9500", nullptr},
        {"Fuel Filter Element", "Filters", "FLT-002", "pieces", "30", "7800", nullptr},
        {"Air Filter Cartridge", "Filters", "FLT-003", "pieces", "10", "21000", nullptr},
        {"Engine Oil 15W-40", "Lubricants", "LUB-001", "litres", "400", "2350",
         "Drawn from 208-litre drums"},
        {"Gear Oil 85W-140", "Lubricants", "LUB-002", "litres", "120", "2800", nullptr},
        {"Brake Pads (set)", "Brake Parts", "BRK-001", "sets", "4", "25000", nullptr},
        {"Wheel Grease", "Lubricants", "LUB-003", "kg", "18.5", "3200", nullptr},
        {"Side Mirror", "Body Parts", "BDY-001", "pieces", "0", "18000", nullptr},
        {"Cable Ties (pack)", nullptr, nullptr, "packs", "15", "1200", nullptr},
    };
    for (const auto& item : kItems) {
        const std::string name = item.name;
        const auto sku = textOrNone(item.sku);
        const std::string unit = item.unit;
        const auto description = textOrNone(item.description);
        // The parsed optional is read without a check, so each cost in the table must be a valid
        // amount.
        const long long cost = Money::parse(item.unitCost)->kobo();
        // Stays 0 when the item names no category; the indicator below then stores NULL, and the
        // item is kept without one.
        long long category = 0;
        if (item.category != nullptr) {
            const std::string categoryName = item.category;
            sql << "SELECT id FROM inventory_categories WHERE name = :n", soci::use(categoryName),
                soci::into(category);
        }
        soci::indicator categoryInd = category > 0 ? soci::i_ok : soci::i_null;
        soci::indicator skuInd = sku ? soci::i_ok : soci::i_null;
        soci::indicator descriptionInd = description ? soci::i_ok : soci::i_null;
        const std::string skuText = sku.value_or("");
        const std::string descriptionText = description.value_or("");
        long long id = 0;
        // The quantity starts at 0 here. The opening amount goes in through the ledger, which
        // needs the id from RETURNING.
        sql << "INSERT INTO inventory_items (name, category_id, sku, unit, quantity, unit_cost,"
               " description, is_active, created_at, updated_at) VALUES (:n, :c, :s, :u, 0,"
               " :cost, :d, 1, :ca, :ua) RETURNING id",
            soci::use(name), soci::use(category, categoryInd), soci::use(skuText, skuInd),
            soci::use(unit), soci::use(cost), soci::use(descriptionText, descriptionInd),
            soci::use(created), soci::use(created), soci::into(id);
        const Decimal opening = *Decimal::parse(item.openingQuantity);
        // An opening quantity of 0, as for the side mirror, gets no ledger entry. The others are
        // dated 60 days back, before the oldest movement at 56 days.
        if (opening > Decimal{}) {
            ledger::recordOpeningStock(sql, id, opening, {by, created});
        }
    }

    // Rows run from oldest to newest and are recorded in that order, so each issue draws on stock
    // that is already there. TYR-001 opens with 12, receives 8 to make 20, then issues 6 and 2 and
    // ends at 12. A new row should keep the date order and leave enough stock for the issues after
    // it.
    static const DemoMovement kMovements[] = {
        {56, "FLT-001", false, "4", nullptr, nullptr, nullptr, "BRENMOOR-TRK-003", "Sani Abubakar",
         "JOB-0112"},
        {52, "TYR-001", true, "8", "291000", "Dunlop Nigeria", "0416", nullptr, "Ibrahim Musa",
         "PO-2026-014"},
        {50, "TYR-001", false, "6", nullptr, nullptr, nullptr, "BRENMOOR-TRK-001", "Musa Bello",
         "JOB-0118"},
        {47, "LUB-001", false, "96", nullptr, nullptr, nullptr, "BRENMOOR-TRK-002",
         "Workshop bay 2", "SRV-0031"},
        {44, "BAT-001", false, "2", nullptr, nullptr, nullptr, "BRENMOOR-TRK-004", "Emeka Okonkwo",
         "JOB-0121"},
        {41, "LUB-001", true, "416", "2410", "Ardova Plc", "A-7731", nullptr, "Ibrahim Musa",
         "PO-2026-017"},
        {38, "BRK-001", true, "6", "28000", "Bosch Service Lagos", "0522", nullptr, "Ibrahim Musa",
         "PO-2026-019"},
        {35, "BRK-001", false, "3", nullptr, nullptr, nullptr, "BRENMOOR-TRK-002", "Sani Abubakar",
         "JOB-0127"},
        {30, "FLT-002", false, "6", nullptr, nullptr, nullptr, "BRENMOOR-TRK-005", "Workshop bay 1",
         "SRV-0036"},
        {26, "LUB-002", false, "40", nullptr, nullptr, nullptr, "BRENMOOR-TRK-001",
         "Workshop bay 1", "SRV-0037"},
        {21, "TYR-002", true, "4", "258000", "Dunlop Nigeria", "0451", nullptr, "Ibrahim Musa",
         "PO-2026-023"},
        {18, "TYR-002", false, "4", nullptr, nullptr, nullptr, "BRENMOOR-TRK-003", "Musa Bello",
         "JOB-0133"},
        {14, "FLT-003", false, "2.5", nullptr, nullptr, nullptr, nullptr, "Workshop bay 2",
         "Half carton written off"},
        {12, "LUB-003", false, "3.25", nullptr, nullptr, nullptr, "BRENMOOR-TRK-004",
         "Workshop bay 2", "SRV-0041"},
        {9, "BAT-001", true, "4", "152500", "Exide Batteries", "EX-2209", nullptr, "Ibrahim Musa",
         "PO-2026-026"},
        {6, "FLT-001", false, "6", nullptr, nullptr, nullptr, "BRENMOOR-TRK-002", "Sani Abubakar",
         "SRV-0044"},
        {3, "LUB-001", false, "120", nullptr, nullptr, nullptr, "BRENMOOR-TRK-005",
         "Workshop bay 1", "SRV-0045"},
        {1, "TYR-001", false, "2", nullptr, nullptr, nullptr, "BRENMOOR-TRK-004", "Emeka Okonkwo",
         "JOB-0140"},
    };
    int hour = 9;
    for (const auto& m : kMovements) {
        long long item = 0;
        const std::string sku = m.sku;
        sql << "SELECT id FROM inventory_items WHERE sku = :s", soci::use(sku), soci::into(item);
        const ledger::Recorded recorded{by, daysAgo(m.daysAgo, hour)};
        // Walks from 9 to 15 and starts again, so neighbouring movements get different hours. The
        // last row gets 12, which with 1 day back is exactly 24 hours before loading.
        hour = hour == 15 ? 9 : hour + 1;
        ledger::Particulars particulars;
        particulars.vendor = textOrNone(m.vendor);
        particulars.receiptNumber = textOrNone(m.receipt);
        particulars.vehicleNumber = textOrNone(m.vehicle);
        particulars.reference = textOrNone(m.reference);
        const Decimal quantity = *Decimal::parse(m.quantity);
        if (m.in) {
            particulars.receivedBy = textOrNone(m.person);
            // The cost is parsed only in this branch because issue rows hold nullptr there; a
            // receipt must carry one.
            ledger::receiveStock(sql, item, quantity, Money::parse(m.unitCost), particulars,
                                 recorded);
        } else {
            particulars.issuedTo = textOrNone(m.person);
            ledger::issueStock(sql, item, quantity, particulars, recorded);
        }
    }
}

}  // namespace fleet::app
