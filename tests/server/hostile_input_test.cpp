// Parallel writers and hostile input against the real service, on both engines: whatever the
// race, the database keeps its invariants and no answer is a 500.
#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"

namespace fleet::test::hostile_input {
namespace {

using nlohmann::json;

constexpr int kWriters = 40;

class HostileInputTest : public ServiceTest {
protected:
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-10"}; }

    HttpResponse send(const std::string& method, const std::string& path, const json& body,
                      const std::string& token) {
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token}});
    }
    long long created(const std::string& path, const json& body, const std::string& token) {
        auto response = send("POST", path, body, token);
        EXPECT_EQ(response.status, 201) << path << ": " << response.body;
        return response.json()["data"]["id"].get<long long>();
    }
    long long count(const std::string& select) {
        long long n = 0;
        sql() << select, soci::into(n);
        return n;
    }

    // Sends `request(i)` from kWriters threads at once; answers the statuses by count.
    std::map<int, int> burst(const std::function<HttpResponse(int)>& request) {
        std::map<int, int> statuses;
        std::mutex guard;
        std::atomic<int> ready{0};
        std::vector<std::thread> writers;
        writers.reserve(kWriters);
        for (int i = 0; i < kWriters; ++i) {
            writers.emplace_back([&, i] {
                ++ready;
                while (ready.load() < kWriters) {
                    std::this_thread::yield();
                }
                int status = 0;
                try {
                    status = request(i).status;
                } catch (const std::exception&) {
                    status = -1;
                }
                std::lock_guard lock(guard);
                ++statuses[status];
            });
        }
        for (auto& writer : writers) {
            writer.join();
        }
        return statuses;
    }

    static std::string describe(const std::map<int, int>& statuses) {
        std::string text;
        for (const auto& [status, n] : statuses) {
            text += std::to_string(status) + "×" + std::to_string(n) + " ";
        }
        return text;
    }

    long long arrangeBrand(const std::string& token, const std::string& name = "Sino Howo") {
        return created("/truck-brands", {{"name", name}}, token);
    }
    static json truck(const std::string& plate, long long brand,
                      const std::string& status = "active") {
        return {{"plate_number", plate},
                {"brand_id", brand},
                {"year", 2021},
                {"current_odometer", 0},
                {"status", status}};
    }
};

// One record per unique key, whatever the parallel creates send.
struct UniqueKind {
    const char* label;
    const char* path;
    std::function<json(int i, long long brand)> body;  // i: the writer
    const char* check;                                 // counts the rows holding the key
    const char* field;
    const char* message;
};

const UniqueKind kUniqueKinds[] = {
    {"truck plate", "/trucks",
     [](int i, long long brand) {
         // Spellings that look alike: case, no-break and zero-width spaces.
         const char* plates[] = {"KJA-123-XA", "kja-123-xa", "KJA-123-XA\u200b",
                                 " KJA-123-XA\u00a0"};
         return json{{"plate_number", plates[i % 4]},
                     {"brand_id", brand},
                     {"year", 2021},
                     {"current_odometer", 0}};
     },
     "SELECT COUNT(*) FROM trucks WHERE deleted_at IS NULL", "plate_number",
     "The plate number has already been taken."},
    {"truck model slug", "/truck-models",
     [](int i, long long) {
         return json{
             {"name", "KT " + std::to_string(i)}, {"slug", "kt"}, {"default_fuel_source", "yard"}};
     },
     "SELECT COUNT(*) FROM truck_models WHERE deleted_at IS NULL", "slug",
     "The slug has already been taken."},
    {"department name", "/departments",
     [](int i, long long) {
         return json{{"name", i % 2 ? "Workshop" : "WORKSHOP"}};
     },
     "SELECT COUNT(*) FROM departments", "name", "A department with this name already exists."},
    {"staff code", "/staff",
     [](int i, long long) {
         return json{{"name", "Driver " + std::to_string(i)},
                     {"phone_number", "08031234567"},
                     {"role", "driver"},
                     {"employment_date", "2024-02-01"},
                     {"base_salary", 150000},
                     {"staff_code", i % 2 ? "BR-001" : "br-001"}};
     },
     "SELECT COUNT(*) FROM staff WHERE deleted_at IS NULL", "staff_code",
     "The staff code has already been taken."},
};

TEST_P(HostileInputTest, ParallelCreatesOfOneKeyStoreOneRecordAndRefuseTheRest) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    for (const auto& kind : kUniqueKinds) {
        std::mutex guard;
        std::vector<std::string> refusals;
        auto statuses = burst([&](int i) {
            auto response = send("POST", kind.path, kind.body(i, brand), token);
            if (response.status == 422) {
                std::lock_guard lock(guard);
                refusals.push_back(response.json()["errors"][kind.field][0].get<std::string>());
            }
            return response;
        });
        EXPECT_EQ(statuses[201], 1) << kind.label << ": " << describe(statuses);
        EXPECT_EQ(statuses[422], kWriters - 1) << kind.label << ": " << describe(statuses);
        for (const auto& message : refusals) {
            EXPECT_EQ(message, kind.message) << kind.label;
        }
        EXPECT_EQ(count(kind.check), 1) << kind.label;
    }
}

TEST_P(HostileInputTest, ParallelRenamesToOneKeyLeaveOneHolder) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    std::vector<long long> ids;
    ids.reserve(kWriters);
    for (int i = 0; i < kWriters; ++i) {
        ids.push_back(created("/trucks", truck("LAG-" + std::to_string(100 + i), brand), token));
    }
    auto statuses = burst([&](int i) {
        return send("PUT", "/trucks/" + std::to_string(ids[i]), truck("ABC-999-ZZ", brand), token);
    });
    EXPECT_EQ(statuses[200], 1) << describe(statuses);
    EXPECT_EQ(statuses[422], kWriters - 1) << describe(statuses);
    EXPECT_EQ(count("SELECT COUNT(*) FROM trucks WHERE LOWER(plate_number) = 'abc-999-zz'"), 1);
}

TEST_P(HostileInputTest, ParallelSettingChangesLeaveOneOpenEntry) {
    const std::string token = signInAsOwner();
    auto statuses = burst([&](int i) {
        return send("PUT", "/settings/rate_per_km", {{"value", std::to_string(1300 + i)}}, token);
    });
    EXPECT_EQ(statuses[200], kWriters) << describe(statuses);
    EXPECT_EQ(count("SELECT COUNT(*) FROM setting_history WHERE setting_key = 'rate_per_km'"
                    " AND effective_until IS NULL"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM setting_history WHERE setting_key = 'rate_per_km'"
                    " AND effective_from = '2026-03-10'"),
              1);
}

TEST_P(HostileInputTest, ParallelAssignmentsKeepOneDriverPerTruckAndOneTruckPerDriver) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    std::vector<long long> trucks;
    std::vector<long long> drivers;
    for (int i = 0; i < 3; ++i) {
        trucks.push_back(created("/trucks", truck("KTU-" + std::to_string(i), brand), token));
        drivers.push_back(created("/staff",
                                  {{"name", "Driver " + std::to_string(i)},
                                   {"phone_number", "08031234567"},
                                   {"role", "driver"},
                                   {"employment_date", "2024-02-01"},
                                   {"base_salary", 150000}},
                                  token));
    }
    auto statuses = burst([&](int i) {
        return send("POST", "/trucks/" + std::to_string(trucks[i % 3]) + "/assign-driver",
                    {{"driver_id", drivers[(i / 3) % 3]}}, token);
    });
    EXPECT_EQ(statuses[500], 0) << describe(statuses);
    EXPECT_EQ(statuses[200] + statuses[409] + statuses[422], kWriters) << describe(statuses);
    EXPECT_LE(count("SELECT COUNT(*) FROM truck_assignments WHERE unassigned_at IS NULL"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT driver_id FROM truck_assignments"
                    " WHERE unassigned_at IS NULL GROUP BY driver_id HAVING COUNT(*) > 1) d"),
              0);
}

TEST_P(HostileInputTest, PagingIsBoundedAndNonsenseIsRefused) {
    const std::string token = signInAsOwner();
    created("/products",
            {{"name", "Star Lager"},
             {"quantity_per_crate", 12},
             {"product_price", 7300},
             {"crate_price", 500},
             {"bottle_price", 200}},
            token);
    const std::pair<const char*, int> cases[] = {
        {"page=0", 422},
        {"page=-1", 422},
        {"page=abc", 422},
        {"page=1.5", 422},
        {"page=9223372036854775807", 422},
        {"page=99999999999999999999", 422},
        {"per_page=0", 422},
        {"per_page=501", 422},
        {"per_page=500", 200},
        {"page=1000000&per_page=500", 200},
    };
    for (const auto& [query, status] : cases) {
        for (const char* list : {"/products", "/trucks", "/staff"}) {
            auto response = send("GET", std::string(list) + "?" + query, nullptr, token);
            EXPECT_EQ(response.status, status) << list << "?" << query;
            if (response.status == 422) {
                EXPECT_FALSE(response.json()["message"].get<std::string>().empty()) << query;
            }
        }
    }
    EXPECT_EQ(send("GET", "/products?is_active=maybe", nullptr, token).status, 422);
    auto far = send("GET", "/products?page=1000000&per_page=500", nullptr, token).json()["data"];
    EXPECT_TRUE(far["from"].is_null());
    EXPECT_EQ(far["total"], 1);
    EXPECT_TRUE(far["data"].empty());
}

TEST_P(HostileInputTest, RefusalsAlwaysCarryAMessage) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    auto huge = send("PUT", "/settings/rate_per_km", {{"value", 9223372036854775807LL}}, token);
    EXPECT_EQ(huge.status, 422);
    EXPECT_FALSE(huge.json()["message"].get<std::string>().empty()) << huge.body;
    // An empty body is malformed, like broken JSON.
    auto empty = client().request("PUT", "/api/v1/truck-brands/" + std::to_string(brand), "",
                                  {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(empty.status, 400) << empty.body;
    // A NUL in a name never reaches the database.
    auto nul = send("PUT", "/truck-brands/" + std::to_string(brand),
                    {{"name", std::string("Sino\0Howo", 9)}}, token);
    EXPECT_EQ(nul.status, 422);
}

// A figure of the service's own /proc/<pid>/status, in kB ("VmHWM", "VmRSS").
long long statusKb(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            return std::stoll(line.substr(name.size() + 1));
        }
    }
    ADD_FAILURE() << name << " not in /proc/" << pid << "/status";
    return 0;
}

std::string nested(std::size_t levels, const std::string& inner = "1") {
    return R"({"name":)" + std::string(levels, '[') + inner + std::string(levels, ']') + "}";
}

TEST_P(HostileInputTest, DeeplyNestedBodiesAreRefusedWithoutGrowingTheService) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    const std::string path = "/api/v1/truck-brands/" + std::to_string(brand);
    const auto put = [&](const std::string& body) {
        return client().request("PUT", path, body, {{"Authorization", "Bearer " + token}});
    };
    // Within the limit the body is read and its fields judged; one level more is refused as a
    // whole (the object itself is the first level).
    EXPECT_EQ(put(nested(31, "1.5")).status, 422);
    EXPECT_EQ(put(nested(32)).status, 400);

    const pid_t pid = service_->pid();
    const long long peakBefore = statusKb(pid, "VmHWM");
    for (const std::size_t levels : {10'000UL, 50'000UL}) {
        for (const std::string& inner : {std::string("1"), std::string(R"({"a":1.5})")}) {
            auto refused = put(nested(levels, inner));
            EXPECT_EQ(refused.status, 400) << levels << " levels";
            EXPECT_NE(refused.json()["message"].get<std::string>().find("levels"),
                      std::string::npos)
                << refused.body;
            // Objects nest the same way as arrays.
            std::string objects;
            for (std::size_t i = 0; i < levels; ++i) {
                objects += R"({"a":)";
            }
            EXPECT_EQ(put(objects + "1" + std::string(levels, '}')).status, 400);
        }
    }
    EXPECT_EQ(send("GET", "/truck-brands/" + std::to_string(brand), nullptr, token).status, 200);
    const long long grown = statusKb(pid, "VmHWM") - peakBefore;
    EXPECT_LT(grown, 4 * 1024) << "peak memory grew by " << grown << " kB";
    EXPECT_LT(statusKb(pid, "VmRSS"), peakBefore + 4 * 1024);
}

TEST_P(HostileInputTest, RateOverrideWithBrandsIsOneCallAndARefusalWritesNothing) {
    const std::string token = signInAsOwner();
    const long long sino = arrangeBrand(token, "Sino Howo");
    const long long hino = arrangeBrand(token, "Hino");
    const long long eicher = arrangeBrand(token, "Eicher");
    auto made =
        send("POST", "/rate-overrides",
             {{"name", "Sino Rate"}, {"value", "1350.5"}, {"brand_ids", {sino, hino}}}, token);
    ASSERT_EQ(made.status, 201) << made.body;
    EXPECT_EQ(made.json()["data"]["truck_brands"].size(), 2u);

    const long long overrides = count("SELECT COUNT(*) FROM rate_overrides");
    auto refused = send("POST", "/rate-overrides",
                        {{"name", "Other"}, {"value", 1400}, {"brand_ids", {eicher, sino}}}, token);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json()["errors"]["brand_ids"][0],
              "Sino Howo already uses the override Sino Rate; detach it there first");
    auto unknown = send("POST", "/rate-overrides",
                        {{"name", "Other"}, {"value", 1400}, {"brand_ids", {eicher, 4242}}}, token);
    EXPECT_EQ(unknown.status, 422);
    EXPECT_EQ(unknown.json()["errors"]["brand_ids"][0], "The truck brand 4242 does not exist.");
    EXPECT_EQ(send("POST", "/rate-overrides",
                   {{"name", "Other"}, {"value", 1400}, {"brand_ids", "1,2"}}, token)
                  .status,
              422);
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_overrides"), overrides);
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_override_history"), overrides);
    EXPECT_EQ(count("SELECT COUNT(*) FROM truck_brands WHERE rate_override_id IS NOT NULL"), 2);

    // An update attaches more brands in the same call.
    const std::string path =
        "/rate-overrides/" + std::to_string(made.json()["data"]["id"].get<long long>());
    auto updated = send(
        "PUT", path, {{"name", "Sino Rate"}, {"value", "1350.5"}, {"brand_ids", {eicher}}}, token);
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.json()["data"]["truck_brands"].size(), 3u);
}

TEST_P(HostileInputTest, TruckListCountsStatusesOverTheWholeFilteredRegister) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    created("/trucks", truck("AAA-1", brand), token);
    created("/trucks", truck("AAA-2", brand), token);
    created("/trucks", truck("AAA-3", brand, "maintenance"), token);
    created("/trucks", truck("BBB-4", brand, "out_of_service"), token);
    auto page = send("GET", "/trucks?per_page=1", nullptr, token).json()["data"];
    EXPECT_EQ(page["data"].size(), 1u);
    EXPECT_EQ(page["status_counts"],
              json({{"total", 4}, {"active", 2}, {"maintenance", 1}, {"out_of_service", 1}}));
    auto filtered = send("GET", "/trucks?per_page=1&search=aaa", nullptr, token).json()["data"];
    EXPECT_EQ(filtered["status_counts"]["total"], 3);
    EXPECT_EQ(filtered["status_counts"]["active"], 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileInputTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::hostile_input
