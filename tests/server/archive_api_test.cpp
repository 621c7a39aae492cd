// The archive over HTTP, on both engines: a delete and its restore for every kind (the record is
// back exactly as it was, but for the documented effects), each refusal of a restore with its
// message, a restored trip's figures and the income section it reopens, and rights.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::archive_api {
namespace {

using nlohmann::json;

// Fixture for the archive tests. SetUp signs in an owner and a logistics admin and stores one
// brand, truck, driver and product; the helpers build further records on these and read the views
// the tests compare. The members used by the table are public because its lambdas reach them
// through an ArchiveApiTest reference, which protected access from the derived test class would
// not allow.
class ArchiveApiTest : public ServiceTest {
public:
    // The round-trip table below calls these on the fixture.
    using ServiceTest::addUser;
    using ServiceTest::created;
    using ServiceTest::data;
    using ServiceTest::send;
    using ServiceTest::signIn;

protected:
    // Friday 20 March 2026: week 11 (9–15 March) lies in the past.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-20"}; }

    // Records are made in the order of their references: model, brand, truck, then driver and
    // product. A trip needs the last three.
    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it sends requests.
        if (IsSkipped()) {
            return;
        }
        owner = signInAsOwner();
        addUser("Tunde Bello", "tunde@brenmoor.test", "logistics pass 1", "admin",
                "admin_logistic");
        admin = signIn("tunde@brenmoor.test", "logistics pass 1");
        // The slug fnv is also the key under which the income preview lists this model's section.
        const long long fnv =
            created("/truck-models",
                    {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}}, owner);
        hinoBrand = created("/truck-brands", {{"name", "Hino"}, {"model_id", fnv}}, owner);
        hino = truck("HIN-100-AA");
        musa = driver("Musa Bello", "08030000001");
        star = created("/products",
                       {{"name", "Star Lager 60cl"},
                        {"quantity_per_crate", 12},
                        {"product_price", 9600},
                        {"crate_price", 1500},
                        {"bottle_price", 60}},
                       owner);
    }

public:
    // The trucks differ only in their plate, so a test that makes several must pass different
    // plates unless it wants a clash.
    long long truck(const std::string& plate) {
        return created("/trucks",
                       {{"plate_number", plate},
                        {"brand_id", hinoBrand},
                        {"year", 2021},
                        {"current_odometer", 1000},
                        {"status", "active"}},
                       owner);
    }
    // Callers give each driver a phone number of their own; musa holds 08030000001.
    long long driver(const std::string& name, const std::string& phone) {
        return created("/staff",
                       {{"name", name},
                        {"phone_number", phone},
                        {"role", "driver"},
                        {"address", "Ikeja, Lagos"},
                        {"employment_date", "2025-01-01"},
                        {"base_salary", 90000}},
                       owner);
    }
    // The driver is musa and the load is star for each trip made here; a test that needs another
    // driver builds its body itself. The shipment number comes back as waybill_number, and the
    // date decides whether the trip falls into week 11.
    long long trip(const std::string& date, const std::string& shipment, long long truckId) {
        json body = tripBody(date, shipment, truckId, musa, {star}, "187.5");
        body["diesel"] = "150";
        body["loading_location"] = "Ikeja Brewery";
        return created("/trips", body, owner);
    }
    // Saves the breakage entry of a trip and returns it. The entry has an id of its own, which is
    // not the trip id used in the path.
    json breakage(long long tripId) {
        auto saved = send("PUT", "/breakages/weekly/" + std::to_string(tripId),
                          {{"product_id", star},
                           {"customer_reject", 3},
                           {"full_bottle_return", 20},
                           {"allowance", 1},
                           {"crates_shortage", 2},
                           {"empties_bottle_shortage", 10},
                           {"driver_debt_payment", 500}},
                          owner);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(saved.status, 200) << saved.body;
        return saved.json()["data"];
    }
    // An open repair: in progress and without a date back in service. While it stands the truck's
    // status is maintenance, which the tests rely on.
    long long maintenanceRecord(long long truckId) {
        return created("/truck-maintenance",
                       {{"truck_id", truckId},
                        {"off_road_reason_id", nullptr},
                        {"log_date", "2026-03-18T08:00"},
                        {"back_to_service_date", ""},
                        {"cost", nullptr},
                        {"repair_status", "in_progress"},
                        {"incident_repair_location", "Lagos Workshop"},
                        {"complaint", "Gearbox noise"},
                        {"artisan_name", ""},
                        {"remark", ""}},
                       owner);
    }
    // A user's delete as the admin screens make it: marked, tokens revoked.
    void deleteUser(long long id) {
        // The batch must be inserted first, because the next statement takes its id as the highest
        // one in the table.
        sql() << "INSERT INTO deletion_batches (kind, record_id, deleted_at) VALUES ('admins', "
              << id << ", '2026-03-20T09:00:00Z')";
        sql() << "UPDATE users SET deleted_at = '2026-03-20T09:00:00Z', deletion_batch ="
                 " (SELECT MAX(id) FROM deletion_batches) WHERE id = "
              << id;
        // A restore does not undo this, so the user has to sign in anew.
        sql() << "UPDATE auth_tokens SET revoked_at = '2026-03-20T09:00:00Z' WHERE user_id = "
              << id;
        // The statements above went straight to the database and past the service, so the fixture
        // is told before the next request is sent.
        afterOutsideWrite();
    }
    // An empty token stands for the owner, so this helper cannot send a restore without a token.
    HttpResponse restore(const std::string& kind, long long id, const std::string& token = {}) {
        return send("POST", "/archive/" + kind + "/" + std::to_string(id) + "/restore", nullptr,
                    token.empty() ? owner : token);
    }
    // Asks for all kinds and picks one list. A kind absent from the answer yields null, which
    // lists and empty() treat like an empty list.
    json archived(const std::string& kind) { return data("/archive?type=all", owner)[kind]; }
    // Compares ids only. They are unique within one kind, so pass the list of a single kind.
    static bool lists(const json& records, long long id) {
        for (const auto& record : records) {
            if (record["id"] == id) {
                return true;
            }
        }
        return false;
    }
    // Monday 9 to Sunday 15 March, the same days that sheet() and the income preview ask for as
    // week 11 of 2026.
    json weekTrips() { return data("/trips?start_date=2026-03-09&end_date=2026-03-15", owner); }
    json weekReport() {
        return data("/trips/reports?start_date=2026-03-09&end_date=2026-03-15", owner);
    }
    // Read afresh on each call, since deleting or restoring a trip moves the figure.
    long long odometer(long long truckId) {
        return data("/trucks/" + std::to_string(truckId), owner)["current_odometer"];
    }
    json sheet() { return data("/breakages/weekly?week=11&year=2026", owner); }

    std::string owner, admin;
    long long hinoBrand = 0, hino = 0, musa = 0, star = 0;
};

// One kind's round trip: the record made, the views that must come back unchanged, its delete
// and the restore that brings it back (a breakage comes back with its trip).
struct RoundTrip {
    const char* kind;
    // Returns the id the archive is expected to list, which for a breakage is not the id that gets
    // restored.
    std::function<long long(ArchiveApiTest&)> make;
    // Called before the delete and again after the restore, and the two results must be equal.
    // Members that change by themselves have to be erased here.
    std::function<json(ArchiveApiTest&, long long)> view;
    std::function<void(ArchiveApiTest&, long long)> remove;
    // Gives the kind and id for the restore request, as these can differ from the row's own kind
    // and id.
    std::function<std::pair<std::string, long long>(ArchiveApiTest&, long long)> restoreCall;
    const char* member;  // an archive member naming the record
    const char* value;
};

TEST_P(ArchiveApiTest, EveryKindComesBackAsItWas) {
    // Builds a view for any kind with a route per record. The path is captured by value because
    // the returned lambda outlives the parameter.
    const auto byPath = [](const std::string& path) {
        return [path](ArchiveApiTest& t, long long id) {
            json one = t.data(path + std::to_string(id), t.owner);
            // The time of the last change is left out of the comparison, as it is no part of what
            // must come back.
            one.erase("updated_at");
            return one;
        };
    };
    const auto deleteAt = [](const std::string& path) {
        return [path](ArchiveApiTest& t, long long id) {
            // The assertion below leaves only this lambda, not the test. After a failed delete the
            // loop goes on to its check of the archive, which then stops the test.
            auto gone = t.send("DELETE", path + std::to_string(id), nullptr, t.owner);
            ASSERT_EQ(gone.status, 200) << gone.body;
        };
    };
    // For kinds that are restored under their own kind and id.
    const auto itself = [](const char* kind) {
        return
            [kind](ArchiveApiTest&, long long id) { return std::make_pair(std::string(kind), id); };
    };
    // Shared by the breakage row's lambdas: make sets it, remove and restoreCall read it. They
    // capture it by reference, so make has to run first.
    long long breakageTrip = 0;
    // The rows run one after another against the same service, and each leaves its record
    // restored. Phone numbers, plates and shipment numbers must therefore differ between rows and
    // from those of SetUp.
    const RoundTrip cases[] = {
        {"staff", [](ArchiveApiTest& t) { return t.driver("Emeka Obi", "08030000002"); },
         byPath("/staff/"), deleteAt("/staff/"), itself("staff"), "name", "Emeka Obi"},
        {"trucks", [](ArchiveApiTest& t) { return t.truck("KJA-555-XY"); }, byPath("/trucks/"),
         deleteAt("/trucks/"), itself("trucks"), "plate_number", "KJA-555-XY"},
        {"trips", [](ArchiveApiTest& t) { return t.trip("2026-03-10", "SH-1", t.hino); },
         byPath("/trips/"), deleteAt("/trips/"), itself("trips"), "waybill_number", "SH-1"},
        {"products",
         [](ArchiveApiTest& t) {
             // The archive names a product by its crate: a quantity_per_crate of 24 is expected as
             // "crate of 24".
             return t.created("/products",
                              {{"name", "Malta Can 33cl"},
                               {"quantity_per_crate", 24},
                               {"product_price", 7200},
                               {"crate_price", 0},
                               {"bottle_price", 0}},
                              t.owner);
         },
         byPath("/products/"), deleteAt("/products/"), itself("products"), "unit", "crate of 24"},
        {"breakages",
         [&breakageTrip](ArchiveApiTest& t) {
             // The entry hangs on a trip, so the trip is made first and remembered for the delete
             // and the restore.
             breakageTrip = t.trip("2026-03-11", "SH-2", t.hino);
             return t.breakage(breakageTrip)["id"].get<long long>();
         },
         [](ArchiveApiTest& t, long long) { return t.sheet(); },
         [&breakageTrip](ArchiveApiTest& t, long long) {
             // The entry is not deleted by itself: deleting its trip moves it to the archive,
             // under its own id.
             ASSERT_EQ(t.send("DELETE", "/trips/" + std::to_string(breakageTrip), nullptr, t.owner)
                           .status,
                       200);
         },
         [&breakageTrip](ArchiveApiTest&, long long) {
             // Restoring the trip must bring the entry back with it, so the request names the
             // trip.
             return std::make_pair(std::string("trips"), breakageTrip);
         },
         "description", "Star Lager 60cl \u2014 \u20a67,300.00"},
        {"maintenance", [](ArchiveApiTest& t) { return t.maintenanceRecord(t.hino); },
         [](ArchiveApiTest& t, long long id) {
             // The repair is still open, so its downtime can grow between the two reads; it is
             // dropped along with updated_at.
             json one = t.data("/truck-maintenance/" + std::to_string(id), t.owner);
             for (const char* growing : {"updated_at", "downtime_hours"}) {
                 one.erase(growing);
             }
             // The truck's status is part of the view, so the restore must also put the truck back
             // into maintenance, not just return the record.
             return json{
                 {"record", one},
                 {"truck_status", t.data("/trucks/" + std::to_string(t.hino), t.owner)["status"]}};
         },
         deleteAt("/truck-maintenance/"), itself("maintenance"), "description", "Gearbox noise"},
        {"admins",
         [](ArchiveApiTest& t) {
             return t.addUser("Ngozi Eze", "ngozi@brenmoor.test", "accounts pass 1", "admin",
                              "admin_accounting");
         },
         [](ArchiveApiTest& t, long long) {
             // The account is viewed by using it: the sign-in with the old password is the real
             // check, while the returned text is the same each time.
             t.signIn("ngozi@brenmoor.test", "accounts pass 1");
             return json("signs in");
         },
         [](ArchiveApiTest& t, long long id) { t.deleteUser(id); }, itself("admins"), "email",
         "ngozi@brenmoor.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const long long id = c.make(*this);
        // Taken before the delete; the same view is compared with it after the restore.
        const json before = c.view(*this, id);
        c.remove(*this, id);
        json deleted = archived(c.kind);
        // Fatal, because the lines below read the first element of the list.
        ASSERT_TRUE(lists(deleted, id)) << deleted.dump();
        EXPECT_EQ(deleted[0]["id"], id) << "newest deletion first";
        EXPECT_EQ(deleted[0][c.member], c.value);
        EXPECT_FALSE(deleted[0]["deleted_at"].is_null());

        // For the breakage row this kind is trips, while the archive is still searched under
        // c.kind.
        const auto [kind, restoreId] = c.restoreCall(*this, id);
        auto back = restore(kind, restoreId);
        ASSERT_EQ(back.status, 200) << back.body;
        EXPECT_EQ(back.json()["message"], "Record restored successfully");
        EXPECT_FALSE(lists(archived(c.kind), id));
        EXPECT_EQ(c.view(*this, id), before);
        // The record is live again, so a second restore finds no deleted record to bring back.
        EXPECT_EQ(restore(kind, restoreId).status, 404) << "restored once only";
    }
    // Lists and searches show them again.
    EXPECT_EQ(data("/staff?search=Emeka", owner)["total"], 1);
    // One hit each also shows that the restore did not leave a second copy behind.
    EXPECT_EQ(data("/trucks?search=KJA-555", owner)["total"], 1);
}

TEST_P(ArchiveApiTest, RefusalsNameWhatStandsInTheWay) {
    // A plate and a shipment number taken again while their records were deleted.
    const long long old = truck("LAG-777-AA");
    // Deleting frees the plate, which is what lets the next line take it again.
    ASSERT_EQ(send("DELETE", "/trucks/" + std::to_string(old), nullptr, owner).status, 200);
    // Written in lower case on purpose: the restore of LAG-777-AA must still see the clash.
    truck("lag-777-aa");
    const long long first = trip("2026-03-10", "SH-9", hino);
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(first), nullptr, owner).status, 200);
    // Another date but the same shipment number, so the number alone causes the refusal.
    trip("2026-03-12", "SH-9", hino);
    // A trip whose truck, and one whose driver, is deleted; a breakage of a deleted trip.
    const long long spare = truck("SPR-100-AA");
    const long long onSpare = trip("2026-03-11", "SH-10", spare);
    // Saved while the trip is live; the delete of the trip then takes the entry into the archive
    // with it.
    breakage(onSpare);
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(onSpare), nullptr, owner).status, 200);
    // Now truck, trip and entry are all deleted. The entry's refusal names the trip, and the
    // trip's names the truck.
    ASSERT_EQ(send("DELETE", "/trucks/" + std::to_string(spare), nullptr, owner).status, 200);
    const long long emeka = driver("Emeka Obi", "08030000002");
    // Built by hand because trip() would put musa at the wheel, and this case needs a driver who
    // can be deleted.
    json body = tripBody("2026-03-13", "SH-11", hino, emeka, {star}, "50");
    const long long byEmeka = created("/trips", body, owner);
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(byEmeka), nullptr, owner).status, 200);
    ASSERT_EQ(send("DELETE", "/staff/" + std::to_string(emeka), nullptr, owner).status, 200);
    // An e-mail another user took after the delete.
    const long long ngozi =
        addUser("Ngozi Eze", "ngozi@brenmoor.test", "accounts pass 1", "admin", "admin_accounting");
    deleteUser(ngozi);
    // Differs from the deleted address only in its capital N, so the clash has to be found without
    // regard to case.
    addUser("Ngozi Okafor", "Ngozi@brenmoor.test", "accounts pass 2", "admin", "admin_accounting");
    // The archive lists the entry under its own id; it is the only breakage deleted in this test.
    const long long entry = archived("breakages")[0]["id"];

    struct Case {
        const char* kind;
        long long id;
        int status;
        std::string message;
    };
    // The first six rows name a deleted record that something blocks, hence 409. Musa was not
    // deleted and ghosts is no kind, so these two give 404 with different messages.
    const Case cases[] = {
        {"trucks", old, 409, "An active truck now has the plate number LAG-777-AA."},
        {"trips", first, 409, "The shipment number SH-9 is now used by another trip."},
        {"trips", onSpare, 409, "Truck SPR-100-AA is deleted; restore truck SPR-100-AA first."},
        {"trips", byEmeka, 409, "Driver Emeka Obi is deleted; restore driver Emeka Obi first."},
        {"breakages", entry, 409, "Trip SH-10 is deleted; restore trip SH-10 first."},
        {"admins", ngozi, 409, "Another user now has the e-mail ngozi@brenmoor.test."},
        {"staff", musa, 404, "Deleted record not found."},
        {"ghosts", 1, 404, "There is no archive of that kind."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.id));
        auto refused = restore(c.kind, c.id);
        EXPECT_EQ(refused.status, c.status) << refused.body;
        EXPECT_EQ(refused.json()["message"], c.message);
    }
    // Nothing was brought back by a refusal; in order, each comes back.
    EXPECT_TRUE(lists(archived("trips"), onSpare));
    // The truck must come first: with it still deleted, the trip's restore is refused as in the
    // table above.
    ASSERT_EQ(restore("trucks", spare).status, 200);
    ASSERT_EQ(restore("trips", onSpare).status, 200);
    EXPECT_FALSE(lists(archived("breakages"), entry)) << "the entry came back with its trip";
    // An unknown type in the query is a 422, whereas an unknown kind in the restore path was a
    // 404.
    EXPECT_EQ(send("GET", "/archive?type=everything", nullptr, owner).status, 422);
    EXPECT_EQ(data("/archive?type=trucks", owner).size(), 1u);
}

TEST_P(ArchiveApiTest, DocumentedEffectsOfARestore) {
    // A driver comes back without his truck; a truck without its driver.
    ASSERT_EQ(send("POST", "/trucks/" + std::to_string(hino) + "/assign-driver",
                   {{"driver_id", musa}}, owner)
                  .status,
              200);
    // The delete takes musa off the truck he was just assigned to, and the restore does not put
    // him back.
    ASSERT_EQ(send("DELETE", "/staff/" + std::to_string(musa), nullptr, owner).status, 200);
    ASSERT_EQ(restore("staff", musa).status, 200);
    EXPECT_TRUE(data("/trucks/" + std::to_string(hino), owner)["current_driver_id"].is_null());
    // A restored open repair takes its truck off the road again.
    const long long repair = maintenanceRecord(hino);
    ASSERT_EQ(send("DELETE", "/truck-maintenance/" + std::to_string(repair), nullptr, owner).status,
              200);
    // With its open repair deleted the truck is active again, so the change to maintenance below
    // can only come from the restore.
    EXPECT_EQ(data("/trucks/" + std::to_string(hino), owner)["status"], "active");
    ASSERT_EQ(restore("maintenance", repair).status, 200);
    EXPECT_EQ(data("/trucks/" + std::to_string(hino), owner)["status"], "maintenance");
    // An admin comes back without any session.
    const long long ngozi =
        addUser("Ngozi Eze", "ngozi@brenmoor.test", "accounts pass 1", "admin", "admin_accounting");
    // Taken before the delete, so it is one of the tokens that deleteUser revokes.
    const std::string token = signIn("ngozi@brenmoor.test", "accounts pass 1");
    deleteUser(ngozi);
    ASSERT_EQ(restore("admins", ngozi).status, 200);
    EXPECT_EQ(send("GET", "/trips", nullptr, token).status, 401);
    // The password survived the delete and the restore; only the old session is gone.
    signIn("ngozi@brenmoor.test", "accounts pass 1");
}

TEST_P(ArchiveApiTest, ARestoredTripCountsAgainAndReopensItsFinalizedSection) {
    // The truck's reading predates the week, so the week's trips drive its odometer.
    sql() << "UPDATE odometer_readings SET reading_date = '2026-03-01'";
    // Two trips by one truck in the same week. Only the second is deleted, so the week still has a
    // trip and the section can be finalized without the other.
    const long long t1 = trip("2026-03-10", "SH-1", hino);
    const long long t2 = trip("2026-03-13", "SH-2", hino);
    const json entry = breakage(t2);
    // Asks the service on each call, so it shows the state after the latest delete, finalize or
    // restore.
    const auto section = [&] {
        return data("/reports/income/preview?week=11&year=2026", owner)["sections"]["fnv"];
    };
    const auto finalize = [&] {
        return send("POST", "/reports/income/finalize",
                    {{"week", 11}, {"year", 2026}, {"section", "fnv"}}, owner);
    };
    // These snapshots are taken before anything is finalized or deleted, and the end of the test
    // compares against them.
    const json trip2 = data("/trips/" + std::to_string(t2), owner);
    const json report = weekReport();
    const json trips = weekTrips();
    const json breakages = sheet();
    const long long km = odometer(hino);
    // Not const like the others, since members are erased from it before the comparison.
    json income = section();

    // Deleting reopens the finalized section; the trip drops out of everything.
    ASSERT_EQ(finalize().status, 200);
    ASSERT_EQ(send("DELETE", "/trips/" + std::to_string(t2), nullptr, owner).status, 200);
    EXPECT_FALSE(section()["is_finalized"].get<bool>());
    EXPECT_NE(weekReport(), report);
    // The reading falls when the trip is deleted and must be back at km after the restore.
    EXPECT_LT(odometer(hino), km);
    EXPECT_EQ(archived("breakages")[0]["id"], entry["id"]);
    // Finalized without it, the restore reopens it again and every figure is as before.
    ASSERT_EQ(finalize().status, 200);
    // The section was finalized without this trip, so bringing it back changes the section's
    // figures and has to reopen it.
    ASSERT_EQ(restore("trips", t2).status, 200);
    EXPECT_FALSE(section()["is_finalized"].get<bool>());
    json again = data("/trips/" + std::to_string(t2), owner);
    again.erase("updated_at");
    json was = trip2;
    was.erase("updated_at");
    EXPECT_EQ(again, was);
    EXPECT_EQ(again["freight"], trip2["freight"]);
    EXPECT_EQ(weekReport(), report);
    EXPECT_EQ(weekTrips(), trips);
    EXPECT_EQ(sheet(), breakages);
    EXPECT_EQ(odometer(hino), km);
    json now = section();
    // Who finalized the section and when may differ after two rounds of finalizing; only the
    // figures have to match.
    for (json* figures : {&now, &income}) {
        for (const char* member : {"is_finalized", "finalized_by", "finalized_at"}) {
            figures->erase(member);
        }
    }
    EXPECT_EQ(now, income);
    // The deleted trip took its breakage entry into the archive, and the restore must have emptied
    // that list again.
    EXPECT_TRUE(archived("breakages").empty());
    // The first trip was there throughout and must not have been touched.
    EXPECT_EQ(data("/trips/" + std::to_string(t1), owner)["waybill_number"], "SH-1");
}

TEST_P(ArchiveApiTest, OnlySuperadminsSeeOrRestore) {
    const long long gone = truck("DEL-100-AA");
    ASSERT_EQ(send("DELETE", "/trucks/" + std::to_string(gone), nullptr, owner).status, 200);
    auto list = send("GET", "/archive?type=all", nullptr, admin);
    EXPECT_EQ(list.status, 403);
    EXPECT_EQ(list.json()["message"], "Only superadmins can use the archive.");
    // The same request as the owner's, sent with the logistics admin's token.
    EXPECT_EQ(restore("trucks", gone, admin).status, 403);
    // The refused restore must leave the truck deleted.
    EXPECT_TRUE(lists(archived("trucks"), gone));
}

// Runs each test of the fixture once for each engine that engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::archive_api
