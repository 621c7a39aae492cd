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

// The expected counts are derived from this number, such as one success and kWriters - 1 refusals.
// The writers also pick their data by index, so it should stay well above the 9 truck and driver
// pairs used below.
constexpr int kWriters = 40;

// Each test runs once per engine against a running service. Requests go through client(), while
// sql() looks at the database directly, so a test can compare what the service answered with what
// was stored.
class HostileInputTest : public ServiceTest {
protected:
    // Pins the service's office day. The setting history test expects entries dated 2026-03-10,
    // and the dates sent by the other tests lie close to it.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-10"}; }

    HttpResponse send(const std::string& method, const std::string& path, const json& body,
                      const std::string& token) {
        // A null body is sent as no body at all, which is what the GET calls want; dump() would
        // turn it into the text "null". burst calls this from many threads at once, so nothing
        // here may keep state between calls.
        return client().request(method, "/api/v1" + path,
                                body.is_null() ? std::string() : body.dump(),
                                {{"Authorization", "Bearer " + token}});
    }
    long long created(const std::string& path, const json& body, const std::string& token) {
        auto response = send("POST", path, body, token);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. When a
        // create is refused, the answer is logged first, which explains the failed read of the id
        // that follows.
        EXPECT_EQ(response.status, 201) << path << ": " << response.body;
        return response.json()["data"]["id"].get<long long>();
    }
    long long count(const std::string& select) {
        long long n = 0;
        // SOCI runs the statement when this full expression ends, so n is filled by the next line.
        sql() << select, soci::into(n);
        return n;
    }

    // Sends `request(i)` from kWriters threads at once; answers the statuses by count.
    std::map<int, int> burst(const std::function<HttpResponse(int)>& request) {
        // The threads use these locals by reference. That holds because every thread is joined
        // before the function returns.
        std::map<int, int> statuses;
        std::mutex guard;
        std::atomic<int> ready{0};
        std::vector<std::thread> writers;
        writers.reserve(kWriters);
        for (int i = 0; i < kWriters; ++i) {
            // i is captured by value, since the loop goes on changing it while the threads start.
            writers.emplace_back([&, i] {
                ++ready;
                // A starting gate: each thread reports in and then spins until all 40 have done
                // so. Without it the first requests could be finished before the last thread
                // exists, and there would be no race to test.
                while (ready.load() < kWriters) {
                    std::this_thread::yield();
                }
                int status = 0;
                // An exception that leaves a thread's function ends the whole program. It is
                // counted as status -1 instead, so a broken connection or a failed check inside
                // request shows up in the counts.
                try {
                    status = request(i).status;
                } catch (const std::exception&) {
                    status = -1;
                }
                // Taken only after the request has returned. Held any earlier, it would make the
                // writers go one by one.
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
        // The map is ordered by status, so a typical line reads "201×1 422×39 ".
        for (const auto& [status, n] : statuses) {
            text += std::to_string(status) + "×" + std::to_string(n) + " ";
        }
        return text;
    }

    long long arrangeBrand(const std::string& token, const std::string& name = "Sino Howo") {
        return created("/truck-brands", {{"name", name}}, token);
    }
    // A complete truck body, used for creating as well as for updating. The tests vary just the
    // plate, the brand and the status.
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
    // Used in failure texts only; what decides the outcome is the path, the body, the check and
    // the expected message.
    const char* label;
    const char* path;
    std::function<json(int i, long long brand)> body;  // i: the writer
    const char* check;                                 // counts the rows holding the key
    const char* field;
    const char* message;
};

// All kinds run in one database, one after the other. The checks count whole tables and not a
// single key, so each table must have no live rows before its burst, and a record stored under a
// variant spelling is counted too.
const UniqueKind kUniqueKinds[] = {
    {"truck plate", "/trucks",
     [](int i, long long brand) {
         // Spellings that look alike: case, no-break and zero-width spaces.
         const char* plates[] = {"KJA-123-XA", "kja-123-xa", "KJA-123-XA\u200b",
                                 " KJA-123-XA\u00a0"};
         // Writer i takes spelling i % 4, so 40 writers send each of the four 10 times. All four
         // must come down to one key.
         return json{{"plate_number", plates[i % 4]},
                     {"brand_id", brand},
                     {"year", 2021},
                     {"current_odometer", 0}};
     },
     "SELECT COUNT(*) FROM trucks WHERE deleted_at IS NULL", "plate_number",
     "The plate number has already been taken."},
    {"truck model slug", "/truck-models",
     [](int i, long long) {
         // The names differ on purpose, so the slug is the one thing the writers can clash on.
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
         // Names differ and the phone number is the same for all, yet the refusal must name the
         // staff code. Odd and even writers differ only in its case.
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
        // Fresh for each kind, so the messages of one are not compared with the text of the next.
        // The writers append from their own threads, hence the lock.
        std::mutex guard;
        std::vector<std::string> refusals;
        auto statuses = burst([&](int i) {
            auto response = send("POST", kind.path, kind.body(i, brand), token);
            if (response.status == 422) {
                std::lock_guard lock(guard);
                // If the answer has no message under this field, the read throws, burst counts the
                // writer as -1 and the 422 count below comes out too low.
                refusals.push_back(response.json()["errors"][kind.field][0].get<std::string>());
            }
            return response;
        });
        // Asking the map for a status that no writer got adds it with 0, so a missing status fails
        // the comparison plainly.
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
        // Made one at a time under plates LAG-100 to LAG-139, so the setup has no clash and each
        // writer later renames a truck of its own.
        ids.push_back(created("/trucks", truck("LAG-" + std::to_string(100 + i), brand), token));
    }
    // Here the clash comes from updates of rows that already exist, a different path from the
    // parallel creates above. The refused trucks keep their old plates.
    auto statuses = burst([&](int i) {
        return send("PUT", "/trucks/" + std::to_string(ids[i]), truck("ABC-999-ZZ", brand), token);
    });
    EXPECT_EQ(statuses[200], 1) << describe(statuses);
    EXPECT_EQ(statuses[422], kWriters - 1) << describe(statuses);
    // Lower-casing the column finds the plate in whatever case it was stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM trucks WHERE LOWER(plate_number) = 'abc-999-zz'"), 1);
}

TEST_P(HostileInputTest, ParallelSettingChangesLeaveOneOpenEntry) {
    const std::string token = signInAsOwner();
    auto statuses = burst([&](int i) {
        return send("PUT", "/settings/rate_per_km", {{"value", std::to_string(1300 + i)}}, token);
    });
    // The values 1300 to 1339 are all valid, so nobody is refused. The writers have to take turns,
    // and each change has to leave the history consistent for the next.
    EXPECT_EQ(statuses[200], kWriters) << describe(statuses);
    EXPECT_EQ(count("SELECT COUNT(*) FROM setting_history WHERE setting_key = 'rate_per_km'"
                    " AND effective_until IS NULL"),
              1);
    // The office day is fixed, so all 40 changes fall on the same date and must end up in a single
    // entry for it, not one entry per change.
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
    // i % 3 picks the truck and (i / 3) % 3 the driver. Writers 0 to 8 cover all nine pairs, for
    // example i = 5 gives truck 2 and driver 1, and from i = 9 the pairs repeat.
    auto statuses = burst([&](int i) {
        return send("POST", "/trucks/" + std::to_string(trucks[i % 3]) + "/assign-driver",
                    {{"driver_id", drivers[(i / 3) % 3]}}, token);
    });
    EXPECT_EQ(statuses[500], 0) << describe(statuses);
    // Which writers win depends on timing, so no single count is expected. The three statuses must
    // add up to all writers, which also rules out a -1 or any other answer.
    EXPECT_EQ(statuses[200] + statuses[409] + statuses[422], kWriters) << describe(statuses);
    EXPECT_LE(count("SELECT COUNT(*) FROM truck_assignments WHERE unassigned_at IS NULL"), 3);
    // Lists the drivers who hold more than one open assignment and expects none. The alias d stays
    // because some engines refuse a subquery in FROM without a name.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT driver_id FROM truck_assignments"
                    " WHERE unassigned_at IS NULL GROUP BY driver_id HAVING COUNT(*) > 1) d"),
              0);
}

TEST_P(HostileInputTest, PagingIsBoundedAndNonsenseIsRefused) {
    const std::string token = signInAsOwner();
    // A single product, so the far page below can show a total of 1 next to an empty list.
    created("/products",
            {{"name", "Star Lager"},
             {"quantity_per_crate", 12},
             {"product_price", 7300},
             {"crate_price", 500},
             {"bottle_price", 200}},
            token);
    // Both edges are covered: 500 per page is accepted and 501 is not. The page
    // 9223372036854775807 still fits in 64 bits, but multiplied by a page size it would not; the
    // page after it does not fit at all. Page 1000000 at 500 per page means skipping 499,999,500
    // rows and is allowed.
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
        // Three separate lists get the same queries, so one that reads its paging in its own way
        // shows up.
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
    // A page past the end is no error: there is no first row to number, but the total still counts
    // what exists.
    EXPECT_TRUE(far["from"].is_null());
    EXPECT_EQ(far["total"], 1);
    EXPECT_TRUE(far["data"].empty());
}

TEST_P(HostileInputTest, RefusalsAlwaysCarryAMessage) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    // The largest signed 64-bit integer is well-formed JSON, so the field has to refuse it, and
    // with a text.
    auto huge = send("PUT", "/settings/rate_per_km", {{"value", 9223372036854775807LL}}, token);
    EXPECT_EQ(huge.status, 422);
    EXPECT_FALSE(huge.json()["message"].get<std::string>().empty()) << huge.body;
    // An empty body is malformed, like broken JSON.
    auto empty = client().request("PUT", "/api/v1/truck-brands/" + std::to_string(brand), "",
                                  {{"Authorization", "Bearer " + token}});
    // 400 means the body could not be read as a whole, 422 that it was read and a value in it was
    // refused.
    EXPECT_EQ(empty.status, 400) << empty.body;
    // A NUL in a name never reaches the database.
    auto nul = send("PUT", "/truck-brands/" + std::to_string(brand),
                    {{"name", std::string("Sino\0Howo", 9)}}, token);
    // The explicit length of 9 keeps the NUL in the string, and dump() writes it as an escape. The
    // JSON is therefore valid and the refusal must come from the name field, as 422 and not 400.
    EXPECT_EQ(nul.status, 422);
}

// A figure of the service's own /proc/<pid>/status, in kB ("VmHWM", "VmRSS").
long long statusKb(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches only at the start of the line, and the colon keeps a short name from matching a
        // longer one.
        if (line.rfind(name + ":", 0) == 0) {
            // stoll skips the blanks after the colon and stops at the unit, so "VmRSS:   5120 kB"
            // gives 5120.
            return std::stoll(line.substr(name.size() + 1));
        }
    }
    ADD_FAILURE() << name << " not in /proc/" << pid << "/status";
    return 0;
}

std::string nested(std::size_t levels, const std::string& inner = "1") {
    // The levels are arrays inside one object, so the body is one level deeper than the argument:
    // nested(2) gives {"name":[[1]]}, which has three.
    return R"({"name":)" + std::string(levels, '[') + inner + std::string(levels, ']') + "}";
}

TEST_P(HostileInputTest, DeeplyNestedBodiesAreRefusedWithoutGrowingTheService) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    const std::string path = "/api/v1/truck-brands/" + std::to_string(brand);
    const auto put = [&](const std::string& body) {
        // The body is passed as raw text. Building it as a json value first would put the same
        // deep nesting into the test program.
        return client().request("PUT", path, body, {{"Authorization", "Bearer " + token}});
    };
    // Within the limit the body is read and its fields judged; one level more is refused as a
    // whole (the object itself is the first level).
    EXPECT_EQ(put(nested(31, "1.5")).status, 422);
    // 31 arrays and the object make 32 levels, which are read and then refused because the name is
    // no text. 32 arrays make 33, one too many.
    EXPECT_EQ(put(nested(32)).status, 400);

    const pid_t pid = service_->pid();
    // VmHWM is the highest resident memory the process has had and does not fall when memory is
    // freed, so a short spike during a request is still seen afterwards. It is read after the
    // small bodies, so their cost is not counted as growth.
    const long long peakBefore = statusKb(pid, "VmHWM");
    for (const std::size_t levels : {10'000UL, 50'000UL}) {
        // The inner value is once a plain number and once an object with a fraction, so the
        // refusal does not depend on what lies at the bottom.
        for (const std::string& inner : {std::string("1"), std::string(R"({"a":1.5})")}) {
            auto refused = put(nested(levels, inner));
            EXPECT_EQ(refused.status, 400) << levels << " levels";
            // The text must speak of levels, which tells this refusal apart from the one for
            // broken JSON.
            EXPECT_NE(refused.json()["message"].get<std::string>().find("levels"),
                      std::string::npos)
                << refused.body;
            // Objects nest the same way as arrays.
            std::string objects;
            // Each level adds five characters in front and one brace behind, so 50,000 levels make
            // a body of about 300 kB.
            for (std::size_t i = 0; i < levels; ++i) {
                objects += R"({"a":)";
            }
            EXPECT_EQ(put(objects + "1" + std::string(levels, '}')).status, 400);
        }
    }
    // The service must still answer after all the refused bodies, so they did not bring it down.
    EXPECT_EQ(send("GET", "/truck-brands/" + std::to_string(brand), nullptr, token).status, 200);
    const long long grown = statusKb(pid, "VmHWM") - peakBefore;
    constexpr long long kFewMegabytes = 4096;  // kB
    EXPECT_LT(grown, kFewMegabytes) << "peak memory grew by " << grown << " kB";
    // The peak shows that no request needed much memory; the current figure shows that none was
    // kept.
    EXPECT_LT(statusKb(pid, "VmRSS"), peakBefore + kFewMegabytes);
}

// Values that look nearly right are refused with the field's message, never read as blank, 0,
// "none" or the default: a control character inside a number, id or choice, whole numbers past
// what their column holds, ids of 0, booleans other than JSON's.
TEST_P(HostileInputTest, NearlyRightValuesAreRefusedNotChanged) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    const long long model = created(
        "/truck-models", {{"name", "KT"}, {"slug", "kt"}, {"default_fuel_source", "yard"}}, token);
    const long long truckId = created("/trucks", truck("KJA-1", brand), token);
    const long long category = created("/inventory/categories", {{"name", "Tyres"}}, token);
    const long long staff = created("/staff",
                                    {{"name", "Ada Obi"},
                                     {"phone_number", "08031234567"},
                                     {"role", "driver"},
                                     {"employment_date", "2024-02-01"},
                                     {"base_salary", 150000}},
                                    token);
    // The parent group is taken by its position, the fifth in the list. If the order of the groups
    // changes, this picks another one.
    const long long expenses =
        send("GET", "/accounting/groups", nullptr, token).json()["data"][4]["id"].get<long long>();
    // These bodies are complete but for the field a case adds or changes. Each refusal can then be
    // put down to that one field.
    const json item = {{"name", "Tyre"}, {"unit", "pcs"}, {"quantity", 5}, {"unit_cost", 9}};
    const json ledger = {{"name", "Petty"}, {"code", "5998"}, {"account_group_id", expenses}};
    const json group = {{"name", "Motor"}, {"parent_id", expenses}};
    const json brandBody = {{"name", "Hino"}};
    const json modelBody = {{"name", "KT2"}, {"slug", "kt2"}, {"default_fuel_source", "yard"}};
    const json repair = {{"truck_id", truckId},
                         {"log_date", "2026-03-09T08:00"},
                         {"back_to_service_date", "2026-03-09T12:00"},
                         {"repair_status", "completed"}};
    // body is taken by value, so every case changes its own copy and the shared bodies stay as
    // they were.
    const auto with = [](json body, const std::string& field, json value) {
        body[field] = std::move(value);
        return body;
    };
    const std::string staffPath = "/staff/" + std::to_string(staff);
    const std::string truckPath = "/trucks/" + std::to_string(truckId);
    struct Case {
        std::string method;
        std::string path;
        json body;
        const char* field;
    };
    // Several rows start from a value that would be accepted, such as the id of a real category or
    // model, and add one stray character. A reader that stopped at the last digit would accept
    // them. 4294967301 would likewise turn into a harmless 5 in a 32-bit column.
    const Case cases[] = {
        {"POST", "/inventory/items", with(item, "quantity", "5\u0001"), "quantity"},
        {"POST", "/inventory/items", with(item, "unit_cost", "9\u0001"), "unit_cost"},
        {"POST", "/inventory/items", with(item, "unit_cost", "9\u202e"), "unit_cost"},
        {"POST", "/inventory/items", with(item, "category_id", std::to_string(category) + "\u0001"),
         "category_id"},
        {"POST", "/inventory/items", with(item, "category_id", 0), "category_id"},
        {"PUT", staffPath, {{"status", "active\u0001"}}, "status"},
        {"PUT", truckPath, with(truck("KJA-1", brand), "status", "active\u202e"), "status"},
        {"POST", "/truck-maintenance", with(repair, "cost", "5\u0001"), "cost"},
        {"POST", "/accounting/ledgers", with(ledger, "opening_balance", "5\u0001"),
         "opening_balance"},
        {"POST", "/accounting/ledgers", with(ledger, "is_active", 0), "is_active"},
        {"POST", "/accounting/ledgers", with(ledger, "is_active", "false"), "is_active"},
        {"POST", "/accounting/ledgers", with(ledger, "account_group_id", 0), "account_group_id"},
        {"POST", "/accounting/groups", with(group, "parent_id", "\u0001"), "parent_id"},
        {"POST", "/accounting/groups", with(group, "parent_id", 0), "parent_id"},
        {"POST", "/accounting/groups", with(group, "display_order", "3\u0001"), "display_order"},
        {"POST", "/accounting/groups", with(group, "display_order", 2147483648LL), "display_order"},
        {"POST", "/accounting/groups", with(group, "display_order", 4294967301LL), "display_order"},
        {"POST", "/truck-brands", with(brandBody, "model_id", std::to_string(model) + "\u0001"),
         "model_id"},
        {"POST", "/truck-brands", with(brandBody, "model_id", 0), "model_id"},
        {"POST", "/truck-brands", with(brandBody, "service_interval_km", "10000\u0001"),
         "service_interval_km"},
        {"POST", "/truck-brands", with(brandBody, "service_interval_km", 2147483648LL),
         "service_interval_km"},
        {"POST", "/truck-brands", with(brandBody, "is_active", 0), "is_active"},
        {"POST", "/truck-models", with(modelBody, "is_active", 0), "is_active"},
        {"POST", "/trucks", with(truck("KJA-2", brand), "year", 2147483648LL), "year"},
    };
    // Counted after the setup, which has itself added a brand, and compared after the loop to show
    // that the refused requests stored nothing.
    const long long items = count("SELECT COUNT(*) FROM inventory_items");
    const long long groups = count("SELECT COUNT(*) FROM account_groups");
    const long long brands = count("SELECT COUNT(*) FROM truck_brands");
    for (const auto& c : cases) {
        // Adds the request to every failure inside the loop, since the checks themselves do not
        // say which case they belong to.
        SCOPED_TRACE(c.method + " " + c.path + " " + c.body.dump());
        const auto response = send(c.method, c.path, c.body, token);
        EXPECT_EQ(response.status, 422) << response.body;
        // A blank inside the message is taken as the sign of a sentence; an empty text or a bare
        // code would fail.
        EXPECT_NE(firstError(response, c.field).find(' '), std::string::npos) << response.body;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_items"), items);
    EXPECT_EQ(count("SELECT COUNT(*) FROM account_groups"), groups);
    EXPECT_EQ(count("SELECT COUNT(*) FROM truck_brands"), brands);
    // The refused status change left the one staff member active.
    EXPECT_EQ(count("SELECT COUNT(*) FROM staff WHERE status = 'active'"), 1);

    // A ledger asked for inactive is made inactive; a real false, as the program sends it.
    auto inactive = send("POST", "/accounting/ledgers", with(ledger, "is_active", false), token);
    ASSERT_EQ(inactive.status, 201) << inactive.body;
    // A count of 1 also shows that the earlier bodies with is_active 0 and "false", which use the
    // same code, did not store an inactive ledger.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ledger_accounts WHERE code = '5998' AND is_active = 0"),
              1);
}

// Query values and path ids: one reading on every list.
TEST_P(HostileInputTest, QueryValuesAndPathIdsHaveOneReading) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    // Query values are text, so active takes true, false, 1 and 0 here, while a JSON body must
    // send a real boolean. The case matters: TRUE is refused. A path id has one spelling: with a
    // sign, a leading zero or a blank it is a 404, although the brand itself exists.
    const std::pair<std::string, int> cases[] = {
        {"/payroll/staff-payslips?year=2147483648", 422},
        {"/payroll/driver-payslips?year=2147483648", 422},
        {"/payroll/tmate-payslips?year=-2147483649", 422},
        {"/payroll/others-payslips?month=99999999999", 422},
        {"/payroll/staff-payslips?year=2026", 200},
        {"/trips?truck_id=0", 422},
        {"/trips?truck_id=9223372036854775808", 422},
        {"/accounting/ledgers?active=bogus", 422},
        {"/accounting/ledgers?active=TRUE", 422},
        {"/accounting/ledgers?active=%00", 422},
        {"/accounting/ledgers?active=true", 200},
        {"/accounting/ledgers?active=0", 200},
        {"/products?is_active=yes", 422},
        {"/staff?assigned=true", 200},
        {"/staff?assigned=2", 422},
        {"/truck-brands/" + std::to_string(brand), 200},
        {"/truck-brands/+" + std::to_string(brand), 404},
        {"/truck-brands/0" + std::to_string(brand), 404},
        {"/truck-brands/%20" + std::to_string(brand), 404},
        {"/truck-brands/" + std::to_string(brand) + "%20", 404},
    };
    for (const auto& [path, status] : cases) {
        auto response = send("GET", path, nullptr, token);
        EXPECT_EQ(response.status, status) << path << ": " << response.body;
        // Only the 422 answers are checked for a text here; for the 404s the status is enough.
        if (status == 422) {
            EXPECT_FALSE(response.json()["message"].get<std::string>().empty()) << path;
        }
    }
    const json all = send("GET", "/accounting/ledgers", nullptr, token).json()["data"];
    const json active = send("GET", "/accounting/ledgers?active=1", nullptr, token).json()["data"];
    const json inactive =
        send("GET", "/accounting/ledgers?active=false", nullptr, token).json()["data"];
    // Every ledger is either active or inactive, so the two filtered lists must add up to the full
    // one. Had a filter been ignored, its list would be the full one and the sum too large.
    EXPECT_EQ(active.size() + inactive.size(), all.size());
}

// Lengths are characters: 255 "é" fit a title of 255 characters, 256 do not.
TEST_P(HostileInputTest, TextLimitsCountCharactersNotBytes) {
    const std::string token = signInAsOwner();
    std::string title;
    for (int i = 0; i < 255; ++i) {
        // This letter takes two bytes in UTF-8, so the finished title has 255 characters but 510
        // bytes and would fail a limit counted in bytes.
        title += "\u00e9";
    }
    const json invoice = {{"date", "2026-03-10"}, {"title", title}, {"line_items", json::array()}};
    auto saved = send("POST", "/payroll/invoices", invoice, token);
    ASSERT_EQ(saved.status, 201) << saved.body;
    // The title must come back whole, so a silent cut to fit the column would be noticed.
    EXPECT_EQ(saved.json()["data"]["title"], title);
    json longer = invoice;
    longer["title"] = title + "\u00e9";
    auto refused = send("POST", "/payroll/invoices", longer, token);
    EXPECT_EQ(refused.status, 422);
    // The refusal has to name the limit, so the user knows how far to shorten the text.
    EXPECT_NE(firstError(refused, "title").find("255"), std::string::npos) << refused.body;
}

// The largest amount anyone may type is ₦1,000,000,000,000.00; the books hold a bounded total, so
// no sum over them can pass 64 bits on either engine.
TEST_P(HostileInputTest, AmountsAreBoundedAndTheBooksStayBalanced) {
    const std::string token = signInAsOwner();
    const auto ledgerId = [&](const std::string& code) {
        const json found =
            send("GET", "/accounting/ledgers?search=" + code, nullptr, token).json()["data"];
        // The search may answer more than the exact code, so the code is compared again before the
        // id is used.
        for (const auto& l : found) {
            if (l["code"] == code) {
                return l["id"].get<long long>();
            }
        }
        ADD_FAILURE() << "no ledger " << code;
        return 0LL;
    };
    const long long fuel = ledgerId("5201");
    const long long cash = ledgerId("1101");
    // The amounts are taken as json, so the same voucher can be sent with text, a whole number or
    // a fraction.
    const auto voucher = [&](const json& debit, const json& credit) {
        return send("POST", "/accounting/vouchers",
                    {{"voucher_type", "journal"},
                     {"date", "2026-03-05"},
                     {"narration", "Large"},
                     {"lines",
                      {{{"ledger_account_id", fuel}, {"debit_amount", debit}},
                       {{"ledger_account_id", cash}, {"credit_amount", credit}}}}},
                    token);
    };
    // The first amount is a hundredth over the limit. The third is 2^63 when counted in
    // hundredths, one more than 64 signed bits hold, and the last reaches the service as a
    // floating-point number.
    for (const json& tooLarge : {json("1000000000000.01"), json("90000000000000000"),
                                 json("92233720368547758.08"), json(1e20)}) {
        auto refused = voucher(tooLarge, tooLarge);
        EXPECT_EQ(refused.status, 422) << refused.body;
        // The error is filed under the line's position and field, counted from 0, and its text
        // gives the limit with separators.
        EXPECT_NE(firstError(refused, "lines.0.debit_amount").find("1,000,000,000,000"),
                  std::string::npos)
            << refused.body;
    }
    for (int i = 0; i < 2; ++i) {
        // Exactly the largest amount is accepted, and text on one side balances a JSON integer on
        // the other.
        auto made = voucher("1000000000000.00", 1000000000000);
        ASSERT_EQ(made.status, 201) << made.body;
    }
    // Covers the whole of March, and checks the status before anyone looks into the totals.
    const auto balance = [&] {
        auto tb =
            send("GET", "/accounting/trial-balance?from=2026-03-01&to=2026-03-31", nullptr, token);
        EXPECT_EQ(tb.status, 200) << tb.body;
        return tb;
    };
    const auto twice = balance();
    EXPECT_TRUE(twice.json()["data"]["totals"]["balanced"].get<bool>()) << twice.body;
    // The raw text is searched because parsing would turn the figure into a floating-point number
    // and lose its two decimals. Two vouchers of 1,000,000,000,000.00 give 2000000000000.00.
    EXPECT_NE(twice.body.find(R"("period_dr":2000000000000.00)"), std::string::npos) << twice.body;

    // Books holding nearly all they may: a post that would pass the bound is refused with a
    // message, and every report still adds up.
    sql() << "UPDATE ledger_month_balances SET debit_amount = debit_amount + 999800000000000000,"
             " credit_amount = credit_amount + 999800000000000000";
    // The same amount was accepted twice above, so this refusal is about the total. Raising debit
    // and credit by the same figure has filled the books and left them balanced.
    auto full = voucher("1000000000000.00", "1000000000000.00");
    EXPECT_EQ(full.status, 422) << full.body;
    EXPECT_FALSE(full.json()["message"].get<std::string>().empty());
    EXPECT_TRUE(balance().json()["data"]["totals"]["balanced"].get<bool>());
    // These reports run while the stored totals are near their bound, where careless adding would
    // fail first.
    for (const std::string& path :
         {std::string("/accounting/trial-balance/live-overview?month=3&year=2026"),
          "/accounting/ledger-statement/" + std::to_string(fuel) + "?from=2026-01-01&to=2026-12-31",
          std::string("/accounting/ledgers")}) {
        auto report = send("GET", path, nullptr, token);
        EXPECT_EQ(report.status, 200) << path << ": " << report.body;
    }

    // Books tampered with past that bound: an engine's sum that would pass 64 bits is refused
    // with a message on either engine, never wrapped and never a 500.
    sql() << "INSERT INTO ledger_day_balances (ledger_account_id, balance_date, debit_amount,"
             " credit_amount, line_count) VALUES (:l, '2026-03-06', 9000000000000000000, 0, 1)",
        soci::use(fuel);
    // Each of the two day rows fits in 64 bits, but together they make 18 * 10^18, and the largest
    // signed value is about 9.22 * 10^18. The row for 5 March comes from the vouchers posted
    // above; the one for 6 March has just been inserted.
    sql() << "UPDATE ledger_day_balances SET debit_amount = 9000000000000000000 WHERE"
             " ledger_account_id = :l AND balance_date = '2026-03-05'",
        soci::use(fuel);
    // The range leaves out the first and the last day of March, so the month's total cannot answer
    // it and the changed day rows have to be added up.
    auto tampered =
        send("GET", "/accounting/trial-balance?from=2026-03-02&to=2026-03-30", nullptr, token);
    EXPECT_EQ(tampered.status, 422) << tampered.body;
    EXPECT_FALSE(tampered.json()["message"].get<std::string>().empty());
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

    // Taken after the one successful create, as the figure the refused calls must leave unchanged.
    const long long overrides = count("SELECT COUNT(*) FROM rate_overrides");
    // The free brand stands first and the taken one second. If brands were attached one by one
    // without being undone, Eicher would stay attached after the refusal.
    auto refused = send("POST", "/rate-overrides",
                        {{"name", "Other"}, {"value", 1400}, {"brand_ids", {eicher, sino}}}, token);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json()["errors"]["brand_ids"][0],
              "Sino Howo already uses the override Sino Rate; detach it there first");
    // Same order, with an id that belongs to no brand: the message names the id, as there is no
    // name to give.
    auto unknown = send("POST", "/rate-overrides",
                        {{"name", "Other"}, {"value", 1400}, {"brand_ids", {eicher, 4242}}}, token);
    EXPECT_EQ(unknown.status, 422);
    EXPECT_EQ(unknown.json()["errors"]["brand_ids"][0], "The truck brand 4242 does not exist.");
    // Ids joined in a text are refused, not split.
    EXPECT_EQ(send("POST", "/rate-overrides",
                   {{"name", "Other"}, {"value", 1400}, {"brand_ids", "1,2"}}, token)
                  .status,
              422);
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_overrides"), overrides);
    // One history entry per override: a refused call may leave neither an override nor an entry
    // without one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_override_history"), overrides);
    // Sino Howo and Hino from the first call, and not Eicher, which both refused calls had listed
    // first.
    EXPECT_EQ(count("SELECT COUNT(*) FROM truck_brands WHERE rate_override_id IS NOT NULL"), 2);

    // An update attaches more brands in the same call.
    const std::string path =
        "/rate-overrides/" + std::to_string(made.json()["data"]["id"].get<long long>());
    auto updated = send(
        "PUT", path, {{"name", "Sino Rate"}, {"value", "1350.5"}, {"brand_ids", {eicher}}}, token);
    ASSERT_EQ(updated.status, 200) << updated.body;
    // The update sends just Eicher and the other two stay, so brand_ids adds to the attached
    // brands and does not replace them: 2 + 1 = 3.
    EXPECT_EQ(updated.json()["data"]["truck_brands"].size(), 3u);
}

TEST_P(HostileInputTest, TruckListCountsStatusesOverTheWholeFilteredRegister) {
    const std::string token = signInAsOwner();
    const long long brand = arrangeBrand(token);
    created("/trucks", truck("AAA-1", brand), token);
    created("/trucks", truck("AAA-2", brand), token);
    created("/trucks", truck("AAA-3", brand, "maintenance"), token);
    created("/trucks", truck("BBB-4", brand, "out_of_service"), token);
    // One row per page, so counts taken from the page alone would give a total of 1 instead of 4.
    auto page = send("GET", "/trucks?per_page=1", nullptr, token).json()["data"];
    EXPECT_EQ(page["data"].size(), 1u);
    EXPECT_EQ(page["status_counts"],
              json({{"total", 4}, {"active", 2}, {"maintenance", 1}, {"out_of_service", 1}}));
    // The counts follow the search but not the paging. The lower-case text finds the three AAA
    // plates, two active and one in maintenance, and leaves out BBB-4.
    auto filtered = send("GET", "/trucks?per_page=1&search=aaa", nullptr, token).json()["data"];
    EXPECT_EQ(filtered["status_counts"]["total"], 3);
    EXPECT_EQ(filtered["status_counts"]["active"], 2);
}

// Runs every test above once for each entry of engines(), with engineName supplying the suffix
// that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, HostileInputTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::hostile_input
