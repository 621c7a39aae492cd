/*
 * Serves four reports on truck maintenance records, by off-road reason, by truck, for a month and
 * for a week. Each builder loads its records through spells(), adds them up with Group and TatMean
 * and returns JSON; durations are whole hundredths of an hour until hours() renders them. Requests
 * reach a builder through keptForTheMinute, which first looks for a kept answer and otherwise lets
 * one request build it while others asking the same wait. Builders measure open downtime against
 * the `now` they are handed, cut to the minute, because the kept answer is named after that
 * minute.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "common/fixed_point.h"
#include "server/api/maintenance/maintenance_routes.h"
#include "server/api/shared/kept_read.h"
#include "server/api/shared/query_date.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"
#include "server/domain/maintenance/off_road_time.h"
#include "server/domain/maintenance/office_time.h"

namespace fleet::api {

namespace {

namespace maintenance = domain::maintenance;
using brenmoor::common::Date;

// One record as the analyses count it; hours are hundredths.
struct Spell {
    std::int64_t id = 0;
    std::string logDate;
    std::int64_t truckId = 0;
    std::string plate;
    std::string model;
    std::optional<std::string> reason;
    std::optional<std::string> complaint;
    std::string status;
    // Empty when no cost was entered, which is reported as null and not as zero.
    std::optional<std::int64_t> cost;
    // True once the record has a back-to-service date. Means of turn-around count only such
    // records.
    bool back = false;
    std::int64_t tat = 0;
    // For a record still open this depends on the `now` given to spells(), so it grows from one
    // minute to the next.
    std::int64_t downtime = 0;
};

// The period used when a request names neither date; All sets no limits.
enum class DefaultPeriod { All, Month, Week };

// The records of the asked period (a record belongs wholly to the period of its log date), with
// open records' downtime run on to `now`.
std::vector<Spell> spells(http::RequestContext& ctx, DefaultPeriod period,
                          std::chrono::sys_seconds now) {
    auto start = queryDate(ctx, "start_date");
    auto end = queryDate(ctx, "end_date");
    // The default applies only when both dates are missing. With one date given, the other side of
    // the range stays open.
    if (!start && !end) {
        const Date today = ctx.today();
        if (period == DefaultPeriod::Month) {
            start = Date::from_ymd(today.year(), today.month(), 1);
            // The first of the month is already one of its days, hence the minus one: in a month
            // of 30 days, 1 + 29 lands on the 30th.
            end = start->add_days(Date::days_in_month(today.year(), today.month()) - 1);
        } else if (period == DefaultPeriod::Week) {
            // Goes back to Monday, which ISO numbers 1: on a Wednesday, day 3, this adds 1 - 3 =
            // -2 days. Six days on is the Sunday that closes the week.
            start = today.add_days(1 - today.iso_weekday());
            end = start->add_days(6);
        }
    }
    SqlQuery query(
        "SELECT r.id, r.truck_id, r.log_date, r.back_to_service_date, r.complaint,"
        " r.repair_status, r.cost, t.plate_number, m.name AS model, o.reason"
        " FROM truck_maintenance r"
        " JOIN trucks t ON t.id = r.truck_id"
        " JOIN truck_brands b ON b.id = t.brand_id"
        " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
        " LEFT JOIN off_road_reasons o ON o.id = r.off_road_reason_id"
        " WHERE r.deleted_at IS NULL");
    if (start) {
        query.append(" AND r.log_date >= :start").bind(start->to_string());
    }
    if (end) {
        // The end date is inclusive. Log dates can carry a time of day, so the limit is "before
        // the next day", which keeps the whole of the last day in.
        query.append(" AND r.log_date < :end").bind(end->add_days(1).to_string());
    }
    if (auto truck = ctx.queryId("truck_id")) {
        query.append(" AND r.truck_id = :truck").bind(*truck);
    }
    // Newest first, with the id settling equal dates. The record lists in the answers keep this
    // order.
    query.append(" ORDER BY r.log_date DESC, r.id DESC");
    std::vector<Spell> result;
    query.each(ctx.db(), [&](const soci::row& row) {
        Spell s;
        s.id = rows::toInt(row, "id");
        s.truckId = rows::toInt(row, "truck_id");
        s.logDate = rows::text(row, "log_date");
        s.plate = rows::text(row, "plate_number");
        // A truck without a live model still needs a name to be grouped under in the monthly
        // summary.
        s.model = rows::optText(row, "model").value_or("No model");
        s.reason = rows::optText(row, "reason");
        s.complaint = rows::optText(row, "complaint");
        s.status = rows::text(row, "repair_status");
        s.cost = rows::optInt(row, "cost");
        const auto back = rows::optText(row, "back_to_service_date");
        s.back = back.has_value();
        // A spell without an end is an open one; its downtime is measured up to `now`, while the
        // turn-around is worked out from the spell alone.
        const maintenance::OffRoadSpell spell{
            maintenance::officeInstant(s.logDate),
            back ? std::optional(maintenance::officeInstant(*back)) : std::nullopt};
        s.tat = maintenance::turnAroundHours(spell);
        s.downtime = maintenance::downtimeHours(spell, now);
        result.push_back(std::move(s));
    });
    return result;
}

// Multiplying by ten turns hundredths into thousandths, the scale decimals are held in: 1.25 hours
// is 125 here and goes out as 1250 thousandths.
Json hours(std::int64_t hundredths) {
    return decimalJson(hundredths * 10);
}

// Mean turn-around of the records that are back, to 0.01 h; 0 when none is.
struct TatMean {
    std::int64_t sum = 0;
    std::int64_t count = 0;
    // An open record is left out of both the sum and the count, so it neither lowers nor raises
    // the mean.
    void add(const Spell& s) {
        if (s.back) {
            sum += s.tat;
            ++count;
        }
    }
    Json json() const {
        // Turn-arounds of 100, 125 and 125 sum to 350, and 350 / 3 rounds to 117, or 1.17 hours.
        // The test on count also keeps the division from meeting a zero.
        return hours(count ? brenmoor::common::fixed_point::mul_div_round(sum, 1, count) : 0);
    }
};

Json recordRow(const Spell& s) {
    return {{"id", s.id},
            {"log_date", maintenance::withOfficeOffset(s.logDate)},
            {"plate_number", s.plate},
            {"off_road_reason", s.reason ? Json(*s.reason) : Json()},
            {"complaint", s.complaint ? Json(*s.complaint) : Json()},
            {"repair_status", s.status},
            {"downtime_hours", hours(s.downtime)},
            {"tat_hours", hours(s.tat)},
            {"cost", s.cost ? moneyJson(*s.cost) : Json()}};
}

Json recordRows(const std::vector<Spell>& all) {
    Json out = Json::array();
    for (const auto& s : all) {
        out.push_back(recordRow(s));
    }
    return out;
}

// A plain sum over records: two records of one truck that cover the same hours are both counted in
// full.
std::int64_t totalDowntime(const std::vector<Spell>& all) {
    std::int64_t total = 0;
    for (const auto& s : all) {
        total += s.downtime;
    }
    return total;
}

// Running totals for one name. count, tat and downtime take in every record, but mean only those
// that are back, so the average is not tat divided by count: of three records, two back after 300
// and 500 and one open, the mean is 400 while count is 3.
struct Group {
    std::string name;
    std::int64_t count = 0;
    std::int64_t tat = 0;
    std::int64_t downtime = 0;
    TatMean mean;
    void add(const Spell& s) {
        ++count;
        tat += s.tat;
        downtime += s.downtime;
        mean.add(s);
    }
};

// Groups in order of first appearance, then sorted by count descending (name breaks ties).
template <typename Key>
std::vector<Group> groupBy(const std::vector<Spell>& all, Key key) {
    std::vector<Group> groups;
    // Maps a name to its position in groups. A position stays valid when the vector grows and
    // moves its elements, which a pointer would not.
    std::map<std::string, std::size_t> index;
    for (const auto& s : all) {
        const std::string name = key(s);
        // Offers the next free position. For a name already known, emplace changes nothing and
        // returns the existing entry, so the record joins that group.
        auto [it, added] = index.emplace(name, groups.size());
        if (added) {
            Group group;
            group.name = name;
            groups.push_back(group);
        }
        groups[it->second].add(s);
    }
    // Names are unique among the groups, so count and name together settle the order completely.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    return groups;
}

Json offRoadAnalysis(http::RequestContext& ctx, std::chrono::sys_seconds now) {
    const auto all = spells(ctx, DefaultPeriod::All, now);
    const std::int64_t downtime = totalDowntime(all);
    Json byReason = Json::array();
    for (const auto& g :
         groupBy(all, [](const Spell& s) { return s.reason.value_or("No reason"); })) {
        byReason.push_back({{"reason", g.name},
                            {"count", g.count},
                            {"downtime_hours", hours(g.downtime)},
                            {"avg_tat", g.mean.json()}});
    }
    // The days figure passes through hours() as well, which only does the scaling, so downtimeDays
    // is taken to answer in hundredths too.
    return Json({{"summary",
                  {{"total_records", static_cast<std::int64_t>(all.size())},
                   {"total_downtime_hours", hours(downtime)},
                   {"total_downtime_days", hours(maintenance::downtimeDays(downtime))}}},
                 {"by_reason", std::move(byReason)},
                 {"records", recordRows(all)}});
}

Json breakdownTat(http::RequestContext& ctx, std::chrono::sys_seconds now) {
    const auto all = spells(ctx, DefaultPeriod::All, now);
    std::int64_t totalTat = 0;
    for (const auto& s : all) {
        // Open records are included here, as they are in each group's total, so the totals by
        // truck add up to this one.
        totalTat += s.tat;
    }
    Json byTruck = Json::array();
    // Kept in a variable because the number of groups is also the number of trucks affected,
    // counted here by plate.
    const auto groups = groupBy(all, [](const Spell& s) { return s.plate; });
    for (const auto& g : groups) {
        byTruck.push_back({{"plate_number", g.name},
                           {"breakdowns", g.count},
                           {"total_tat", hours(g.tat)},
                           {"avg_tat", g.mean.json()},
                           {"downtime_hours", hours(g.downtime)}});
    }
    return Json({{"summary",
                  {{"trucks_affected", static_cast<std::int64_t>(groups.size())},
                   {"total_breakdowns", static_cast<std::int64_t>(all.size())},
                   {"total_tat", hours(totalTat)}}},
                 {"by_truck", std::move(byTruck)}});
}

Json monthlySummary(http::RequestContext& ctx, std::chrono::sys_seconds now) {
    const auto all = spells(ctx, DefaultPeriod::Month, now);
    std::map<std::string, std::int64_t> statuses;
    for (const auto& s : all) {
        // operator[] starts an unseen status at zero, which also lets the lookups below ask for
        // one that no record has.
        ++statuses[s.status];
    }
    Json byModel = Json::array();
    for (const auto& g : groupBy(all, [](const Spell& s) { return s.model; })) {
        byModel.push_back(
            {{"model", g.name}, {"count", g.count}, {"downtime_hours", hours(g.downtime)}});
    }
    Json byStatus = Json::array();
    // A fixed list, so that each of these statuses appears in this order even with a count of 0. A
    // record with some other status counts in total_records but has no line here.
    for (const char* status : {"pending", "in_progress", "completed", "on_hold"}) {
        byStatus.push_back({{"status", status}, {"count", statuses[status]}});
    }
    return Json({{"summary",
                  {{"total_records", static_cast<std::int64_t>(all.size())},
                   {"completed", statuses["completed"]},
                   {"in_progress", statuses["in_progress"]},
                   {"total_downtime_hours", hours(totalDowntime(all))}}},
                 {"by_model", std::move(byModel)},
                 {"by_status", std::move(byStatus)}});
}

Json weeklySummary(http::RequestContext& ctx, std::chrono::sys_seconds now) {
    const auto all = spells(ctx, DefaultPeriod::Week, now);
    TatMean mean;
    // Serves as a set: only the keys matter, and its size is the number of different trucks by id.
    std::map<std::int64_t, bool> trucks;
    for (const auto& s : all) {
        mean.add(s);
        trucks[s.truckId] = true;
    }
    return Json({{"summary",
                  {{"total_records", static_cast<std::int64_t>(all.size())},
                   {"trucks_affected", static_cast<std::int64_t>(trucks.size())},
                   {"total_downtime_hours", hours(totalDowntime(all))},
                   {"avg_tat", mean.json()}}},
                 {"records", recordRows(all)}});
}

// Five years of records make answers of a few megabytes; room for each analysis over a year and
// over five years, plain and compressed.
http::ResultCache& analyses() {
    // One cache shared by all four reports, created on first use, which C++ makes safe between
    // threads for a local static. The report's name in the key keeps their answers apart.
    static http::ResultCache cache(64, std::size_t{64} * 1024 * 1024);
    return cache;
}

// Thrown in place of building when no answer is kept, and caught in the same handler, so it tells
// a miss from a hit.
struct NotKept {};

// One lock per answer being built, so that the requests that miss together when a minute turns
// wait for one build instead of each making its own (sixteen builds of five years at once kept
// every worker busy for half a second).
std::shared_ptr<std::mutex> buildLock(const std::string& key) {
    // Guards the map of locks only. It is released on return, before the caller waits for its own
    // build lock, so one long build does not hold up requests for other answers.
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<std::mutex>> locks;
    const std::lock_guard<std::mutex> hold(guard);
    // The keys contain the minute and would pile up for ever; each call drops those whose lock no
    // request holds any longer.
    std::erase_if(locks, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = locks[key];
    // The map holds weak pointers, so a lock lives as long as some request has it. A request
    // arriving in that time gets the same mutex; a later one gets a new mutex under the same key.
    auto lock = slot.lock();
    if (!lock) {
        lock = std::make_shared<std::mutex>();
        slot = lock;
    }
    return lock;
}

// An open record's downtime counts whole minutes up to now, so an answer read within the minute
// it was built in is the answer built afresh: it is kept for that minute while the trips
// register (every table the records are read from) stands. Requests of one minute then share one
// build, however far back the range reaches.
http::ApiRouter::Handler keptForTheMinute(const char* what,
                                          Json (*build)(http::RequestContext&,
                                                        std::chrono::sys_seconds)) {
    // Captures the pointer `what`, not a copy of the text, so it must outlive the router; the
    // routes below pass string literals.
    return [what, build](http::RequestContext& ctx) {
        // Cut down to the minute, so 10:15:42 counts as 10:15:00. The same value names the answer
        // and measures the downtime, which makes every build within the minute give the same open
        // hours.
        const auto minute = std::chrono::floor<std::chrono::minutes>(ctx.now());
        const std::chrono::sys_seconds now = minute;
        const std::string kept =
            std::string(what) + "|" + std::to_string(minute.time_since_epoch().count());
        try {
            // The first look takes no build lock, so a request whose answer is already kept does
            // not wait behind a build.
            return keptRead(ctx, analyses(), "trips", kept, []() -> Json { throw NotKept{}; });
        } catch (const NotKept&) {
            // The query is part of the lock's key, so different ranges or trucks can be built side
            // by side. Declared before the guard below, the shared pointer is released after it,
            // and the mutex is still alive when it is unlocked.
            const auto lock = buildLock(kept + "|" + ctx.queryKey());
            const std::lock_guard<std::mutex> one(*lock);
            // Built by the request that held the lock before this one, or built here.
            return keptRead(ctx, analyses(), "trips", kept, [&] { return build(ctx, now); });
        }
    };
}

}  // namespace

// The name given with each builder must be unique among these routes: two reports with the same
// name would share kept answers for the same minute.
void registerMaintenanceAnalyticsRoutes(http::ApiRouter& router) {
    using domain::Right;
    router.get("/reports/maintenance/off-road-analysis", Right::Read,
               keptForTheMinute("off-road-analysis", offRoadAnalysis));
    router.get("/reports/maintenance/breakdown-tat", Right::Read,
               keptForTheMinute("breakdown-tat", breakdownTat));
    router.get("/reports/maintenance/monthly-summary", Right::Read,
               keptForTheMinute("monthly-summary", monthlySummary));
    router.get("/reports/maintenance/weekly-summary", Right::Read,
               keptForTheMinute("weekly-summary", weeklySummary));
}

}  // namespace fleet::api
