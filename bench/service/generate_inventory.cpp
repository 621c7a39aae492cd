/*
 * Fills the stores tables with a repeatable set of figures for benchmarks. generateInventory
 * inserts the categories, then lets each item play out its whole history in memory through the
 * service's valuation and inserts the item with the level it ends on. The steps carry the item's
 * position until they are sorted by time, then become rows that refer to the ids the database
 * returned. MovementBatch gathers those rows and writes them in bulk, as array parameters on
 * PostgreSQL and as bound vectors elsewhere. The items must be in before the first movement, since
 * movements need their ids.
 */
#include "bench/service/generate_inventory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/decimal.h"
#include "common/money.h"
#include "server/domain/clock.h"
#include "server/domain/inventory/stock_valuation.h"

namespace fleet::bench {

namespace {

using brenmoor::common::Decimal;
using brenmoor::common::Money;
namespace stock = domain::inventory;

// A small deterministic generator, so two runs fill the same store.
class Dice {
public:
    // Unsigned arithmetic wraps modulo 2^64, so overflow here and in below() is well defined and
    // the sequence depends on the seed alone.
    explicit Dice(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    // A whole number from 0 to n - 1.
    long long below(long long n) {
        // The state moves on even when n is 1 or less and the answer is 0, so a narrow range uses
        // up one draw like a wide one. Adding, dropping or reordering a call changes the draws
        // after it.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of a multiply-and-add generator repeat in short cycles, so only the top 31
        // are used; n must not exceed 2^31 if each value is to be reachable.
        return n <= 1 ? 0 : static_cast<long long>((state_ >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t state_;
};

// One family of items. Item i takes row i mod 12 of the table below, and categoryIds is filled in
// the same order, so one index serves both.
struct Kind {
    const char* category;
    const char* unit;
    long long naira;  // a typical unit cost
    const char* stem;
    const char* sku;
    bool halves;  // issued by the half unit (litres)
};

constexpr Kind kKinds[] = {
    {"Tyres", "pieces", 285000, "Tyre 295/80R22.5", "TYR", false},
    {"Batteries", "pieces", 145000, "Battery 12V 200Ah", "BAT", false},
    {"Filters", "pieces", 18500, "Oil Filter", "FLT", false},
    {"Engine Oil", "litres", 4200, "Engine Oil 15W-40", "OIL", true},
    {"Brake Parts", "sets", 26800, "Brake Pads", "BRK", false},
    {"Lubricants", "litres", 3800, "Gear Oil 85W-140", "LUB", true},
    {"Electrical", "pieces", 9500, "Headlamp Bulb", "ELC", false},
    {"Suspension", "pieces", 64000, "Leaf Spring", "SUS", false},
    {"Belts and Hoses", "pieces", 12500, "Fan Belt", "BLT", false},
    {"Fasteners", "boxes", 6500, "Wheel Nuts", "FST", false},
    {"Coolant", "litres", 3100, "Coolant", "CLT", true},
    {"Cabin and Body", "pieces", 22000, "Side Mirror", "CAB", false},
};
constexpr const char* kMakes[] = {"Michelin", "Bosch", "Mann", "Total", "Exide", "Hella", "Gates"};
constexpr const char* kVendors[] = {"Lagos Auto Parts Ltd", "Ikeja Motor Spares",
                                    "Apapa Truck Supplies", "Oando Lubricants", "Kano Tyre Centre"};
constexpr const char* kPeople[] = {"Musa Ibrahim", "Ngozi Eze",   "Kunle Balogun",
                                   "Hauwa Yusuf",  "Emeka Nwosu", "Bola Adeyemi"};

// One column of optional text, bound with its null indicators.
struct TextColumn {
    std::vector<std::string> text;
    std::vector<soci::indicator> shown;
    void add(std::optional<std::string> value) {
        shown.push_back(value ? soci::i_ok : soci::i_null);
        // A null leaves an empty string as a placeholder, so both vectors stay the same length;
        // the indicator at the same index tells it from a real empty text.
        text.push_back(value ? std::move(*value) : std::string());
    }
    void clear() {
        text.clear();
        shown.clear();
    }
};

// PostgreSQL array literals, so a batch goes over as one statement instead of a round trip a row.
std::string arrayOf(const std::vector<long long>& values,
                    const std::vector<soci::indicator>* shown = nullptr) {
    // Gives for example {4,NULL,9} when the second indicator is null. `shown`, when given, must be
    // as long as `values`, because it is read at the same index.
    std::string out = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += i ? "," : "";
        out += shown && (*shown)[i] == soci::i_null ? "NULL" : std::to_string(values[i]);
    }
    return out + "}";
}

std::string arrayOf(const std::vector<std::string>& values,
                    const std::vector<soci::indicator>* shown = nullptr) {
    std::string out = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += i ? "," : "";
        if (shown && (*shown)[i] == soci::i_null) {
            // Goes out bare, since in quotes it would be read as a four-letter text.
            out += "NULL";
            continue;
        }
        // Values are quoted without exception, so commas, braces, spaces and empty strings
        // survive. Inside the quotes only the quote and the backslash need escaping.
        out += '"';
        for (const char c : values[i]) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// Movements waiting to be written, a few thousand at a time.
struct MovementBatch {
    // Parallel columns: the same index in each is the same movement, so a row must push to every
    // one. A short column would not fail on PostgreSQL, where unnest pads it with NULLs.
    // Quantities are in thousandths and money in kobo.
    std::vector<long long> item, quantity, before, after, cost, value, by;
    std::vector<soci::indicator> byShown;
    std::vector<std::string> type, at;
    TextColumn vendor, receipt, vehicle, received, issued, reference, notes;

    std::size_t size() const { return item.size(); }

    void writeAsArrays(soci::session& sql) {
        // The order must match both the column list and the unnest arguments below, because the
        // values are bound by position. The strings have to live until the statement has run, as
        // it holds references to them.
        const std::string columns[] = {arrayOf(item),
                                       arrayOf(type),
                                       arrayOf(quantity),
                                       arrayOf(before),
                                       arrayOf(after),
                                       arrayOf(cost),
                                       arrayOf(value),
                                       arrayOf(vendor.text, &vendor.shown),
                                       arrayOf(receipt.text, &receipt.shown),
                                       arrayOf(vehicle.text, &vehicle.shown),
                                       arrayOf(received.text, &received.shown),
                                       arrayOf(issued.text, &issued.shown),
                                       arrayOf(reference.text, &reference.shown),
                                       arrayOf(notes.text, &notes.shown),
                                       arrayOf(by, &byShown),
                                       arrayOf(at)};
        sql << "INSERT INTO stock_movements (item_id, type, quantity, quantity_before,"
               " quantity_after, unit_cost, value, vendor, receipt_number, vehicle_number,"
               " received_by, issued_to, reference, notes, created_by, created_at)"
               " SELECT * FROM unnest(CAST(:i AS BIGINT[]), CAST(:t AS TEXT[]),"
               " CAST(:q AS BIGINT[]), CAST(:b AS BIGINT[]), CAST(:a AS BIGINT[]),"
               " CAST(:c AS BIGINT[]), CAST(:v AS BIGINT[]), CAST(:ve AS TEXT[]),"
               " CAST(:re AS TEXT[]), CAST(:vn AS TEXT[]), CAST(:rb AS TEXT[]),"
               " CAST(:it AS TEXT[]), CAST(:rf AS TEXT[]), CAST(:n AS TEXT[]),"
               " CAST(:by AS BIGINT[]), CAST(:at AS TEXT[]))",
            soci::use(columns[0]), soci::use(columns[1]), soci::use(columns[2]),
            soci::use(columns[3]), soci::use(columns[4]), soci::use(columns[5]),
            soci::use(columns[6]), soci::use(columns[7]), soci::use(columns[8]),
            soci::use(columns[9]), soci::use(columns[10]), soci::use(columns[11]),
            soci::use(columns[12]), soci::use(columns[13]), soci::use(columns[14]),
            soci::use(columns[15]);
    }

    void write(soci::session& sql) {
        // SOCI does not accept empty vectors, and the closing call finds nothing left when the
        // rows fill whole batches exactly, as 10,000 do.
        if (item.empty()) {
            return;
        }
        if (sql.get_backend_name() == "postgresql") {
            writeAsArrays(sql);
        } else {
            sql << "INSERT INTO stock_movements (item_id, type, quantity, quantity_before,"
                   " quantity_after, unit_cost, value, vendor, receipt_number, vehicle_number,"
                   " received_by, issued_to, reference, notes, created_by, created_at) VALUES"
                   " (:i, :t, :q, :b, :a, :c, :v, :ve, :re, :vn, :rb, :it, :rf, :n, :by, :at)",
                soci::use(item), soci::use(type), soci::use(quantity), soci::use(before),
                soci::use(after), soci::use(cost), soci::use(value),
                soci::use(vendor.text, vendor.shown), soci::use(receipt.text, receipt.shown),
                soci::use(vehicle.text, vehicle.shown), soci::use(received.text, received.shown),
                soci::use(issued.text, issued.shown), soci::use(reference.text, reference.shown),
                soci::use(notes.text, notes.shown), soci::use(by, byShown), soci::use(at);
        }
        // Each column is emptied together, or the next batch would repeat rows or fall out of
        // step. clear() keeps the capacity for reuse.
        for (auto* column : {&item, &quantity, &before, &after, &cost, &value, &by}) {
            column->clear();
        }
        byShown.clear();
        type.clear();
        at.clear();
        for (auto* column : {&vendor, &receipt, &vehicle, &received, &issued, &reference, &notes}) {
            column->clear();
        }
    }
};

constexpr std::size_t kBatchRows = 5000;
// Two years of 365 days, 63,072,000 seconds.
constexpr long long kSpanSeconds = 730LL * 86400;

}  // namespace

void generateInventory(soci::session& sql, long long items, long long movements,
                       const std::string& now) {
    // On PostgreSQL every row's statement bumps the inventory register, and a million bumps of one
    // row in one transaction leave a chain of versions each later bump walks: the store is loaded
    // with its triggers off, and the register bumped once at the end.
    const bool postgresql = sql.get_backend_name() == "postgresql";
    // USER leaves foreign key checks on and stops only the triggers the schema defines. ALTER
    // TABLE is transactional on PostgreSQL, so a load that rolls back gets its triggers back too.
    if (postgresql) {
        sql << "ALTER TABLE inventory_items DISABLE TRIGGER USER";
        sql << "ALTER TABLE stock_movements DISABLE TRIGGER USER";
    }
    std::vector<long long> categoryIds;
    for (const Kind& kind : kKinds) {
        const std::string name = kind.category;
        long long id = 0;
        sql << "INSERT INTO inventory_categories (name, description, is_active, created_at,"
               " updated_at) VALUES (:n, NULL, 1, :c, :u) RETURNING id",
            soci::use(name), soci::use(now), soci::use(now), soci::into(id);
        categoryIds.push_back(id);
    }
    // Movements name the first user as their recorder, when there is one.
    long long creator = 0;
    // MIN over an empty table still yields one row holding NULL, so the indicator, not the 0 in
    // `creator`, tells whether there is a user.
    soci::indicator creatorShown = soci::i_null;
    sql << "SELECT MIN(id) FROM users", soci::into(creator, creatorShown);
    if (creatorShown != soci::i_ok) {
        creatorShown = soci::i_null;
    }

    // Movement times are counted from the system clock, cut to whole seconds; `now` stamps the
    // categories and the items without movements.
    const auto end = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto start = end - std::chrono::seconds(kSpanSeconds);
    std::string name, sku, unit, createdAt, updatedAt;
    long long categoryId = 0, quantity = 0, unitCost = 0, itemId = 0;
    int active = 1;
    // Prepared once for all items and bound to the variables above by reference: each round sets
    // them before execute and reads the new id from itemId afterwards.
    soci::statement addItem =
        (sql.prepare << "INSERT INTO inventory_items (name, category_id, sku, unit, quantity,"
                        " unit_cost, is_active, created_at, updated_at) VALUES (:n, :c, :s, :u,"
                        " :q, :uc, :a, :ca, :ua) RETURNING id",
         soci::use(name), soci::use(categoryId), soci::use(sku), soci::use(unit),
         soci::use(quantity), soci::use(unitCost), soci::use(active), soci::use(createdAt),
         soci::use(updatedAt), soci::into(itemId));

    struct Step {
        const char* type;
        Decimal quantity, before, after;
        Money cost, value;
        long long at;    // seconds after `start`
        long long item;  // the item's position in itemIds
        // One draw from 0 to 999 that later picks the names and numbers on the row, so the write
        // loop needs no dice.
        long long pick;
    };
    std::vector<Step> steps;
    steps.reserve(static_cast<std::size_t>(std::max<long long>(movements, 0)));
    std::vector<long long> itemIds;
    Dice dice(20261215);
    for (long long i = 0; i < items; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) % std::size(kKinds);
        const Kind& kind = kKinds[k];
        // The remainder goes to the first items, one each: 10 movements over 3 items give 4, 3 and
        // 3.
        const long long count = movements / items + (i < movements % items ? 1 : 0);
        // In thousandths, so 500 is half a litre.
        const long long unitStep = kind.halves ? 500 : 1000;
        // Naira to kobo: 285,000 naira are 28,500,000 kobo.
        const long long typical = kind.naira * 100;
        // Every item walks its own history in time order, through the service's valuation.
        const std::size_t first = steps.size();
        // Starts empty at 90 to 110 percent of the typical cost. Multiplying before dividing keeps
        // the percentage from being lost to whole-number division.
        stock::StockLevel level{Decimal{}, Money::from_kobo(typical * (90 + dice.below(21)) / 100)};
        const long long gap = std::max<long long>(1, kSpanSeconds / std::max<long long>(count, 1));
        for (long long n = 0; n < count; ++n) {
            Step step{};
            // Each movement has a slot of `gap` seconds and strays by less than half of it, so an
            // item's times strictly rise. With 1,000 movements a slot is 63,072 seconds and the
            // stray stays under 31,536.
            step.at = n * gap + dice.below(std::max<long long>(1, gap / 2));
            step.item = i;
            step.before = level.quantity;
            step.pick = dice.below(1000);
            if (n == 0) {
                // Opening stock of 10 to 49 units raises only the quantity; its cost is already
                // the level's own.
                step.type = "adjustment";
                step.quantity = Decimal::from_thousandths((10 + dice.below(40)) * 1000);
                step.cost = level.unitCost;
                level.quantity = level.quantity + step.quantity;
                step.value = brenmoor::common::money_product(step.quantity, step.cost);
            } else if (level.quantity < Decimal::from_integer(5) || dice.below(10) < 4) {
                // A level under 5 forces a receipt without using a draw; otherwise about 4 in 10
                // steps are receipts, at 85 to 120 percent of the typical cost.
                step.type = "stock_in";
                step.quantity = Decimal::from_thousandths((5 + dice.below(36)) * 1000);
                step.cost = Money::from_kobo(typical * (85 + dice.below(36)) / 100);
                level = stock::receive(level, step.quantity, step.cost);
                step.value = brenmoor::common::money_product(step.quantity, step.cost);
            } else {
                step.type = "stock_out";
                // At least 5 units are on hand here, so `most` lies between 5,000 and 6,000 and
                // the draw has a range to choose from. With 5.5 litres, most / unitStep is 11 and
                // the issue is 0.5 to 5.5 litres.
                const long long most = std::min<long long>(level.quantity.thousandths(), 6000);
                step.quantity =
                    Decimal::from_thousandths(unitStep * (1 + dice.below(most / unitStep)));
                step.cost = level.unitCost;
                // The quantity is above zero and no more than the stock on hand, which the
                // dereferences below rely on.
                const auto issued = stock::issue(level, step.quantity);
                level = issued->after;
                step.value = issued->value;
            }
            step.after = level.quantity;
            steps.push_back(step);
        }
        // The kind changes with each item and the make every 12 items: item 13 has the second
        // kind, the second make, number 113 and SKU BAT-100013. The item's own number keeps names
        // and SKUs distinct.
        name = std::string(kind.stem) + " " + kMakes[(i / std::size(kKinds)) % std::size(kMakes)] +
               " " + std::to_string(100 + i);
        sku = std::string(kind.sku) + "-" + std::to_string(100000 + i);
        unit = kind.unit;
        categoryId = categoryIds[k];
        quantity = level.quantity.thousandths();
        unitCost = level.unitCost.kobo();
        // One item in fifty is inactive: positions 49, 99 and so on.
        active = i % 50 == 49 ? 0 : 1;
        // The item's steps are still the tail of the list, so steps.back() is its latest. That
        // holds only until the sort below.
        const bool moved = steps.size() > first;
        createdAt =
            moved ? domain::instantText(start + std::chrono::seconds(steps[first].at)) : now;
        updatedAt =
            moved ? domain::instantText(start + std::chrono::seconds(steps.back().at)) : now;
        addItem.execute(true);
        itemIds.push_back(itemId);
    }

    // Written in the order they happened, as the service would have written them: a month's
    // movements lie together in the table, as in a store that has run for two years.
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        // Times within an item never tie and the position settles ties between items, so the order
        // is total and an unstable sort cannot swap an item's movements.
        return a.at != b.at ? a.at < b.at : a.item < b.item;
    });
    MovementBatch batch;
    for (const Step& step : steps) {
        const std::string type = step.type;
        const bool in = type == "stock_in";
        const bool out = type == "stock_out";
        batch.item.push_back(itemIds[static_cast<std::size_t>(step.item)]);
        batch.type.push_back(type);
        batch.quantity.push_back(step.quantity.thousandths());
        batch.before.push_back(step.before.thousandths());
        batch.after.push_back(step.after.thousandths());
        batch.cost.push_back(step.cost.kobo());
        batch.value.push_back(step.value.kobo());
        batch.by.push_back(creator);
        batch.byShown.push_back(creatorShown);
        batch.at.push_back(domain::instantText(start + std::chrono::seconds(step.at)));
        const auto pick = [&](const auto& list) {
            // The same draw serves each list: 13 gives index 3 of the five vendors and index 1 of
            // the six people.
            return std::string(list[static_cast<std::size_t>(step.pick) % std::size(list)]);
        };
        // Gives NULL where a field does not apply to the type of movement. The text is built
        // either way.
        const auto maybe = [](bool shown, std::string text) {
            return shown ? std::optional<std::string>(std::move(text)) : std::nullopt;
        };
        batch.vendor.add(maybe(in, pick(kVendors)));
        // Draw 12 on item 5 gives 10000 + 444 + 5, so R-10449.
        batch.receipt.add(maybe(in, "R-" + std::to_string(10000 + step.pick * 37 + step.item)));
        batch.vehicle.add(maybe(out, "BEN-" + std::to_string(1000 + step.pick % 300)));
        batch.received.add(maybe(in, pick(kPeople)));
        batch.issued.add(maybe(out, pick(kPeople)));
        batch.reference.add(maybe(out && step.pick % 3 == 0, "JOB-" + std::to_string(step.pick)));
        batch.notes.add(maybe(type == "adjustment", "Opening stock"));
        if (batch.size() >= kBatchRows) {
            batch.write(sql);
        }
    }
    // Writes what is left after the last full batch, while the triggers are still off.
    batch.write(sql);
    if (postgresql) {
        sql << "ALTER TABLE inventory_items ENABLE TRIGGER USER";
        sql << "ALTER TABLE stock_movements ENABLE TRIGGER USER";
    }
    sql << "UPDATE register_versions SET version = version + 1 WHERE name = 'inventory'";
}

}  // namespace fleet::bench
