/*
 * Adds a workshop history to trucks that already exist, so trucks and trips must be loaded first.
 * Records are dealt to the trucks in turn while their dates move forward, collected in parallel
 * vectors and flushed in batches. Each truck then gets one service and a next due kilometre, and
 * those left with an open record change status. Odometer figures come from running trip totals
 * held in memory, or from the service's own rule once readings exist. Everything follows from the
 * record number and today's date, with no random draws.
 */
#include "bench/service/generate_maintenance.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "common/date.h"
#include "server/api/fleet/odometer.h"
#include "server/api/maintenance/compliance_report.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::bench {

namespace {

using brenmoor::common::Date;

// One truck's live trips by date with the distance run up to each: what its odometer read at the
// end of a day, for a truck without readings (the generated ones have none).
struct Distances {
    // Sorted by date, with the total at the same index including that trip.
    std::vector<std::string> dates;
    std::vector<long long> runningMetres;

    long long onDay(const std::string& day) const {
        // Finds the last trip on or before the day. Trips of 10, 20 and 5 metres on the 1st, 1st
        // and 3rd give totals of 10, 30 and 35, so the 1st and 2nd both answer 30 and an earlier
        // day 0. Comparing as text relies on year-first, zero-padded dates.
        const auto after = std::upper_bound(dates.begin(), dates.end(), day);
        return after == dates.begin()
                   ? 0
                   : runningMetres[static_cast<std::size_t>(after - dates.begin() - 1)];
    }
};

std::map<long long, Distances> tripDistances(soci::session& sql) {
    std::map<long long, Distances> byTruck;
    std::vector<long long> trucks(10000), centis(10000);
    std::vector<std::string> dates(10000);
    // The running totals depend on this order: by truck, then by date.
    soci::statement st = (sql.prepare << "SELECT truck_id, trip_date, single_leg_centi FROM trips"
                                         " WHERE deleted_at IS NULL ORDER BY truck_id, trip_date",
                          soci::into(trucks), soci::into(dates), soci::into(centis));
    st.execute();
    while (st.fetch()) {
        for (std::size_t i = 0; i < trucks.size(); ++i) {
            auto& d = byTruck[trucks[i]];
            const long long before = d.runningMetres.empty() ? 0 : d.runningMetres.back();
            d.dates.push_back(dates[i]);
            // Hundredths of a kilometre to metres: 12,345 become 123,450.
            d.runningMetres.push_back(before + centis[i] * 10);
        }
        // SOCI shrinks the vectors to the rows it fetched, so they are widened again before the
        // next fetch.
        trucks.resize(10000);
        centis.resize(10000);
        dates.resize(10000);
    }
    return byTruck;
}

std::string twoDigits(long long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

void generateMaintenance(soci::session& sql, long long records, long long days,
                         const std::string& now) {
    std::vector<long long> truckIds;
    {
        long long id = 0;
        soci::statement st =
            (sql.prepare << "SELECT id FROM trucks WHERE deleted_at IS NULL ORDER BY id",
             soci::into(id));
        st.execute();
        while (st.fetch()) {
            truckIds.push_back(id);
        }
    }
    // Also keeps the divisions by the truck count and by `records` below away from zero.
    if (truckIds.empty() || records <= 0) {
        return;
    }
    long long readings = 0;
    sql << "SELECT COUNT(*) FROM odometer_readings", soci::into(readings);
    const auto distances = tripDistances(sql);
    const auto odometerOn = [&](long long truck, const Date& day) -> long long {
        // Trucks with readings take the service's own (slower) rule.
        if (readings > 0) {
            return api::Odometer(sql).metresOn(truck, day);
        }
        const auto found = distances.find(truck);
        return found == distances.end() ? 0 : found->second.onDay(day.to_string());
    };

    const char* reasons[] = {"Engine fault", "Tyre change", "Brake repair",
                             "Gearbox",      "Accident",    "Scheduled service"};
    std::vector<long long> reasonIds;
    for (const char* reason : reasons) {
        const std::string text = reason;
        long long id = 0;
        sql << "INSERT INTO off_road_reasons (reason, description, is_active, created_at,"
               " updated_at) VALUES (:r, :d, 1, :c, :u) RETURNING id",
            soci::use(text), soci::use(text), soci::use(now), soci::use(now), soci::into(id);
        reasonIds.push_back(id);
    }

    const Date today = domain::officeDate(std::chrono::system_clock::now());
    const auto truckCount = static_cast<long long>(truckIds.size());
    const char* locations[] = {"Apapa Workshop", "Ikeja Yard", "Ibadan Depot", "Roadside"};
    const char* statuses[] = {"completed", "completed", "completed", "on_hold"};
    constexpr std::size_t kBatch = 5000;
    std::vector<long long> truck, reason, cost, metres;
    std::vector<std::string> logged, back, location, status, complaint;
    std::vector<soci::indicator> backInd, costInd;
    std::vector<bool> inMaintenance(truckIds.size(), false);
    const auto flush = [&] {
        // The closing call may find nothing left, and SOCI does not accept empty vectors.
        if (truck.empty()) {
            return;
        }
        const std::vector<std::string> stamps(truck.size(), now);
        sql << "INSERT INTO truck_maintenance (truck_id, off_road_reason_id, log_date,"
               " back_to_service_date, incident_repair_location, complaint, repair_status, cost,"
               " odometer_metres, created_at, updated_at)"
               " VALUES (:t, :o, :l, :b, :loc, :c, :s, :cost, :m, :ca, :ua)",
            soci::use(truck), soci::use(reason), soci::use(logged), soci::use(back, backInd),
            soci::use(location), soci::use(complaint), soci::use(status), soci::use(cost, costInd),
            soci::use(metres), soci::use(stamps), soci::use(stamps);
        for (auto* v : {&truck, &reason, &cost, &metres}) {
            v->clear();
        }
        for (auto* v : {&logged, &back, &location, &status, &complaint}) {
            v->clear();
        }
        backInd.clear();
        costInd.clear();
    };
    for (long long n = 0; n < records; ++n) {
        const auto which = static_cast<std::size_t>(n % truckCount);
        // Dates rise with n from `days` days ago. With 1,000 records over 365 days, record 500
        // falls 365 - 182 = 183 days ago and the last one yesterday.
        const Date day = today.add_days(-days + (n * days) / records);
        const long long hour = 6 + n % 12;
        const long long hoursOff = 2 + (n * 7) % 96;
        // Hours counted from midnight of the log date. Record 50 starts at 8 and takes 64 hours,
        // so 72 means three days later at hour 0.
        const long long backHour = hour + hoursOff;
        const Date backDay = day.add_days(backHour / 24);
        // The last record of every tenth truck is still open, as is any not back by today.
        const bool open = (n >= records - truckCount && which % 10 == 0) || backDay >= today;
        truck.push_back(truckIds[which]);
        reason.push_back(reasonIds[static_cast<std::size_t>(n % 6)]);
        logged.push_back(day.to_string() + "T" + twoDigits(hour) + ":" + twoDigits(n % 60));
        // Filled for open records too, to keep the vectors aligned; the indicator turns it into
        // NULL.
        back.push_back(backDay.to_string() + "T" + twoDigits(backHour % 24) + ":" +
                       twoDigits(n % 60));
        backInd.push_back(open ? soci::i_null : soci::i_ok);
        location.emplace_back(locations[n % 4]);
        complaint.push_back("Reported by driver, job " + std::to_string(n));
        // The same remainder picks the location, so the on_hold records are the roadside ones.
        status.emplace_back(open ? "in_progress" : statuses[n % 4]);
        // One record in five has no cost: the 0 is a placeholder under a null indicator.
        cost.push_back(n % 5 == 0 ? 0 : (1 + n % 200) * 500000);
        costInd.push_back(n % 5 == 0 ? soci::i_null : soci::i_ok);
        metres.push_back(odometerOn(truckIds[which], day));
        if (open) {
            inMaintenance[which] = true;
        }
        if (truck.size() == kBatch) {
            flush();
        }
    }
    flush();

    // One service a truck, 30 to 120 days ago, read off its odometer that day: spread over the
    // interval, so the report holds compliant, due and overdue trucks.
    std::map<long long, long long> intervals;
    // Read once into a map, since the loop below needs the interval by truck id.
    for (const auto& row : api::ComplianceReport(sql, today).rows()) {
        intervals[row.id] = row.interval;
    }
    for (std::size_t i = 0; i < truckIds.size(); ++i) {
        const long long id = truckIds[i];
        if (inMaintenance[i]) {
            // Only an active truck changes; one with another status keeps it.
            sql << "UPDATE trucks SET status = 'maintenance' WHERE id = :id AND status = 'active'",
                soci::use(id);
        }
        const Date serviced = today.add_days(-30 - static_cast<int>(i % 91));
        // Cut to whole kilometres, so the stored reading and the next due figure start from the
        // same number: 123,450 metres give 123 km, a reading of 123,000 and a next due of 123 plus
        // the interval.
        const long long km = odometerOn(id, serviced) / 1000;
        const long long serviceMetres = km * 1000;
        const std::string date = serviced.to_string();
        sql << "INSERT INTO truck_services (truck_id, service_date, odometer_metres, recorded_at)"
               " VALUES (:t, :d, :m, :r)",
            soci::use(id), soci::use(date), soci::use(serviceMetres), soci::use(now);
        const long long nextDue = km + intervals[id];
        sql << "UPDATE trucks SET next_due_at_km = :n WHERE id = :id", soci::use(nextDue),
            soci::use(id);
    }
}

}  // namespace fleet::bench
