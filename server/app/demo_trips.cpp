/*
 * Makes up trips for the trucks that have a current driver, over three fixed weeks and the two
 * latest ones, and gives each trip its products. All variety comes from one number sequence drawn
 * on inside the nested loops, so the same trucks, products and date give the same choices, and one
 * draw more or less changes those after it. Trucks, assignments, products and rates must be stored
 * first; without trucks or products nothing is written. The odometers are refreshed once all trips
 * are in.
 */
#include "server/app/demo_trips.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/iso_week.h"
#include "server/api/fleet/odometer.h"
#include "server/api/fleet/rate_store.h"
#include "server/domain/trips/trip_journey.h"

namespace fleet::app {

namespace {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
namespace trips = domain::trips;

// slug is empty when the brand has no model; it decides which freight column a trip fills.
struct Truck {
    long long id = 0;
    long long brandId = 0;
    long long driverId = 0;
    std::string slug;
};

// The same sample office on every machine: a small fixed sequence instead of a random source.
class Sequence {
public:
    // Returns 0 to bound - 1, so bound must not be 0. Unsigned overflow simply wraps, which the
    // sequence relies on, and the upper bits are used because the low bits of such a generator
    // repeat quickly.
    unsigned next(unsigned bound) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % bound;
    }

private:
    unsigned state_ = 20260309u;
};

// The hour is printed as given, with no carry into the next day, so callers must stay below 24.
std::string instant(Date day, int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:00Z", day.to_string().c_str(), hour, minute);
    return text;
}

}  // namespace

void loadDemoTrips(soci::session& sql, Date today, const std::string& now) {
    std::vector<Truck> trucks;
    {
        Truck t;
        std::string slug;
        soci::indicator slugInd = soci::i_null;
        // The inner join on open assignments leaves out trucks with nobody assigned. The model is
        // a left join, so its slug can be NULL and needs the indicator; soci throws when a NULL
        // arrives without one.
        soci::statement st =
            (sql.prepare << "SELECT k.id, k.brand_id, a.driver_id, m.slug FROM trucks k"
                            " JOIN truck_brands b ON b.id = k.brand_id"
                            " LEFT JOIN truck_models m ON m.id = b.model_id"
                            " JOIN truck_assignments a ON a.truck_id = k.id"
                            " AND a.unassigned_at IS NULL"
                            " WHERE k.deleted_at IS NULL ORDER BY k.id",
             soci::into(t.id), soci::into(t.brandId), soci::into(t.driverId),
             soci::into(slug, slugInd));
        st.execute();
        while (st.fetch()) {
            t.slug = slugInd == soci::i_ok ? slug : "";
            trucks.push_back(t);
        }
    }
    std::vector<long long> products;
    {
        long long id = 0;
        soci::statement st = (sql.prepare << "SELECT id FROM products ORDER BY id", soci::into(id));
        st.execute();
        while (st.fetch()) {
            products.push_back(id);
        }
    }
    // Also guards the product draw below, where an empty list would mean a remainder by 0.
    if (trucks.empty() || products.empty()) {
        return;
    }
    const auto rates = api::loadRateBook(sql);

    // Weeks 10 to 12 of 2026 (around the rate change), then the latest two weeks to today.
    std::set<Date> mondays;
    for (int week = 10; week <= 12; ++week) {
        mondays.insert(brenmoor::common::iso_week_monday({2026, week}));
    }
    const Date thisMonday = brenmoor::common::iso_week_monday(brenmoor::common::iso_week_of(today));
    // The set drops repeats: with today in week 13 of 2026, last week is week 12 again, and its
    // trips are still made only once.
    mondays.insert(thisMonday.add_days(-7));
    mondays.insert(thisMonday);

    static const char* kCustomers[] = {"Nigerian Breweries Depot", "Shoprite Lekki",
                                       "Ikeja Distributors",       "Ibadan Wholesale",
                                       "Abeokuta Beverages",       "Benin Cold Drinks"};
    static const char* kLocations[] = {"Apapa",  "Lekki",    "Ikeja",
                                       "Ibadan", "Abeokuta", "Benin City"};
    // Runs in step with kCustomers and kLocations: one draw of 0 to 5 picks the same place in all
    // three, so they must keep six entries each.
    static const int kLegKm[] = {45, 60, 35, 130, 105, 320};
    Sequence random;
    int shipment = 480100;
    for (const Date monday : mondays) {
        // Monday to Saturday; Sundays get no trips.
        for (int weekday = 0; weekday < 6; ++weekday) {
            const Date day = monday.add_days(weekday);
            if (day > today) {
                break;
            }
            for (const Truck& truck : trucks) {
                if (random.next(10) < 3) {
                    continue;  // resting, loading or in the workshop
                }
                const unsigned where = random.next(6);
                // Adds 0 to 9.75 km in quarter kilometres: a 60 km leg with a draw of 10 becomes
                // 60,000 + 2,500 thousandths, or 62.5 km.
                const Decimal kilometer =
                    Decimal::from_thousandths((kLegKm[where] * 1000) + random.next(40) * 250);
                const Decimal singleLeg = trips::singleLegKm(2, kilometer);
                // Looked up by the trip's own day, so trips on either side of a rate change can
                // carry different rates.
                const auto rate = rates.rateFor(truck.brandId, day);
                // KT freight is typed on the income report; the demo shows it already typed.
                const bool manualFleet = truck.slug == "kt";
                // One of the two freight columns is filled and the other is NULL. Typed freight
                // runs from 25,000,000 to 34,500,000 in steps of 500,000, and only that case uses
                // up a draw.
                soci::indicator computedInd = manualFleet ? soci::i_null : soci::i_ok;
                long long computed =
                    manualFleet ? 0 : trips::computedFreight(singleLeg, rate.perKm).kobo();
                soci::indicator manualInd = manualFleet ? soci::i_ok : soci::i_null;
                long long manual = manualFleet ? 25000000LL + random.next(20) * 500000LL : 0;
                soci::indicator overrideInd = rate.overrideId ? soci::i_ok : soci::i_null;
                long long overrideId = rate.overrideId.value_or(0);
                // A trip 8 days back is settled, one 7 days back is still pending.
                const bool settled = day.days_since(today) < -7;
                // A settled trip has its times without a draw, because || stops early; about half
                // of the others get them.
                const bool tracked = settled || random.next(2) == 0;
                // The number must differ for each trip, as the id is read back by waybill after
                // the insert.
                const std::string waybill = "SH-" + std::to_string(shipment++);
                const std::string customer = kCustomers[where];
                const std::string location = kLocations[where];
                const std::string date = day.to_string();
                const std::string cod = settled ? "confirmed" : "pending";
                const std::string status = settled ? "delivered" : "pending";
                const long long km = kilometer.thousandths();
                const long long centi = singleLeg.thousandths() / 10;
                // Whole-number division on the base leg, without the random extra: 45 gives 90,000
                // / 3 = 30,000, and 35 gives 23,333.
                const long long diesel = (kLegKm[where] * 2 * 1000) / 3;
                const long long rateMilli = rate.perKm.thousandths();
                const int startHour = 6 + static_cast<int>(random.next(3));
                // A 320 km leg takes 1 + 5 = 6 hours. From the latest start at 8, the last arrival
                // is at 8 + 12 + 1, so 21:40, still on the same day.
                const int legHours = 1 + kLegKm[where] / 60;
                std::string loaded = instant(day, startHour - 1, 30);
                std::string times[4] = {instant(day, startHour, 0),
                                        instant(day, startHour + legHours, 15),
                                        instant(day, startHour + legHours + 1, 0),
                                        instant(day, startHour + 2 * legHours + 1, 40)};
                // Covers the four leg times only; loaded_at is stored either way.
                soci::indicator timeInd = tracked ? soci::i_ok : soci::i_null;
                sql << "INSERT INTO trips (trip_date, waybill_number, truck_id, driver_id,"
                       " kilometer_milli, single_leg_centi, diesel_milli, customer, location,"
                       " loading_location, cod_status, status, trip_leg, no_of_trip, rate_milli,"
                       " rate_override_id, computed_freight, manual_freight, loaded_at,"
                       " departure_time_1st_leg, arrival_time_1st_leg, departure_time_2nd_leg,"
                       " arrival_time_2nd_leg, created_at, updated_at) VALUES (:d, :w, :t, :dr,"
                       " :km, :sl, :di, :cu, :lo, 'Ikeja Brewery', :cod, :st, 2, 1, :r, :o, :cf,"
                       " :mf, :la, :d1, :a1, :d2, :a2, :c, :u)",
                    soci::use(date), soci::use(waybill), soci::use(truck.id),
                    soci::use(truck.driverId), soci::use(km), soci::use(centi), soci::use(diesel),
                    soci::use(customer), soci::use(location), soci::use(cod), soci::use(status),
                    soci::use(rateMilli), soci::use(overrideId, overrideInd),
                    soci::use(computed, computedInd), soci::use(manual, manualInd),
                    soci::use(loaded), soci::use(times[0], timeInd), soci::use(times[1], timeInd),
                    soci::use(times[2], timeInd), soci::use(times[3], timeInd), soci::use(now),
                    soci::use(now);
                long long tripId = 0;
                sql << "SELECT id FROM trips WHERE waybill_number = :w", soci::use(waybill),
                    soci::into(tripId);
                std::vector<long long> carried = {products[random.next(products.size())]};
                // A second draw equal to the first is dropped, so a trip carries one product or
                // two different ones.
                if (const long long other = products[random.next(products.size())];
                    other != carried[0]) {
                    carried.push_back(other);
                }
                for (const long long product : carried) {
                    // 200 to 599 whole units, held in thousandths.
                    const long long quantity = (200 + random.next(400)) * 1000LL;
                    sql << "INSERT INTO trip_products (trip_id, product_id, quantity_milli,"
                           " created_at) VALUES (:t, :p, :q, :c)",
                        soci::use(tripId), soci::use(product), soci::use(quantity), soci::use(now);
                }
            }
        }
    }
    // Comes after the loops so that each truck is refreshed with all its new trips in place, not
    // once per trip.
    for (const Truck& truck : trucks) {
        api::Odometer(sql).refresh(truck.id);
    }
}

}  // namespace fleet::app
