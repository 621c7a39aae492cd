/*
 * Writes the off-road reasons first, then maintenance records that find their truck by plate and
 * their reason by text, and last the recorded services. The trucks must already be stored with
 * their odometers set, because records and services take the reading from the truck's row at this
 * moment. A record without a return date also puts its truck into maintenance status, so that the
 * two agree.
 */
#include "server/app/demo_maintenance.h"

#include <string>

#include "server/domain/fleet/office_calendar.h"

namespace fleet::app {

namespace {

// Gives 0 when no truck has the plate. The inserts below select from trucks by this id, so an id
// that matches no truck adds no row.
long long truckId(soci::session& sql, const std::string& plate) {
    long long id = 0;
    sql << "SELECT id FROM trucks WHERE plate_number = :p", soci::use(plate), soci::into(id);
    return id;
}

// Looks for the whole text, so the reasons must be inserted before the records that name them; 0
// means not found.
long long reasonId(soci::session& sql, const std::string& reason) {
    long long id = 0;
    sql << "SELECT id FROM off_road_reasons WHERE reason = :r", soci::use(reason), soci::into(id);
    return id;
}

}  // namespace

void loadDemoMaintenance(soci::session& sql, const domain::Clock& clock) {
    // Read once, so that now and today belong to the same moment even when loading runs across
    // midnight.
    const auto instant = clock();
    const std::string now = domain::instantText(instant);
    const brenmoor::common::Date today = domain::officeDate(instant);
    // Joins the office date, a T and the given time: at(1, "08:00") is yesterday's office date
    // followed by T08:00.
    auto at = [&today](int daysBack, const char* time) {
        return today.add_days(-daysBack).to_string() + "T" + time;
    };

    struct Reason {
        const char* reason;
        const char* description;
        int active;
    };
    static const Reason kReasons[] = {
        {"Engine Breakdown", "Engine failure or overheating on the road", 1},
        {"Tyre Burst", "Tyre blow-out or puncture needing replacement", 1},
        {"Brake Failure", "Brake pads, lines or air system", 1},
        {"Scheduled Service", "Planned service at the interval", 1},
        {"Accident Damage", "Body or chassis damage after a collision", 1},
        {"Gearbox Overhaul", "", 0},
    };
    for (const auto& r : kReasons) {
        const std::string reason = r.reason;
        const std::string description = r.description;
        // An empty description is stored as NULL, as for the gearbox reason, which is also the one
        // inactive entry.
        soci::indicator described = description.empty() ? soci::i_null : soci::i_ok;
        const int active = r.active;
        sql << "INSERT INTO off_road_reasons (reason, description, is_active, created_at,"
               " updated_at) VALUES (:r, :d, :a, :c, :u)",
            soci::use(reason), soci::use(description, described), soci::use(active), soci::use(now),
            soci::use(now);
    }

    struct Record {
        const char* plate;
        const char* reason;
        std::string logDate;
        std::string backDate;  // empty: still off the road
        const char* status;
        // 18000050 is 180,000.50 naira.
        long long costKobo;  // 0: no cost entered
        const char* location;
        const char* complaint;
        const char* artisan;
    };
    // Not static like the other tables, because its dates depend on today.
    const Record records[] = {
        {"KTU-310-LG", "Engine Breakdown", at(1, "08:00"), "", "in_progress", 25000000,
         "Lagos Workshop", "Engine overheating on the Ibadan road", "Godwin Akpan"},
        {"EKY-221-AA", "Tyre Burst", at(0, "07:30"), "", "pending", 0, "Sagamu Interchange",
         "Rear offside tyre burst", ""},
        {"LSR-456-KT", "Brake Failure", at(10, "08:00"), at(8, "14:30"), "completed", 18000050,
         "Lagos Workshop", "Air brake pressure dropping", "Ifeanyi Madu"},
        {"FST-902-XY", "Scheduled Service", at(20, "09:00"), at(19, "17:15"), "completed", 9500000,
         "Apapa Yard", "Interval service", "Godwin Akpan"},
        {"MUS-118-KJ", "Accident Damage", at(6, "13:00"), at(2, "10:00"), "completed", 42000000,
         "Ota Body Shop", "Front bumper and headlamp damaged", "Ifeanyi Madu"},
        {"KJA-123-XA", "Engine Breakdown", at(35, "10:15"), at(33, "16:45"), "completed", 31000000,
         "Lagos Workshop", "Injector pump failure", "Godwin Akpan"},
    };
    for (const auto& r : records) {
        const long long truck = truckId(sql, r.plate);
        const long long reason = reasonId(sql, r.reason);
        const std::string back = r.backDate;
        soci::indicator backInd = back.empty() ? soci::i_null : soci::i_ok;
        const long long cost = r.costKobo;
        soci::indicator costInd = cost == 0 ? soci::i_null : soci::i_ok;
        const std::string status = r.status;
        const std::string location = r.location;
        const std::string complaint = r.complaint;
        const std::string artisan = r.artisan;
        soci::indicator artisanInd = artisan.empty() ? soci::i_null : soci::i_ok;
        // The odometer value comes from the truck's own row, which is why truck is bound twice:
        // first for truck_id and last for the WHERE. Binding goes by position, so the order of the
        // soci::use calls must follow the placeholders.
        sql << "INSERT INTO truck_maintenance (truck_id, off_road_reason_id, log_date,"
               " back_to_service_date, incident_repair_location, complaint, repair_status,"
               " artisan_name, cost, odometer_metres, created_at, updated_at)"
               " SELECT :t, :o, :l, :b, :loc, :c, :s, :a, :cost, odometer_metres, :ca, :ua"
               " FROM trucks WHERE id = :id",
            soci::use(truck), soci::use(reason), soci::use(r.logDate), soci::use(back, backInd),
            soci::use(location), soci::use(complaint), soci::use(status),
            soci::use(artisan, artisanInd), soci::use(cost, costInd), soci::use(now),
            soci::use(now), soci::use(truck);
        // Two records have no return date, one in progress and one pending; their trucks are
        // marked as off the road here.
        if (back.empty()) {
            sql << "UPDATE trucks SET status = 'maintenance' WHERE id = :id", soci::use(truck);
        }
    }

    // One truck past its interval and one inside the due band: services read well behind the
    // current odometer.
    struct Service {
        const char* plate;
        long long kmBehind;
        int daysBack;
    };
    static const Service kServices[] = {{"KJA-123-XA", 10750, 70}, {"APP-789-BD", 9400, 45}};
    for (const auto& s : kServices) {
        const long long truck = truckId(sql, s.plate);
        // Kilometres become metres to match the odometer: 10750 gives 10,750,000. A truck now at
        // 50,000 km gets a service reading of 39,250 km, which leaves 10,750 km driven since.
        const long long behind = s.kmBehind * 1000;
        const std::string date = today.add_days(-s.daysBack).to_string();
        sql << "INSERT INTO truck_services (truck_id, service_date, odometer_metres, recorded_at)"
               " SELECT id, :d, odometer_metres - :k, :r FROM trucks WHERE id = :id",
            soci::use(date), soci::use(behind), soci::use(now), soci::use(truck);
    }
}

}  // namespace fleet::app
