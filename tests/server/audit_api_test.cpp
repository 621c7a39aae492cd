// The audit trail over HTTP, on both engines: what each kind of write leaves (one entry, the
// changed members before and after, nothing secret), a refused write leaves nothing, the chain
// finds an entry changed or removed in the database, the table refuses changes, and who may read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/support/service_fixture.h"
#include "tests/server/support/trip_body.h"

namespace fleet::test::audit_api {
namespace {

using nlohmann::json;

// Fixture for the audit tests. Writes go through the API as the owner, history() and verify() read
// the trail back the same way, and entries() counts the rows in the table itself. A test can so
// compare what the service reports with what is stored.
class AuditApiTest : public ServiceTest {
protected:
    // A fixed day, so the voucher of 2 March and the trip of 10 March lie in the past on any run.
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-18"}; }

    void SetUp() override {
        ServiceTest::SetUp();
        // The skipped base SetUp only returns, so the sign-in has to be left out here.
        if (IsSkipped()) {
            return;
        }
        owner = signInAsOwner();
    }

    // Entries of one record, newest first: index 0 is the latest write and back() the first.
    json history(const std::string& kind, long long id) {
        return data("/audit/" + kind + "/" + std::to_string(id), owner);
    }
    // Counts the entries of all kinds, so tests compare the number before and after a step. SOCI
    // runs the statement at the end of the full expression, so count is filled before the return.
    long long entries() {
        long long count = 0;
        sql() << "SELECT COUNT(*) FROM audit_entries", soci::into(count);
        return count;
    }
    // Answers with intact and, for a broken chain, with broken_at, the id of the entry where the
    // check fails.
    json verify() { return data("/audit/verify", owner); }
    long long ledger(const std::string& code) { return ledgerByCode(code, owner); }

    std::string owner;
};

TEST_P(AuditApiTest, EachWriteLeavesOneEntryWithWhatChanged) {
    const long long model =
        created("/truck-models",
                {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}}, owner);
    json first = history("truck-models", model);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0]["action"], "create");
    EXPECT_EQ(first[0]["user_name"].is_string(), true);
    EXPECT_EQ(first[0]["changes"]["name"]["after"], "F&V");
    // A create has no earlier state, so before is null.
    EXPECT_TRUE(first[0]["changes"]["name"]["before"].is_null());

    // The whole record is read and sent back with one member changed, so name is the only
    // difference the entry may show.
    json body = data("/truck-models/" + std::to_string(model), owner);
    body["name"] = "Fruit & Veg";
    ASSERT_EQ(send("PUT", "/truck-models/" + std::to_string(model), body, owner).status, 200);
    json updated = history("truck-models", model);
    ASSERT_EQ(updated.size(), 2U);
    EXPECT_EQ(updated[0]["action"], "update");  // newest first
    EXPECT_EQ(updated[0]["changes"]["name"]["before"], "F&V");
    EXPECT_EQ(updated[0]["changes"]["name"]["after"], "Fruit & Veg");
    EXPECT_FALSE(updated[0]["changes"].contains("slug"));  // unchanged members stay out
    EXPECT_FALSE(updated[0]["changes"].contains("updated_at"));

    // A voucher post and its delete (a reversal) through the voucher writer.
    auto voucher = send(
        "POST", "/accounting/vouchers",
        {{"voucher_type", "journal"},
         {"date", "2026-03-02"},
         {"narration", "Fuel"},
         {"status", "posted"},
         {"lines",
          {{{"ledger_account_id", ledger("5201")}, {"debit_amount", "10"}, {"credit_amount", "0"}},
           {{"ledger_account_id", ledger("1101")},
            {"debit_amount", "0"},
            {"credit_amount", "10"}}}}},
        owner);
    ASSERT_EQ(voucher.status, 201) << voucher.body;
    // The delete and the history below both address the voucher by this id.
    const long long jv = voucher.json()["data"]["id"];
    ASSERT_EQ(send("DELETE", "/accounting/vouchers/" + std::to_string(jv), nullptr, owner).status,
              200);
    json books = history("vouchers", jv);
    // At least two, because the reversal behind the delete may add entries of its own. Only the
    // newest and the oldest are checked.
    ASSERT_GE(books.size(), 2U);
    EXPECT_EQ(books[0]["action"], "delete");
    EXPECT_EQ(books.back()["action"], "post");
    // The first journal voucher in a fresh database, hence number 1.
    EXPECT_EQ(books.back()["changes"]["voucher_number"]["after"], "JV-0001");

    // A hand-written path states its own change: a trip's status, before and after.
    const long long brand =
        created("/truck-brands", {{"name", "Hino"}, {"model_id", model}}, owner);
    // The trip below needs a truck, a driver and a product, so these are made first; their own
    // entries belong to other kinds and do not show in the trip's history.
    const long long truck = created("/trucks",
                                    {{"plate_number", "HIN-100-AA"},
                                     {"brand_id", brand},
                                     {"year", 2021},
                                     {"current_odometer", 1000},
                                     {"status", "active"}},
                                    owner);
    const long long musa = created("/staff",
                                   {{"name", "Musa Bello"},
                                    {"phone_number", "08030000001"},
                                    {"role", "driver"},
                                    {"address", "Ikeja, Lagos"},
                                    {"employment_date", "2025-01-01"},
                                    {"base_salary", 90000}},
                                   owner);
    const long long star = created("/products",
                                   {{"name", "Star Lager 60cl"},
                                    {"quantity_per_crate", 12},
                                    {"product_price", 9600},
                                    {"crate_price", 1500},
                                    {"bottle_price", 60}},
                                   owner);
    json tripJson = tripBody("2026-03-10", "SH-1", truck, musa, {star}, "187.5");
    tripJson["diesel"] = "150";
    tripJson["loading_location"] = "Ikeja Brewery";
    const long long trip = created("/trips", tripJson, owner);
    ASSERT_EQ(
        send("PUT", "/trips/" + std::to_string(trip) + "/status", {{"status", "delivered"}}, owner)
            .status,
        200);
    const json trips = history("trips", trip);
    // Exactly two: the create and the status change, with no extra entry for the same request.
    ASSERT_EQ(trips.size(), 2U);
    EXPECT_EQ(trips[0]["action"], "status change");
    EXPECT_EQ(trips[0]["changes"]["status"]["before"], "pending");
    EXPECT_EQ(trips[0]["changes"]["status"]["after"], "delivered");
    EXPECT_EQ(trips[1]["action"], "create");

    // A hand-written path with no entry of its own is named after its route.
    const long long before = entries();
    const long long userId =
        addUser("Ada Obi", "ada@brenmoor.test", "accounts pass 12", "admin", "admin_accounting");
    afterOutsideWrite();
    // The profile is changed with this user's own token, so the entry is filed under her id and
    // the query by user_id finds it.
    const std::string ada = signIn("ada@brenmoor.test", "accounts pass 12");
    ASSERT_EQ(
        send("PUT", "/auth/profile", {{"name", "Ada Obi-Eze"}, {"email", "ada@brenmoor.test"}}, ada)
            .status,
        200);
    // Greater rather than an exact number: the point is that the change left a trace at all.
    EXPECT_GT(entries(), before);
    const json page = data("/audit?user_id=" + std::to_string(userId), owner);
    ASSERT_GE(page["data"].size(), 1U);
    // The changes are searched as text, so the words are found both as member names and inside
    // values.
    for (const auto& entry : page["data"]) {
        EXPECT_EQ(entry["changes"].dump().find("password"), std::string::npos);
        EXPECT_EQ(entry["changes"].dump().find("token"), std::string::npos);
    }
    // Checked last, so the chain covers the entries of all the writes above.
    EXPECT_TRUE(verify()["intact"].get<bool>());
}

TEST_P(AuditApiTest, ARefusedWriteLeavesNoEntry) {
    const long long before = entries();
    // A brand naming no model is refused by the form; a duplicate slug by the stored records.
    EXPECT_EQ(send("POST", "/truck-brands", {{"name", "Hino"}, {"model_id", 999}}, owner).status,
              422);
    created("/truck-models", {{"name", "A"}, {"slug", "a"}, {"default_fuel_source", "brewery"}},
            owner);
    EXPECT_EQ(send("POST", "/truck-models",
                   {{"name", "A"}, {"slug", "a"}, {"default_fuel_source", "brewery"}}, owner)
                  .status,
              422);
    // Of the three requests only the first truck model was stored. Both refused ones must add
    // nothing, which leaves before + 1.
    EXPECT_EQ(entries(), before + 1);
}

TEST_P(AuditApiTest, TheChainFindsAChangedOrRemovedEntry) {
    // Three entries, so that the one tampered with has a neighbour on each side.
    for (const std::string name : {"a", "b", "c"}) {
        created("/truck-models",
                {{"name", name}, {"slug", name}, {"default_fuel_source", "brewery"}}, owner);
    }
    EXPECT_TRUE(verify()["intact"].get<bool>());
    // The service's own connection may neither change nor remove an entry.
    const bool pg = GetParam() == "postgresql";
    // Both statements are refused by triggers in the database, which the lines below have to take
    // out of the way before they can tamper.
    EXPECT_ANY_THROW(sql() << "UPDATE audit_entries SET action = 'x'");
    EXPECT_ANY_THROW(sql() << "DELETE FROM audit_entries");

    long long second = 0;
    // The second oldest entry, provided that ids follow each other without gaps.
    sql() << "SELECT MIN(id) + 1 FROM audit_entries", soci::into(second);
    // PostgreSQL guards updates and deletes with one trigger that can be switched off. The other
    // engine has a trigger for each, and both are dropped.
    if (pg) {
        sql() << "ALTER TABLE audit_entries DISABLE TRIGGER audit_entries_append_only";
    } else {
        sql() << "DROP TRIGGER audit_entries_no_update";
        sql() << "DROP TRIGGER audit_entries_no_delete";
    }
    // Only the content changes and the row stays, so the check must fail at this very entry.
    sql() << "UPDATE audit_entries SET changes = '{}' WHERE id = " + std::to_string(second);
    afterOutsideWrite();
    json broken = verify();
    EXPECT_FALSE(broken["intact"].get<bool>());
    EXPECT_EQ(broken["broken_at"], second);

    // The row is gone, so the break shows at the next one, which no longer has its predecessor.
    // With ids 1, 2 and 3, removing 2 is reported at 3.
    sql() << "DELETE FROM audit_entries WHERE id = " + std::to_string(second);
    afterOutsideWrite();
    broken = verify();
    EXPECT_FALSE(broken["intact"].get<bool>());
    EXPECT_EQ(broken["broken_at"], second + 1);
}

TEST_P(AuditApiTest, AccountingReadsTheBooksOnly) {
    addUser("Ada Obi", "ada@brenmoor.test", "accounts pass 12", "admin", "admin_accounting");
    addUser("Tunde Bello", "tunde@brenmoor.test", "logistics pass 1", "admin", "admin_logistic");
    afterOutsideWrite();
    const std::string ada = signIn("ada@brenmoor.test", "accounts pass 12");
    const std::string tunde = signIn("tunde@brenmoor.test", "logistics pass 1");
    // The filter by kind decides here: the books are open to accounting, while the same request
    // for trucks below is refused.
    EXPECT_EQ(send("GET", "/audit?kind=vouchers", nullptr, ada).status, 200);
    // No voucher was made in this test, so the history of a record without entries is still a 200.
    EXPECT_EQ(send("GET", "/audit/vouchers/1", nullptr, ada).status, 200);
    EXPECT_EQ(send("GET", "/audit?kind=trucks", nullptr, ada).status, 403);
    EXPECT_EQ(send("GET", "/audit/trucks/1", nullptr, ada).status, 403);
    // Logistics may read no part of the trail asked for here, neither the list nor the check of
    // the chain.
    EXPECT_EQ(send("GET", "/audit", nullptr, tunde).status, 403);
    EXPECT_EQ(send("GET", "/audit/verify", nullptr, tunde).status, 403);
    // The request refused to accounting above succeeds for the owner, so the 403 came from the
    // rights and not from the kind.
    EXPECT_EQ(send("GET", "/audit?kind=trucks", nullptr, owner).status, 200);
}

// One run per engine; GetParam() in the chain test tells which one, as the triggers differ.
INSTANTIATE_TEST_SUITE_P(Engines, AuditApiTest, ::testing::ValuesIn(engines()), engineName);

}  // namespace
}  // namespace fleet::test::audit_api
