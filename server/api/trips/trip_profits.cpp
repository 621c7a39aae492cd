/*
 * Holds one process-wide reader of trip profit behind a mutex, and writes a profit into JSON.
 * Installing again replaces the reader; a lookup copies it under the lock and calls the copy after
 * release, so a slow query does not block other lookups.
 */
#include "server/api/trips/trip_profits.h"

#include <mutex>

namespace fleet::api {

namespace {
std::mutex& profitReaderMutex() {
    static std::mutex mutex;
    return mutex;
}
TripProfitReader& installedProfitReader() {
    static TripProfitReader reader;
    return reader;
}
}  // namespace

void installTripProfitReader(TripProfitReader reader) {
    const std::lock_guard lock(profitReaderMutex());
    installedProfitReader() = std::move(reader);
}

TripProfitMap tripProfitsOfWeeks(soci::session& sql,
                                 const std::set<brenmoor::common::IsoWeek>& weeks) {
    TripProfitReader reader;
    {
        const std::lock_guard lock(profitReaderMutex());
        reader = installedProfitReader();
    }
    // Calling an empty std::function throws, hence the test before the call.
    return reader ? reader(sql, weeks) : TripProfitMap{};
}

void putProfit(Json& object, const domain::reports::TripProfit& profit) {
    object["profit"] = moneyJson(profit.profit.kobo());
    object["margin"] =
        profit.marginPct ? decimalJson(profit.marginPct->thousandths()) : Json(nullptr);
}

}  // namespace fleet::api
