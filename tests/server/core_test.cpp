// Rules of the service core that need no running service.
#include <gtest/gtest.h>

#include "server/app/config.h"
#include "server/db/database.h"
#include "server/db/migrations.h"
#include "server/domain/login_throttle.h"
#include "server/domain/rights.h"
#include "server/http/api_error.h"
#include "server/http/error_mapper.h"
#include "server/http/json.h"
#include "server/http/page.h"
#include "server/http/result_cache.h"

namespace fleet {
namespace {

TEST(DatabaseUrl, ParsesBothEnginesAndRejectsOthers) {
    auto sqlite = db::DatabaseUrl::parse("sqlite:var/fleet.db");
    EXPECT_EQ(sqlite.dialect, db::Dialect::Sqlite);
    EXPECT_EQ(sqlite.target, "var/fleet.db");
    EXPECT_EQ(db::DatabaseUrl::parse("sqlite:///tmp/x.db").target, "/tmp/x.db");
    auto pg = db::DatabaseUrl::parse("postgresql://fleet@127.0.0.1:5432/fleet");
    EXPECT_EQ(pg.dialect, db::Dialect::Postgresql);
    EXPECT_EQ(pg.target, "postgresql://fleet@127.0.0.1:5432/fleet");
    for (const char* bad : {"", "sqlite:", "mysql://x", "var/fleet.db"}) {
        EXPECT_THROW(db::DatabaseUrl::parse(bad), std::invalid_argument) << bad;
    }
}

TEST(Migrations, ApplyOnceAndAgainWithoutChange) {
    db::Database database(db::DatabaseUrl::parse("sqlite::memory:"));
    auto sql = database.open();
    db::migrate(*sql);
    const int version = db::schemaVersion(*sql);
    EXPECT_EQ(version, db::allMigrations().back().version);
    db::migrate(*sql);
    long long rows = 0;
    *sql << "SELECT COUNT(*) FROM schema_migrations", soci::into(rows);
    EXPECT_EQ(rows, static_cast<long long>(db::allMigrations().size()));
}

struct PageCase {
    std::int64_t total, page, perPage, rows;
    std::int64_t lastPage;
    std::optional<std::int64_t> from, to;
};

class PageObject : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageObject, CountsPagesAndRange) {
    const auto& c = GetParam();
    Json rows = Json::array();
    for (std::int64_t i = 0; i < c.rows; ++i) {
        rows.push_back(i);
    }
    auto page = http::pageObject(rows, c.total, {c.page, c.perPage});
    EXPECT_EQ(page["current_page"], c.page);
    EXPECT_EQ(page["last_page"], c.lastPage);
    EXPECT_EQ(page["per_page"], c.perPage);
    EXPECT_EQ(page["total"], c.total);
    EXPECT_EQ(page["from"], c.from ? Json(*c.from) : Json(nullptr));
    EXPECT_EQ(page["to"], c.to ? Json(*c.to) : Json(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Cases, PageObject,
                         ::testing::Values(PageCase{0, 1, 15, 0, 1, std::nullopt, std::nullopt},
                                           PageCase{15, 1, 15, 15, 1, 1, 15},
                                           PageCase{16, 2, 15, 1, 2, 16, 16},
                                           PageCase{45, 2, 20, 20, 3, 21, 40},
                                           PageCase{5, 3, 10, 0, 1, std::nullopt, std::nullopt}));

TEST(LoginThrottle, BlocksAfterTheLimitUntilTheWindowPasses) {
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    domain::LoginThrottle throttle({3, 5, std::chrono::seconds(600)}, [&] { return now; });

    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(throttle.retryAfter("a@x", "10.0.0.1"));
        throttle.recordFailure("a@x", "10.0.0.1");
        now += std::chrono::seconds(60);
    }
    // Three failures at t=0, 60, 120; now t=180: the first leaves the window at t=600.
    EXPECT_EQ(throttle.retryAfter("a@x", "10.0.0.9"), std::chrono::seconds(420));
    EXPECT_FALSE(throttle.retryAfter("b@x", "10.0.0.9"));

    // Other e-mails from the same address add up to the address limit.
    throttle.recordFailure("b@x", "10.0.0.1");
    throttle.recordFailure("c@x", "10.0.0.1");
    EXPECT_TRUE(throttle.retryAfter("d@x", "10.0.0.1"));

    now += std::chrono::seconds(421);
    EXPECT_FALSE(throttle.retryAfter("a@x", "10.0.0.9"));

    throttle.recordSuccess("a@x");
    throttle.recordFailure("a@x", "10.0.0.2");
    EXPECT_FALSE(throttle.retryAfter("a@x", "10.0.0.2"));
}

TEST(Rights, TableByRoleAndAdminType) {
    domain::User owner{1, "O", "o@x", "superadmin", std::nullopt, true};
    domain::User accounting{2, "A", "a@x", "admin", "admin_accounting", true};
    domain::User hr{3, "H", "h@x", "admin", "admin_hr", true};
    domain::User idle{4, "I", "i@x", "superadmin", std::nullopt, false};

    using domain::Right;
    EXPECT_TRUE(domain::holds(hr, Right::Read));
    EXPECT_TRUE(domain::holds(hr, Right::Everyday));
    EXPECT_FALSE(domain::holds(hr, Right::Delete));
    EXPECT_FALSE(domain::holds(hr, Right::Settings));
    EXPECT_TRUE(domain::holds(accounting, Right::Settings));
    EXPECT_FALSE(domain::holds(accounting, Right::LedgerMappings));
    for (auto right : {Right::Delete, Right::ManageAdmins, Right::Archive, Right::Settings,
                       Right::RecalculateRates, Right::ChartOfAccounts, Right::LedgerMappings,
                       Right::FinalizeReports}) {
        EXPECT_TRUE(domain::holds(owner, right));
        EXPECT_FALSE(domain::holds(idle, right));
        EXPECT_FALSE(domain::refusalMessage(right).empty());
    }
}

TEST(ErrorMapper, MapsTypedErrorsAndHidesEverythingElse) {
    http::Validator v;
    v.add("name", "The name field is required.");
    v.add("email", "The email must be text.");
    v.add("name", "The name is too short.");
    auto reply = http::replyForError(
        std::make_exception_ptr(http::ValidationError(http::ValidationError::FieldMessages{
            {"name", {"The name field is required.", "The name is too short."}},
            {"email", {"The email must be text."}}})));
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.body["message"], "The name field is required.");
    EXPECT_EQ(reply.body["errors"].begin().key(), "name");
    EXPECT_EQ(reply.body["errors"]["name"].size(), 2u);

    EXPECT_EQ(http::replyForError(std::make_exception_ptr(http::Forbidden("No."))).status, 403);
    auto hidden = http::replyForError(
        std::make_exception_ptr(std::runtime_error("SELECT secret FROM users failed")));
    EXPECT_EQ(hidden.status, 500);
    EXPECT_EQ(hidden.body["message"].get<std::string>().find("SELECT"), std::string::npos);
}

TEST(Config, FlagsAndTheirErrors) {
    auto config = app::parseConfig({"--listen", "0.0.0.0:9000", "--database", "postgresql://u@h/db",
                                    "--demo-data", "--workers", "3"});
    EXPECT_EQ(config.listener.host, "0.0.0.0");
    EXPECT_EQ(config.listener.port, 9000);
    EXPECT_EQ(config.databaseUrl, "postgresql://u@h/db");
    EXPECT_TRUE(config.demoData);
    EXPECT_EQ(config.workers, 3u);

    const std::vector<std::vector<std::string>> bad = {
        {"--listen", "9000"},    {"--listen", "h:99999"}, {"--workers", "0"},
        {"--tls-cert", "c.pem"}, {"--database"},          {"--frobnicate"}};
    for (const auto& args : bad) {
        EXPECT_THROW(app::parseConfig(args), std::invalid_argument) << args.front();
    }
}

}  // namespace
}  // namespace fleet

namespace fleet {
namespace {

TEST(ExactJson, MoneyAndDecimalsAreWrittenFromIntegersNotDoubles) {
    Json body = Json::object();
    body["price"] = moneyJson(15000000);
    body["cents"] = moneyJson(-5);
    body["huge"] = moneyJson(900719925474099317);  // beyond a double's exact range
    body["rate"] = decimalJson(1350500);
    body["list"] = Json::array({moneyJson(45016217), decimalJson(166667)});
    EXPECT_EQ(writeJson(body),
              R"({"price":150000.00,"cents":-0.05,"huge":9007199254740993.17,"rate":1350.5,)"
              R"("list":[450162.17,166.667]})");
    // A body parsed from the wire can never carry one, so text stays text.
    EXPECT_EQ(writeJson(Json::parse(R"({"a":"150000.00"})")), R"({"a":"150000.00"})");
}

TEST(ResultCache, AnswersOnlyForTheVersionItWasBuiltFrom) {
    auto answer = [](const char* text) { return std::make_shared<const std::string>(text); };
    auto text = [](const http::ResultCache::Answer& kept) { return kept ? *kept : "(none)"; };
    http::ResultCache cache(2);
    cache.store("a", 5, answer("1"));
    EXPECT_EQ(text(cache.find("a", 5)), "1");
    EXPECT_EQ(text(cache.find("a", 6)), "(none)");  // the register changed since

    // An answer built from older data than what is already kept is not filed.
    cache.store("b", 6, answer("2"));
    cache.store("c", 5, answer("3"));
    EXPECT_EQ(text(cache.find("c", 5)), "(none)");
    EXPECT_EQ(text(cache.find("a", 5)), "(none)");
    EXPECT_EQ(cache.size(), 1u);

    // Full: the least recently used key goes.
    cache.store("c", 6, answer("3"));
    EXPECT_EQ(text(cache.find("b", 6)), "2");
    cache.store("d", 6, answer("4"));
    EXPECT_EQ(text(cache.find("b", 6)), "2");
    EXPECT_EQ(text(cache.find("c", 6)), "(none)");
    EXPECT_EQ(text(cache.find("d", 6)), "4");
}

}  // namespace
}  // namespace fleet
