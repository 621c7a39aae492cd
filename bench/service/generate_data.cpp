// Fills a fleet database with a large office for load benchmarks:
//   fleet-bench-data --database URL [--users N] [--staff N] [--trips N] [--trucks N]
//                    [--days N]  (trips spread over the last N days; default five years)
//                    [--breakages N]  (breakage entries spread evenly over the trip products)
//                    [--maintenance N]  (maintenance records over the trucks, and their services)
//                    [--voucher-lines N]  (posted voucher lines over the last three years)
//                    [--items N --movements N]  (a stores register over the last two years)
//   fleet-bench-data --database URL --check 1  (kept tables and odometers against a fresh sum)
// Areas add their own record kinds here as they land.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "bench/service/generate_books.h"
#include "bench/service/generate_inventory.h"
#include "bench/service/generate_maintenance.h"
#include "bench/service/generate_trips.h"
#include "common/date.h"
#include "common/decimal.h"
#include "server/api/fleet/odometer.h"
#include "server/db/database.h"
#include "server/db/migrations.h"
#include "server/domain/breakages/breakage_value.h"
#include "server/domain/clock.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/passwords.h"
#include "server/domain/trips/trip_journey.h"

using namespace fleet;

namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

// Reads back the id of a row by a text key. The select must take exactly one parameter and return
// one number; a key that matches nothing leaves the 0 set here.
long long idOf(soci::session& sql, const std::string& select, const std::string& key) {
    long long id = 0;
    sql << select, soci::use(key), soci::into(id);
    return id;
}

// Trips of the last `days` days up to today, spread evenly over the days, across `trucks` trucks of
// the two fleets with a driver each, at the seeded global rate; one or two products a trip.
void generateTrips(soci::session& sql, long long trips, long long trucks, long long days,
                   const std::string& now) {
    sql << "INSERT INTO truck_models (name, slug, default_fuel_source, created_at, updated_at)"
           " VALUES ('F&V', 'fnv', 'brewery', :c, :u)",
        soci::use(now), soci::use(now);
    sql << "INSERT INTO truck_models (name, slug, default_fuel_source, created_at, updated_at)"
           " VALUES ('KT', 'kt', 'yard', :c, :u)",
        soci::use(now), soci::use(now);
    const long long models[] = {idOf(sql, "SELECT id FROM truck_models WHERE slug = :s", "fnv"),
                                idOf(sql, "SELECT id FROM truck_models WHERE slug = :s", "kt")};
    const char* brandNames[] = {"Eicher", "Sino Howo", "DAF", "MAN Diesel"};
    std::vector<long long> brands;
    for (int i = 0; i < 4; ++i) {
        const std::string name = brandNames[i];
        // Only the fourth brand belongs to the second model. Trucks take their brand by i % 4, so
        // every fourth truck is in that fleet.
        const long long model = models[i == 3 ? 1 : 0];
        sql << "INSERT INTO truck_brands (name, model_id, created_at, updated_at)"
               " VALUES (:n, :m, :c, :u)",
            soci::use(name), soci::use(model), soci::use(now), soci::use(now);
        brands.push_back(idOf(sql, "SELECT id FROM truck_brands WHERE name = :n", name));
    }
    std::vector<long long> products;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Bench Product " + std::to_string(i);
        // Quantities are stored in thousandths and prices in kobo: 12000 is 12 to a crate, and
        // 730000 is 7,300 naira.
        sql << "INSERT INTO products (name, quantity_per_crate, product_price, crate_price,"
               " bottle_price, created_at, updated_at) VALUES (:n, 12000, 730000, 50000, 2000,"
               " :c, :u)",
            soci::use(name), soci::use(now), soci::use(now);
        products.push_back(idOf(sql, "SELECT id FROM products WHERE name = :n", name));
    }
    std::vector<long long> truckIds;
    std::vector<long long> driverIds;
    std::vector<bool> manual;
    // Makes one driver per truck at the same index in both vectors, which the trip loop relies on.
    // There must be at least one truck when trips are asked for, because that loop takes i %
    // trucks.
    for (long long i = 0; i < trucks; ++i) {
        const std::string plate = "BEN-" + std::to_string(1000 + i);
        const long long brand = brands[i % 4];
        sql << "INSERT INTO trucks (plate_number, brand_id, year, status, created_at, updated_at)"
               " VALUES (:p, :b, 2020, 'active', :c, :u)",
            soci::use(plate), soci::use(brand), soci::use(now), soci::use(now);
        truckIds.push_back(idOf(sql, "SELECT id FROM trucks WHERE plate_number = :p", plate));
        // Marks the trucks of the fourth brand, the only one of the second model; their trips are
        // stored without a computed freight.
        manual.push_back(i % 4 == 3);
        const std::string name = "Bench Driver " + std::to_string(i);
        // The 090 prefix keeps these numbers apart from the 080 numbers given to the general staff
        // in main, and the running number makes each usable as the key for reading the id back.
        const std::string phone = "090" + std::to_string(10000000 + i);
        sql << "INSERT INTO staff (name, phone_number, status, employment_date, base_salary,"
               " role, created_at, updated_at) VALUES (:n, :p, 'active', '2020-01-01', 15000000,"
               " 'driver', :c, :u)",
            soci::use(name), soci::use(phone), soci::use(now), soci::use(now);
        driverIds.push_back(idOf(sql, "SELECT id FROM staff WHERE phone_number = :p", phone));
    }

    const Date today = domain::officeDate(std::chrono::system_clock::now());
    const Decimal rate = Decimal::from_integer(1200);
    // The statements below bind these variables by reference: each execute reads whatever they
    // hold at that moment. They must therefore be declared first and outlive both statements.
    std::string date, waybill, customer, created;
    long long truck = 0, driver = 0, km = 0, centi = 0, diesel = 0, rateMilli = rate.thousandths();
    long long freight = 0, tripId = 0, product = 0, quantity = 0;
    soci::indicator freightInd = soci::i_ok;
    const char* customers[] = {"Shoprite Lekki",     "Ikeja Distributors", "Ibadan Wholesale",
                               "Abeokuta Beverages", "Benin Cold Drinks",  "Apapa Depot"};
    // Prepared once and run for every trip. The returned id lands in tripId, which the product
    // insert binds as its input, so a trip has to be executed before its products.
    soci::statement addTrip =
        (sql.prepare << "INSERT INTO trips (trip_date, waybill_number, truck_id, driver_id,"
                        " kilometer_milli, single_leg_centi, diesel_milli, customer, location,"
                        " trip_leg, no_of_trip, rate_milli, computed_freight, created_at,"
                        " updated_at) VALUES (:d, :w, :t, :dr, :km, :sl, :di, :cu, 'Lagos', 2, 1,"
                        " :r, :f, :c, :u) RETURNING id",
         soci::use(date), soci::use(waybill), soci::use(truck), soci::use(driver), soci::use(km),
         soci::use(centi), soci::use(diesel), soci::use(customer), soci::use(rateMilli),
         soci::use(freight, freightInd), soci::use(created), soci::use(created),
         soci::into(tripId));
    soci::statement addProduct =
        (sql.prepare << "INSERT INTO trip_products (trip_id, product_id, quantity_milli,"
                        " created_at) VALUES (:t, :p, :q, :c)",
         soci::use(tripId), soci::use(product), soci::use(quantity), soci::use(created));
    for (long long i = 0; i < trips; ++i) {
        // Spreads the trips from `days` days ago up to yesterday at the latest. With 1,825,000
        // trips over 1825 days, each run of 1000 trips falls on one day.
        const Date day = today.add_days(-days + (i * days) / trips);
        const std::size_t which = static_cast<std::size_t>(i % trucks);
        date = day.to_string();
        waybill = "BW-" + std::to_string(1000000 + i);
        truck = truckIds[which];
        driver = driverIds[which];
        // Thousandths of a kilometre, from 40 to just under 340 km with a varying fraction: i = 10
        // gives 50 * 1000 + 3 * 125 = 50375, or 50.375 km.
        km = (40 + i % 300) * 1000 + (i % 7) * 125;
        const Decimal allLegs = domain::trips::singleLegKm(2, Decimal::from_thousandths(km));
        // Thousandths to hundredths, dropping the last digit: 50375 would become 5037. The freight
        // below is worked out from the full figure, not from this one.
        centi = allLegs.thousandths() / 10;
        diesel = km * 2 / 3;
        customer = customers[i % 6];
        // The indicator decides what is stored: with i_null the column becomes NULL, and the 0 put
        // in freight is not written.
        freightInd = manual[which] ? soci::i_null : soci::i_ok;
        freight = manual[which] ? 0 : domain::trips::computedFreight(allLegs, rate).kobo();
        created = date + "T08:00:00Z";
        // Passing true exchanges the data at once, so tripId holds the new id before the product
        // insert uses it.
        addTrip.execute(true);
        product = products[i % 8];
        quantity = (100 + i % 500) * 1000;
        addProduct.execute(true);
        // Every third trip gets a second product. Three places further round a list of eight can
        // never be the first product again. Quantity and date stay as set for the first.
        if (i % 3 == 0) {
            product = products[(i + 3) % 8];
            addProduct.execute(true);
        }
    }
    // Done once per truck after the last trip is in, rather than after each trip.
    for (const long long id : truckIds) {
        api::Odometer(sql).refresh(id);
    }
}

// Breakage entries on `entries` trip products spread evenly over all of them, valued by the
// domain rule with the product's prices, like entries saved through the service.
void generateBreakages(soci::session& sql, long long entries, const std::string& now) {
    namespace breakages = domain::breakages;
    // One trip product with the prices of its product, held in memory so that the reading is over
    // before the inserts start.
    struct Line {
        long long tripProductId = 0, tripId = 0, productId = 0;
        breakages::ProductPrices prices;
    };
    std::vector<Line> lines;
    {
        Line line;
        long long q = 0, price = 0, crate = 0, bottle = 0;
        soci::statement st =
            (sql.prepare << "SELECT tp.id, tp.trip_id, tp.product_id, p.quantity_per_crate,"
                            " p.product_price, p.crate_price, p.bottle_price"
                            " FROM trip_products tp JOIN products p ON p.id = tp.product_id"
                            " ORDER BY tp.id",
             soci::into(line.tripProductId), soci::into(line.tripId), soci::into(line.productId),
             soci::into(q), soci::into(price), soci::into(crate), soci::into(bottle));
        // Runs the query without fetching, so the first fetch() below delivers the first row. With
        // true here that row would already be consumed and the loop would start at the second.
        st.execute();
        while (st.fetch()) {
            line.prices = {Decimal::from_thousandths(q), Money::from_kobo(price),
                           Money::from_kobo(crate), Money::from_kobo(bottle)};
            lines.push_back(line);
        }
    }
    // With no trip products to attach to, the requested number is dropped and nothing is written.
    if (lines.empty()) {
        return;
    }
    // Capping at the number of trip products gives each of them at most one entry.
    entries = std::min<long long>(entries, static_cast<long long>(lines.size()));
    long long tp = 0, trip = 0, product = 0, cr = 0, fb = 0, al = 0, cs = 0, es = 0, dd = 0;
    long long q = 0, pp = 0, cp = 0, bp = 0, rv = 0, cv = 0, ev = 0, dv = 0, tv = 0, units = 0;
    int can = 0;
    // Bound to the variables above, so the loop only has to assign them and execute again. The
    // order of the use() calls must follow the order of the placeholders.
    soci::statement add =
        (sql.prepare << "INSERT INTO breakage_entries (trip_product_id, trip_id, product_id,"
                        " customer_reject_milli, full_bottle_return_milli, allowance_milli,"
                        " crates_shortage_milli, empties_bottle_shortage_milli,"
                        " driver_debt_payment, quantity_per_crate_milli, product_price,"
                        " crate_price, bottle_price, is_can, return_value, crates_value,"
                        " empties_value, driver_debt_value, total_value, units_milli, has_data,"
                        " created_at, updated_at) VALUES (:tp, :t, :p, :cr, :fb, :al, :cs, :es,"
                        " :dd, :q, :pp, :cp, :bp, :can, :rv, :cv, :ev, :dv, :tv, :u, 1, :ca, :ua)",
         soci::use(tp), soci::use(trip), soci::use(product), soci::use(cr), soci::use(fb),
         soci::use(al), soci::use(cs), soci::use(es), soci::use(dd), soci::use(q), soci::use(pp),
         soci::use(cp), soci::use(bp), soci::use(can), soci::use(rv), soci::use(cv), soci::use(ev),
         soci::use(dv), soci::use(tv), soci::use(units), soci::use(now), soci::use(now));
    const auto total = static_cast<long long>(lines.size());
    for (long long n = 0; n < entries; ++n) {
        // Picks evenly spaced trip products: 4 entries over 10 lines take indexes 0, 2, 5 and 7.
        // As entries is no larger than total, no index comes up twice.
        const Line& line = lines[static_cast<std::size_t>(n * total / entries)];
        // Small counts that cycle with different periods, so entries differ in which fields are
        // zero. Every fourth entry also carries a driver payment of 500 naira.
        breakages::BreakageCounts counts{
            Decimal::from_integer(1 + n % 3),   Decimal::from_integer(n % 5),
            Decimal::from_integer(n % 2),       Decimal::from_integer(n % 4),
            Decimal::from_integer(2 * (n % 6)), Money::from_naira(n % 4 == 0 ? 500 : 0)};
        const auto value = breakages::breakageValue(line.prices, counts);
        // When the rule reports missing units, they replace the generated shortage before it is
        // stored. The value already worked out is kept as it is.
        if (value.missingUnits) {
            counts.emptiesBottleShortage = *value.missingUnits;
        }
        tp = line.tripProductId;
        trip = line.tripId;
        product = line.productId;
        cr = counts.customerReject.thousandths();
        fb = counts.fullBottleReturn.thousandths();
        al = counts.allowance.thousandths();
        cs = counts.cratesShortage.thousandths();
        es = counts.emptiesBottleShortage.thousandths();
        dd = counts.driverDebtPayment.kobo();
        q = line.prices.quantityPerCrate.thousandths();
        pp = line.prices.productPrice.kobo();
        cp = line.prices.cratePrice.kobo();
        // A product without a bottle price is stored with 0.
        bp = line.prices.bottlePrice ? line.prices.bottlePrice->kobo() : 0;
        can = line.prices.isCan() ? 1 : 0;
        rv = value.returnValue.kobo();
        cv = value.cratesValue.kobo();
        ev = value.emptiesValue.kobo();
        dv = value.driverDebtValue.kobo();
        tv = value.total.kobo();
        units = value.units.thousandths();
        add.execute(true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string url;
    long long users = 1000;
    long long staff = 0;
    long long trips = 0;
    long long trucks = 300;
    long long days = 5LL * 365;
    long long breakageEntries = 0;
    long long maintenance = 0;
    long long voucherLines = 0;
    long long inventoryItems = 0;
    long long stockMovements = 0;
    bool check = false;
    // Flags come in pairs with their value, so --check needs its 1. A last flag without a value is
    // ignored, as is an unknown flag together with its value. Text that is not a number makes
    // stoll throw.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--database") {
            url = argv[i + 1];
        } else if (flag == "--users") {
            users = std::stoll(argv[i + 1]);
        } else if (flag == "--staff") {
            staff = std::stoll(argv[i + 1]);
        } else if (flag == "--trips") {
            trips = std::stoll(argv[i + 1]);
        } else if (flag == "--trucks") {
            trucks = std::stoll(argv[i + 1]);
        } else if (flag == "--days") {
            days = std::stoll(argv[i + 1]);
        } else if (flag == "--breakages") {
            breakageEntries = std::stoll(argv[i + 1]);
        } else if (flag == "--maintenance") {
            maintenance = std::stoll(argv[i + 1]);
        } else if (flag == "--voucher-lines") {
            voucherLines = std::stoll(argv[i + 1]);
        } else if (flag == "--items") {
            inventoryItems = std::stoll(argv[i + 1]);
        } else if (flag == "--movements") {
            stockMovements = std::stoll(argv[i + 1]);
        } else if (flag == "--check") {
            check = std::stoll(argv[i + 1]) != 0;
        }
    }
    if (url.empty()) {
        std::cerr << "usage: fleet-bench-data --database URL [--users N]\n";
        return 2;
    }
    domain::initCrypto();
    db::Database database(db::DatabaseUrl::parse(url));
    auto sql = database.open();
    // Brings the schema up to date first, for the check as well as for filling.
    db::migrate(*sql);
    if (check) {
        // Checking ends the run before anything is generated. The exit code is 0 when the figures
        // agree and 1 when they differ; 2 is used for a missing database URL.
        const bool agree = bench::keptFiguresAgree(*sql, std::cerr);
        std::cerr << (agree ? "kept figures agree\n" : "kept figures differ\n");
        return agree ? 0 : 1;
    }

    // One hash for every generated user: hashing is deliberately slow.
    const std::string hash = domain::hashPassword(domain::randomPassword());
    const std::string now = domain::instantText(std::chrono::system_clock::now());
    const char* types[] = {"admin_accounting", "admin_logistic", "admin_manager", "admin_hr",
                           "admin_maintanance"};
    // Everything generated from here on belongs to one transaction, so nothing is kept until the
    // commit at the end.
    db::Transaction tx(*sql);
    // The result records what was done here and must be handed back to restoreTriggers below.
    const bool triggersAside = bench::setTriggersAside(*sql);
    for (long long i = 0; i < users; ++i) {
        const std::string name = "Bench Admin " + std::to_string(i);
        const std::string email = "bench" + std::to_string(i) + "@brenmoor.bench";
        const std::string type = types[i % 5];
        *sql << "INSERT INTO users (name, email, password_hash, role, admin_type, is_active, "
                "created_at, updated_at) VALUES (:n, :e, :p, 'admin', :t, 1, :c, :u)",
            soci::use(name), soci::use(email), soci::use(hash), soci::use(type), soci::use(now),
            soci::use(now);
    }
    // Staff of every type and status, spread like a real register (mostly active drivers).
    const char* roles[] = {"driver", "driver", "driver", "tmate", "tmate", "artisan", "staff"};
    const char* statuses[] = {"active",   "active",    "active",    "active",
                              "on_leave", "suspended", "terminated"};
    const char* firstNames[] = {"Ade",   "Bola",    "Chinedu", "Dayo",  "Emeka", "Funmi", "Garba",
                                "Hauwa", "Ifeanyi", "Joy",     "Kunle", "Lami",  "Musa",  "Ngozi"};
    const char* lastNames[] = {"Okafor",  "Bello", "Adeyemi", "Eze",     "Ibrahim", "Okonkwo",
                               "Balogun", "Nwosu", "Yusuf",   "Olawale", "Danjuma"};
    for (long long i = 0; i < staff; ++i) {
        // First names change with every row and last names every 14 rows, so pairs repeat after
        // 154. The running number keeps the full names distinct: i = 30 takes first name 2 and
        // last name 2.
        const std::string name = std::string(firstNames[i % 14]) + " " + lastNames[(i / 14) % 11] +
                                 " " + std::to_string(i);
        const std::string phone = "080" + std::to_string(10000000 + i);
        const std::string code = "BRN-" + std::to_string(100000 + i);
        const std::string role = roles[i % 7];
        // Dividing by 7 first moves the status on once per full round of roles, so every role
        // meets every status within 49 rows. With i % 7 for both, each role would be tied to one
        // status.
        const std::string status = statuses[(i / 7) % 7];
        // The day runs from 10 to 27, so it needs no zero padding and exists in January.
        const std::string employed = "2020-01-" + std::to_string(10 + i % 18);
        const long long salary = 15000000 + (i % 50) * 100000;
        const std::string email = "staff" + std::to_string(i) + "@brenmoor.bench";
        *sql << "INSERT INTO staff (name, phone_number, status, employment_date, base_salary, "
                "role, staff_code, email, created_at, updated_at) VALUES "
                "(:n, :p, :s, :d, :b, :r, :c, :e, :ca, :ua)",
            soci::use(name), soci::use(phone), soci::use(status), soci::use(employed),
            soci::use(salary), soci::use(role), soci::use(code), soci::use(email), soci::use(now),
            soci::use(now);
    }
    // Trips go first: they create the trucks and the trip products, and breakages are attached to
    // trip products. With no trips asked for, this run adds no trucks, and --trucks has no effect.
    if (trips > 0) {
        generateTrips(*sql, trips, trucks, days, now);
    }
    if (breakageEntries > 0) {
        generateBreakages(*sql, breakageEntries, now);
    }
    // Shares --days with the trips.
    if (maintenance > 0) {
        bench::generateMaintenance(*sql, maintenance, days, now);
    }
    // Comes before the books, because generateBooks switches the voucher triggers off and on
    // itself on PostgreSQL.
    bench::restoreTriggers(*sql, triggersAside);
    if (voucherLines > 0) {
        bench::generateBooks(*sql, voucherLines);
    }
    // Movements are passed on only when items are asked for; --movements alone does nothing.
    if (inventoryItems > 0) {
        bench::generateInventory(*sql, inventoryItems, stockMovements, now);
    }
    tx.commit();
    // These are the numbers asked for, not rows counted: fewer breakage entries are written when
    // there are fewer trip products.
    std::cerr << "generated " << users << " users, " << staff << " staff and " << trips
              << " trips, " << breakageEntries << " breakage entries requested\n";
    return 0;
}
