/*
 * Derives a truck's odometer from its newest reading plus the later trips, and stores the result
 * on the truck row. One private sum answers both the question for a given day and the kept value,
 * so the two follow the same rules. A writer locks its trucks first, changes readings or trips,
 * then refreshes, all in one transaction.
 */
#include "server/api/fleet/odometer.h"

#include <algorithm>

#include "server/db/database.h"

namespace fleet::api {

const std::string& Odometer::currentMetresSql() {
    static const std::string kSql = "t.odometer_metres";
    return kSql;
}

// Reads the kept column, not the readings, so the answer is as fresh as the truck's last refresh.
std::int64_t Odometer::currentMetres(std::int64_t truckId) {
    long long metres = 0;
    const long long id = truckId;
    sql_ << "SELECT odometer_metres FROM trucks WHERE id = :id", soci::use(id), soci::into(metres);
    return metres;
}

std::int64_t Odometer::metresOn(std::int64_t truckId, brenmoor::common::Date day) {
    return computeMetres(truckId, day);
}

std::int64_t Odometer::computeMetres(std::int64_t truckId,
                                     std::optional<brenmoor::common::Date> upTo) {
    const long long id = truckId;
    // With no bound, a date after any trip: dates are yyyy-mm-dd text.
    const std::string until = upTo ? upTo->to_string() : std::string("9999-12-31");
    long long readingMetres = 0;
    std::string readingDate;
    std::string recordedAt;
    soci::indicator found = soci::i_null;
    sql_ << "SELECT reading_metres, reading_date, recorded_at FROM odometer_readings"
            " WHERE truck_id = :t AND reading_date <= :d"
            " ORDER BY reading_date DESC, recorded_at DESC, id DESC LIMIT 1",
        soci::use(id), soci::use(until), soci::into(readingMetres, found), soci::into(readingDate),
        soci::into(recordedAt);
    // Without a reading up to the bound the count starts at 0 metres, and "0000-00-00" sorts
    // before real dates as text, so the truck's live trips up to the bound are all summed.
    if (!sql_.got_data() || found != soci::i_ok) {
        readingMetres = 0;
        readingDate = "0000-00-00";
        recordedAt.clear();
    }
    // Trips of the reading's own day count when recorded after the reading.
    long long centi = 0;
    // SUM over no rows is NULL, not 0, so the indicator has to be checked before centi is used.
    soci::indicator sumNull = soci::i_ok;
    sql_ << "SELECT SUM(single_leg_centi) FROM trips"
            " WHERE truck_id = :t AND deleted_at IS NULL AND trip_date <= :u"
            " AND (trip_date > :rd OR (trip_date = :rd2 AND created_at > :ra))",
        soci::use(id), soci::use(until), soci::use(readingDate), soci::use(readingDate),
        soci::use(recordedAt), soci::into(centi, sumNull);
    if (sumNull != soci::i_ok) {
        centi = 0;
    }
    // A hundredth of a kilometre is 10 metres: a reading of 120000 plus trips of 1234 gives 120000
    // + 12340 = 132340.
    return readingMetres + centi * 10;
}

// Passes no bound, so a trip dated after today already counts in the kept value, while metresOn
// for today leaves it out.
void Odometer::refresh(std::int64_t truckId) {
    const long long id = truckId;
    const long long metres = computeMetres(truckId, std::nullopt);
    sql_ << "UPDATE trucks SET odometer_metres = :m WHERE id = :id", soci::use(metres),
        soci::use(id);
}

void Odometer::lockTrucks(std::vector<std::int64_t> truckIds) {
    if (db::dialectOf(sql_) != db::Dialect::Postgresql) {
        return;
    }
    // Two transactions sharing trucks must lock them in the same order; {7, 3, 7} becomes {3, 7}.
    std::sort(truckIds.begin(), truckIds.end());
    truckIds.erase(std::unique(truckIds.begin(), truckIds.end()), truckIds.end());
    for (const std::int64_t truckId : truckIds) {
        const long long id = truckId;
        long long found = 0;
        // The lock the refresh's UPDATE takes: a trip's insert (its key share on the truck) does
        // not wait for it, a truck's delete or change does.
        sql_ << "SELECT id FROM trucks WHERE id = :id FOR NO KEY UPDATE", soci::use(id),
            soci::into(found);
    }
}

void Odometer::record(std::int64_t truckId, std::int64_t metres, brenmoor::common::Date day,
                      const std::string& source, std::int64_t userId,
                      const std::string& recordedAt) {
    const long long truck = truckId;
    const long long value = metres;
    const long long user = userId;
    const std::string date = day.to_string();
    sql_ << "INSERT INTO odometer_readings (truck_id, reading_metres, reading_date, source, "
            "recorded_by, recorded_at) VALUES (:t, :m, :d, :s, :u, :r)",
        soci::use(truck), soci::use(value), soci::use(date), soci::use(source), soci::use(user),
        soci::use(recordedAt);
    // A backdated reading does not displace a newer one, because computeMetres picks by date and
    // not by order of insertion.
    refresh(truckId);
}

}  // namespace fleet::api
