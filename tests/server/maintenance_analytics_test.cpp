// The maintenance analyses over HTTP, on both engines: their figures over a fixture of open and
// closed records on the edges of the asked periods, and kept answers that match a fresh build
// after every kind of write to the tables they read.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::maintenance_analytics {
namespace {

using nlohmann::json;

class MaintenanceAnalyticsTest : public ServiceTest {
protected:
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-14"}; }

    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        token_ = signInAsOwner();
        const long long model = created(
            "/truck-models",
            {{"name", "Hino 500"}, {"slug", "hino_500"}, {"default_fuel_source", "yard"}}, token_);
        const long long hino = created(
            "/truck-brands",
            {{"name", "Hino"}, {"model_id", model}, {"service_interval_km", 15000}}, token_);
        abc_ = truck("ABC-123", hino);
        xyz_ = truck("XYZ-789", hino);
        engine_ = created("/off-road-reasons", {{"reason", "Engine"}}, token_);
        tyres_ = created("/off-road-reasons", {{"reason", "Tyres"}}, token_);
    }

    long long truck(const std::string& plate, long long brandId) {
        return created("/trucks",
                       {{"plate_number", plate},
                        {"brand_id", brandId},
                        {"year", 2021},
                        {"current_odometer", 1000},
                        {"status", "active"},
                        {"next_due_at_km", ""},
                        {"initial_last_service_date", ""}},
                       token_);
    }
    static json record(long long truckId, const std::string& logged, const std::string& back,
                       const std::string& status, json reason = nullptr) {
        return {{"truck_id", truckId},
                {"off_road_reason_id", reason},
                {"log_date", logged},
                {"back_to_service_date", back},
                {"cost", 1500},
                {"repair_status", status},
                {"incident_repair_location", "Lagos Workshop"},
                {"complaint", ""},
                {"artisan_name", ""},
                {"remark", ""}};
    }
    long long add(const json& body) { return created("/truck-maintenance", body, token_); }
    json get(const std::string& path) { return data(path, token_); }
    void put(long long id, const json& body) {
        auto response = send("PUT", "/truck-maintenance/" + std::to_string(id), body, token_);
        ASSERT_EQ(response.status, 200) << response.body;
    }

    std::string token_;
    long long abc_ = 0;
    long long xyz_ = 0;
    long long engine_ = 0;
    long long tyres_ = 0;
};

// The office's present time of day (WAT) as the service's clock reads it on its pinned day.
std::string officeTimeNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() +
                                                               std::chrono::hours(1));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &utc);
    return text;
}

long long minuteNow() {
    return std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now())
        .time_since_epoch()
        .count();
}

// Open records whose downtime runs on with the clock: a figure read at some instant of the
// request lies between what it was just before and just after.
void expectAbout(const json& value, double from, const std::string& what) {
    EXPECT_GE(value.get<double>(), from) << what;
    EXPECT_LE(value.get<double>(), from + 0.05) << what;
}

TEST_P(MaintenanceAnalyticsTest, FiguresOnThePeriodEdgesWithOpenAndClosedRecords) {
    // 1 Mar 00:00 is the month's first minute, 28 Feb 23:59 the last before it; 9 Mar is the
    // Monday of the pinned week, 8 Mar the Sunday before; one record open since this time
    // yesterday.
    add(record(abc_, "2026-03-01T00:00", "2026-03-02T06:30", "completed", engine_));
    add(record(xyz_, "2026-02-28T23:59", "2026-03-01T10:00", "completed", engine_));
    add(record(xyz_, "2026-03-09T00:00", "2026-03-10T00:00", "completed", tyres_));
    add(record(abc_, "2026-03-08T23:00", "2026-03-09T01:00", "on_hold"));
    add(record(abc_, "2026-03-13T" + officeTimeNow(), "", "in_progress", tyres_));

    const json march =
        get("/reports/maintenance/off-road-analysis?start_date=2026-03-01"
            "&end_date=2026-03-14");
    // 30.5 + 24 + 2 closed, 24 open.
    EXPECT_EQ(march["summary"]["total_records"], 4);
    expectAbout(march["summary"]["total_downtime_hours"], 80.5, "march downtime");
    ASSERT_EQ(march["by_reason"].size(), 3u);
    EXPECT_EQ(march["by_reason"][0]["reason"], "Tyres");
    EXPECT_EQ(march["by_reason"][0]["count"], 2);
    EXPECT_EQ(march["by_reason"][0]["avg_tat"], 24);
    expectAbout(march["by_reason"][0]["downtime_hours"], 48, "tyres downtime");
    EXPECT_EQ(march["records"][0]["tat_hours"], 0);
    expectAbout(march["records"][0]["downtime_hours"], 24, "open record");

    const json before = get("/reports/maintenance/off-road-analysis?end_date=2026-02-28");
    EXPECT_EQ(before["summary"]["total_records"], 1);
    EXPECT_EQ(before["summary"]["total_downtime_hours"], 10.02);

    const json tat = get("/reports/maintenance/breakdown-tat?start_date=2026-03-01");
    EXPECT_EQ(tat["summary"]["total_breakdowns"], 4);
    EXPECT_EQ(tat["summary"]["total_tat"], 56.5);
    EXPECT_EQ(tat["by_truck"][0]["plate_number"], "ABC-123");
    EXPECT_EQ(tat["by_truck"][0]["avg_tat"], 16.25);

    // Without dates: March, and the week of Monday 9 March.
    const json monthly = get("/reports/maintenance/monthly-summary");
    EXPECT_EQ(monthly["summary"]["total_records"], 4);
    EXPECT_EQ(monthly["by_model"][0]["model"], "Hino 500");
    const json weekly = get("/reports/maintenance/weekly-summary");
    EXPECT_EQ(weekly["summary"]["total_records"], 2);
    EXPECT_EQ(weekly["summary"]["trucks_affected"], 2);
    EXPECT_EQ(weekly["summary"]["avg_tat"], 24);
    expectAbout(weekly["summary"]["total_downtime_hours"], 48, "week downtime");
}

TEST_P(MaintenanceAnalyticsTest, KeptAnswersMatchAFreshBuildAfterEveryWrite) {
    const long long open = add(record(abc_, "2026-03-13T" + officeTimeNow(), "", "pending"));
    const long long edge = add(record(xyz_, "2026-03-09T00:00", "2026-03-10T12:00", "completed"));
    add(record(xyz_, "2026-02-27T08:00", "", "on_hold", engine_));

    const std::vector<std::string> paths = {
        "/reports/maintenance/off-road-analysis?start_date=2026-03-01&end_date=2026-03-14",
        "/reports/maintenance/off-road-analysis?start_date=2026-02-01",
        "/reports/maintenance/breakdown-tat?truck_id=" + std::to_string(xyz_),
        "/reports/maintenance/monthly-summary?start_date=2026-02-01&end_date=2026-03-31",
        "/reports/maintenance/weekly-summary?start_date=2026-03-09&end_date=2026-03-15",
        "/reports/maintenance/weekly-summary"};
    int fresh = 0;
    // The answer kept before the write against one built now (a query never asked before), read
    // within one minute of the clock so that open downtimes agree.
    const auto sameAsFresh = [&](const std::string& step) {
        for (const auto& path : paths) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                const long long minute = minuteNow();
                const json kept = get(path);
                const json built = get(path + (path.find('?') == std::string::npos ? "?" : "&") +
                                       "fresh=" + std::to_string(++fresh));
                if (minuteNow() == minute) {
                    EXPECT_EQ(kept, built) << step << ": " << path;
                    break;
                }
            }
        }
    };
    sameAsFresh("as first built");
    const struct {
        const char* step;
        std::function<void()> write;
    } writes[] = {
        {"open record closed",
         [&] { put(open, record(abc_, "2026-03-13T08:00", "2026-03-14T08:00", "completed")); }},
        {"record moved over the week's edge",
         [&] { put(edge, record(xyz_, "2026-03-08T23:59", "2026-03-10T12:00", "completed")); }},
        {"record deleted",
         [&] {
             ASSERT_EQ(send("DELETE", "/truck-maintenance/" + std::to_string(open), nullptr, token_)
                           .status,
                       200);
         }},
        {"plate changed in SQL",
         [&] { sql() << "UPDATE trucks SET plate_number = 'XYZ-790' WHERE id = " << xyz_; }},
        {"reason renamed in SQL",
         [&] { sql() << "UPDATE off_road_reasons SET reason = 'Gearbox' WHERE id = " << engine_; }},
        {"model renamed in SQL", [&] { sql() << "UPDATE truck_models SET name = 'Hino 700'"; }},
        {"record reopened in SQL",
         [&] {
             sql() << "UPDATE truck_maintenance SET back_to_service_date = NULL WHERE id = "
                   << edge;
         }},
    };
    for (const auto& w : writes) {
        for (const auto& path : paths) {
            get(path);  // kept before the write
        }
        w.write();
        // Writes made straight in SQL come from outside the service.
        afterOutsideWrite();
        sameAsFresh(w.step);
    }
    const json week = get(paths[0]);
    EXPECT_EQ(week["records"][0]["plate_number"], "XYZ-790");
    EXPECT_EQ(week["records"][0]["tat_hours"], 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, MaintenanceAnalyticsTest, ::testing::ValuesIn(engines()),
                         engineName);

}  // namespace
}  // namespace fleet::test::maintenance_analytics
