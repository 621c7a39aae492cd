// Rules of the service core that need no running service.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/api/shared/sql_query.h"
#include "server/app/config.h"
#include "server/db/database.h"
#include "server/db/migrations.h"
#include "server/domain/login_throttle.h"
#include "server/domain/rights.h"
#include "server/http/api_error.h"
#include "server/http/error_mapper.h"
#include "server/http/json.h"
#include "server/http/json_body.h"
#include "server/http/page.h"
#include "server/http/result_cache.h"
#include "server/http/route_table.h"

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

// Both migrate calls must use the same session, because an in-memory SQLite database belongs to
// its connection. The reported version has to match the last entry of allMigrations(), so that
// list must end with its newest version.
TEST(Migrations, ApplyOnceAndAgainWithoutChange) {
    db::Database database(db::DatabaseUrl::parse("sqlite::memory:"));
    auto sql = database.open();
    db::migrate(*sql);
    const int version = db::schemaVersion(*sql);
    EXPECT_EQ(version, db::allMigrations().back().version);
    db::migrate(*sql);
    // One row is kept per applied migration. A second run that recorded its work again would push
    // this count above the size of the list.
    long long rows = 0;
    *sql << "SELECT COUNT(*) FROM schema_migrations", soci::into(rows);
    EXPECT_EQ(rows, static_cast<long long>(db::allMigrations().size()));
}

// Inputs first, then the expected answer. from and to are one-based row positions within the whole
// result, and stay empty when the page holds no rows.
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
    // Both arms are wrapped in Json so the conditional has a single type; an empty optional is
    // expected as JSON null, not as 0.
    EXPECT_EQ(page["from"], c.from ? Json(*c.from) : Json(nullptr));
    EXPECT_EQ(page["to"], c.to ? Json(*c.to) : Json(nullptr));
}

// With 16 rows at 15 a page there are two pages, and page 2 starts at (2 - 1) * 15 + 1 = 16 and,
// holding one row, ends at 16 too. With 45 rows at 20 a page, page 2 covers 21 to 40 of three
// pages. An empty result still has last page 1, and a page past the end (page 3 of 5 rows at 10)
// keeps its number but has a null range.
INSTANTIATE_TEST_SUITE_P(Cases, PageObject,
                         ::testing::Values(PageCase{0, 1, 15, 0, 1, std::nullopt, std::nullopt},
                                           PageCase{15, 1, 15, 15, 1, 1, 15},
                                           PageCase{16, 2, 15, 1, 2, 16, 16},
                                           PageCase{45, 2, 20, 20, 3, 21, 40},
                                           PageCase{5, 3, 10, 0, 1, std::nullopt, std::nullopt}));

// One sign-in attempt on a stepped clock: when it is made, by whom, from where, whether the
// password is right, and the wait it is refused with (0: admitted).
struct ThrottleStep {
    // Seconds since the start of the run, not since the previous step. refusedFor is in seconds as
    // well.
    int at;
    const char* email;
    const char* address;
    bool rightPassword;
    int refusedFor;
};

// admit() answers with no value when the attempt may go on, otherwise with the time to wait. It
// also counts the attempt as a failure straight away, so a wrong password needs no further call,
// and succeeded() takes back what a right one should not have cost.
TEST(LoginThrottle, CountsPerAddressAndPairAndNeverLocksOutACleanAddress) {
    const auto start = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    // The throttle reads this variable through the lambda's reference, so assigning it in the loop
    // moves the clock without any sleeping. It must outlive the throttle.
    auto now = start;
    // Three per account and address, six per address, five per account; a ten-minute window.
    domain::LoginThrottle throttle({3, 6, 5, std::chrono::seconds(600)}, [&] { return now; });
    // A wait lasts until the oldest counted failure is 600 seconds old. At 180 the pair's failures
    // are 0, 60 and 120, so 600 - 180 = 420. At 230 address A has 0, 60, 120, 200, 210 and 220, so
    // 600 - 230 = 370; the refused try at 180 is not among them, or the one at 220 would have been
    // turned away. At 310 the oldest failure for e@x is 250, so 850 - 310 = 540. At 700 the
    // failures from 0 and 60 are gone and the one from 120 remains, which is below each limit.
    const ThrottleStep steps[] = {
        {0, "a@x", "A", false, 0},
        {60, "a@x", "A", false, 0},
        {120, "a@x", "A", false, 0},
        {180, "a@x", "A", true, 420},  // the pair's limit: even the right password waits
        {180, "a@x", "B", true, 0},    // ...but not from an address that has not guessed
        {200, "b@x", "A", false, 0},
        {210, "c@x", "A", false, 0},
        {220, "d@x", "A", false, 0},
        {230, "z@x", "A", true, 370},  // six failures from A, whatever the account
        {250, "e@x", "C1", false, 0},  // one guess each from five addresses...
        {300, "e@x", "C2", false, 0},
        {300, "e@x", "C3", false, 0},
        {300, "e@x", "C4", false, 0},
        {300, "e@x", "C5", false, 0},
        {310, "e@x", "C5", false, 540},  // ...then a guessing address gets no more tries
        {320, "e@x", "D", true, 0},      // while the owner from a clean address signs in
        {330, "e@x", "C5", false, 520},  // the owner's success forgave only D
        {700, "a@x", "A", true, 0},      // old failures have left the window
    };
    for (const auto& step : steps) {
        // The clock is set before admit(), which measures both the window and the wait from it.
        now = start + std::chrono::seconds(step.at);
        const auto wait = throttle.admit(step.email, step.address);
        const std::string where = std::to_string(step.at) + " " + step.email + " " + step.address;
        if (step.refusedFor == 0) {
            EXPECT_FALSE(wait) << where;
            // succeeded() follows only an attempt that was admitted. Without it the right sign-ins
            // would stay in the counts as failures and change the waits expected by later steps.
            if (!wait && step.rightPassword) {
                throttle.succeeded(step.email, step.address);
            }
        } else {
            // An empty optional never equals a duration, so a step that is wrongly admitted fails
            // here as well.
            EXPECT_EQ(wait, std::chrono::seconds(step.refusedFor)) << where;
        }
    }
}

// The clock stands still, so no attempt leaves the window and the pair's limit of 5 is reached
// before the 10 per account or the 20 per address. admit() has to check and count in one
// indivisible step: if the two were apart, several threads could see four attempts and all get in.
TEST(LoginThrottle, AdmitsNoMoreThanTheLimitWhenAttemptsArriveTogether) {
    const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    domain::LoginThrottle throttle({5, 20, 10, std::chrono::seconds(900)}, [&] { return now; });
    std::atomic<int> admitted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i) {
        threads.emplace_back([&] {
            if (!throttle.admit("owner@x", "10.0.0.1")) {
                ++admitted;
            }
        });
    }
    // Joining first makes the count final, and the threads hold references to locals of this test.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(admitted.load(), 5);
}

// A right follows from the role, the admin type and the last flag of the user. idle has the same
// role as owner but that flag is false, and it loses every right in the loop below.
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
    // Read and Everyday are not in this list; they are checked above for hr alone. A right added
    // here must be held by the owner and also have a refusal text.
    for (auto right : {Right::Delete, Right::ManageAdmins, Right::Archive, Right::Settings,
                       Right::RecalculateRates, Right::ChartOfAccounts, Right::LedgerMappings,
                       Right::FinalizeReports}) {
        EXPECT_TRUE(domain::holds(owner, right));
        EXPECT_FALSE(domain::holds(idle, right));
        EXPECT_FALSE(domain::refusalMessage(right).empty());
    }
}

// Typed errors carry their own status and wording into the reply, while any other exception
// becomes a 500 whose message must not repeat the exception's text. For a validator the top-level
// message is the first one collected.
TEST(ErrorMapper, MapsTypedErrorsAndHidesEverythingElse) {
    // Messages collected by a validator keep the order their fields were first named in.
    http::Validator v;
    v.add("name", "The name field is required.");
    v.add("email", "The email must be text.");
    v.add("name", "The name is too short.");
    EXPECT_TRUE(v.has("email"));
    EXPECT_FALSE(v.has("phone"));
    // replyForError() takes an exception pointer, so the error is captured here instead of being
    // inspected in the handler. The pointer stays null if nothing was thrown, and the ASSERT below
    // then ends the test before it is used.
    std::exception_ptr thrown;
    try {
        v.throwIfAny();
    } catch (...) {
        thrown = std::current_exception();
    }
    ASSERT_TRUE(thrown);
    auto reply = http::replyForError(thrown);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.body["errors"],
              Json::parse(R"({"name":["The name field is required.","The name is too short."],)"
                          R"("email":["The email must be text."]})"));
    EXPECT_EQ(reply.body["message"], "The name field is required.");
    // "email" sorts before "name", so this passes only if the object keeps insertion order. The
    // second message for "name" joins the existing entry and does not move it.
    EXPECT_EQ(reply.body["errors"].begin().key(), "name");
    EXPECT_EQ(reply.body["errors"]["name"].size(), 2u);

    EXPECT_EQ(http::replyForError(std::make_exception_ptr(http::Forbidden("No."))).status, 403);
    auto hidden = http::replyForError(
        std::make_exception_ptr(std::runtime_error("SELECT secret FROM users failed")));
    EXPECT_EQ(hidden.status, 500);
    EXPECT_EQ(hidden.body["message"].get<std::string>().find("SELECT"), std::string::npos);
}

// Flags take their value from the next argument, except --demo-data, which stands alone: the
// --workers after it is still read as a flag.
TEST(Config, FlagsAndTheirErrors) {
    auto config = app::parseConfig({"--listen", "0.0.0.0:9000", "--database", "postgresql://u@h/db",
                                    "--demo-data", "--workers", "3"});
    EXPECT_EQ(config.listener.host, "0.0.0.0");
    EXPECT_EQ(config.listener.port, 9000);
    EXPECT_EQ(config.databaseUrl, "postgresql://u@h/db");
    EXPECT_TRUE(config.demoData);
    EXPECT_EQ(config.workers, 3u);

    // Port 0: the system picks one and the port file tells which.
    auto chosen = app::parseConfig(
        {"--listen", "127.0.0.1:0", "--port-file", "/tmp/p", "--query-timeout-ms", "250"});
    EXPECT_EQ(chosen.listener.port, 0);
    EXPECT_EQ(chosen.portFile, "/tmp/p");
    EXPECT_EQ(chosen.queryTimeout, std::chrono::milliseconds(250));

    // The refused inputs are an address without a port, ports outside 0 to 65535, zero workers,
    // --tls-cert given on its own, flags with no value after them, an unknown flag and a time that
    // is not a number. All of them raise the same exception type.
    const std::vector<std::vector<std::string>> bad = {
        {"--listen", "9000"},    {"--listen", "h:99999"}, {"--workers", "0"},
        {"--tls-cert", "c.pem"}, {"--database"},          {"--frobnicate"},
        {"--listen", "h:-1"},    {"--port-file"},         {"--query-timeout-ms", "soon"}};
    for (const auto& args : bad) {
        EXPECT_THROW(app::parseConfig(args), std::invalid_argument) << args.front();
    }
}

}  // namespace
}  // namespace fleet

namespace fleet {
namespace {

// moneyJson() takes hundredths and always writes two decimals, so 15000000 becomes 150000.00.
// decimalJson() takes thousandths and drops trailing zeros, so 1350500 becomes 1350.5 while 166667
// stays 166.667. For -5 the whole part is zero, and the sign must still be written: -0.05.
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

// The service writes JSON itself; what it writes must be what nlohmann's replacing dump writes,
// byte for byte, for every kind of text a record can hold.
TEST(ExactJson, WritesWhatTheLibraryWouldWrite) {
    // The text with a NUL is given its length, 12, because building it from the literal alone
    // would stop at the NUL. The "broken" text is split into adjacent literals because a hex
    // escape takes in every hex digit that follows, so "\x82A" would be read as one escape. The
    // last entries are invalid UTF-8 of different kinds, which the library replaces instead of
    // throwing.
    const std::string texts[] = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "controls \b\f\n\r\t \x01\x1f\x7f",
        std::string("nul \0 inside", 12),
        "naira \xE2\x82\xA6 emoji \xF0\x9F\x9A\x9A \xC3\xA9",
        "lone continuation \x80 and lead \xFF",
        "cut short \xE2\x82",
        "broken \xE2\x82"
        "A then \xF0\x9F\x9A"
        "B",
        "overlong \xC0\xAF \xE0\x80\xAF surrogate \xED\xA0\x80 beyond \xF4\x90\x80\x80",
    };
    for (const auto& text : texts) {
        Json value = Json::object();
        // The text serves as key and as value, since keys need the same escaping and replacement.
        value[text] = text;
        // The numbers cover signed, unsigned and floating values; the large one is the biggest a
        // 64-bit unsigned integer can hold and would not survive a signed path.
        value["list"] = Json::array({text, 42, -7, 18446744073709551615ULL, true, nullptr, 2.5});
        EXPECT_EQ(writeJson(value), value.dump(-1, ' ', false, Json::error_handler_t::replace))
            << text;
    }
}

// Each entry is filed under a key and the data version it was built from, and is found only when
// both match. Storing an answer for a newer version drops what was kept for the older one.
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
    // Only b is left: a went when version 6 arrived, and c, built from version 5, was turned away.
    EXPECT_EQ(cache.size(), 1u);

    // Full: the least recently used key goes.
    cache.store("c", 6, answer("3"));
    // This lookup is more than a check. It makes b more recently used than c, so c is the one to
    // go when d arrives; without it b, stored first, would be dropped.
    EXPECT_EQ(text(cache.find("b", 6)), "2");
    cache.store("d", 6, answer("4"));
    EXPECT_EQ(text(cache.find("b", 6)), "2");
    EXPECT_EQ(text(cache.find("c", 6)), "(none)");
    EXPECT_EQ(text(cache.find("d", 6)), "4");
}

struct NumberCase {
    const char* body;
    const char* pointer;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.body;
}

class BodyNumbers : public ::testing::TestWithParam<NumberCase> {};

// Amounts are read from what the sender wrote, never from a double's approximation of it.
TEST_P(BodyNumbers, KeepTheSendersText) {
    const auto body = http::JsonBody::parse(GetParam().body);
    ASSERT_TRUE(body);
    // at() throws if the pointer leads nowhere, so a missing member cannot pass as null. The
    // reference points into body, which has to stay alive while it is used.
    const Json& member = body->value().at(Json::json_pointer(GetParam().pointer));
    EXPECT_EQ(numberText(member), std::optional<std::string>(GetParam().text));
}

// -9223372036854775809 is one below the smallest signed 64-bit integer, so its digits survive only
// as text. 0.10 and 1e2 must keep the sender's form, not just the value. In a JSON pointer "~1"
// stands for a slash inside a key. When a key is repeated the last value wins, and the text kept
// for a number must follow it: in the case of two "o" objects, nothing from the first may be mixed
// into the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyNumbers,
    ::testing::Values(NumberCase{R"({"v": 1350.5555})", "/v", "1350.5555"},
                      NumberCase{R"({"v": 0.10})", "/v", "0.10"},
                      NumberCase{R"({"v": 123456789012345678.91})", "/v", "123456789012345678.91"},
                      NumberCase{R"({"v": -9223372036854775809})", "/v", "-9223372036854775809"},
                      NumberCase{R"({"v": 18446744073709551615})", "/v", "18446744073709551615"},
                      NumberCase{R"({"v": -42})", "/v", "-42"},
                      NumberCase{R"({"v": 1e2})", "/v", "1e2"},
                      NumberCase{R"({"v": [1.5, {"w": 2.250}]})", "/v/1/w", "2.250"},
                      NumberCase{R"({"a/b": 0.001})", "/a~1b", "0.001"},
                      NumberCase{R"({"v": 1.5, "v": 2.50})", "/v", "2.50"},
                      NumberCase{R"({"o": {"x": 1.50}, "o": {"x": 2.50}})", "/o/x", "2.50"},
                      NumberCase{R"({"o": {"x": 1.50}, "o": {"y": [0.10, 3.0]}})", "/o/y/1", "3.0"},
                      NumberCase{R"([[[0.5, 7.250]]])", "/0/0/1", "7.250"}));

// The limit is inclusive: kMaxJsonDepth nested arrays are read and one more is refused. read()
// reports the reason along with the missing body, so a caller can tell excessive depth from text
// that is cut short.
TEST(BodyNumbers, NestingStopsAtTheLimitAndIsToldApartFromBrokenJson) {
    const auto nested = [](std::size_t levels) {
        return std::string(levels, '[') + "0.5" + std::string(levels, ']');
    };
    EXPECT_TRUE(http::JsonBody::read(nested(http::kMaxJsonDepth)).body);
    const auto deep = http::JsonBody::read(nested(http::kMaxJsonDepth + 1));
    EXPECT_FALSE(deep.body);
    EXPECT_TRUE(deep.tooDeep);
    const auto broken = http::JsonBody::read("[[1,");
    EXPECT_FALSE(broken.body);
    EXPECT_FALSE(broken.tooDeep);
}

// A string that looks like a number is still not one. Json(0.5) never came from a sender, so there
// is no original text and the shortest form is given. The refused bodies are one cut short, a
// number too large for a double, two documents in a row and an empty text.
TEST(BodyNumbers, NonNumbersHaveNoTextAndOtherDoublesTheirShortestForm) {
    const auto body = http::JsonBody::parse(R"({"s": "1.5", "n": null})");
    ASSERT_TRUE(body);
    EXPECT_FALSE(numberText(body->value()["s"]));
    EXPECT_FALSE(numberText(body->value()["n"]));
    EXPECT_EQ(numberText(Json(0.5)), "0.5");
    for (const char* bad : {"{\"v\": ", "{\"v\": 1e999}", "{} {}", ""}) {
        EXPECT_FALSE(http::JsonBody::parse(bad)) << bad;
    }
}

struct RouteCase {
    const char* method;
    const char* path;
    const char* found;  // the pattern found, "405 <Allow>" or "404"
    const char* params;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.method << ' ' << c.path;
}

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, MatchSegmentsLiteralFirst) {
    // "/staff/:id" is registered before "/staff/export" on purpose for the test's name: the
    // literal has to win by its kind, not by being added first.
    const std::vector<std::pair<restinio::http_method_id_t, std::string>> patterns = {
        {restinio::http_method_get(), "/api/v1/staff/:id"},
        {restinio::http_method_put(), "/api/v1/staff/:id"},
        {restinio::http_method_get(), "/api/v1/staff/export"},
        {restinio::http_method_get(), "/api/v1/staff"},
        {restinio::http_method_delete(), "/api/v1/rate-overrides/:id/detach-brand/:brandId"},
    };
    http::RouteTable table;
    for (const auto& [method, pattern] : patterns) {
        table.add(method, pattern);
    }
    const auto& c = GetParam();
    const std::map<std::string, restinio::http_method_id_t> methods = {
        {"GET", restinio::http_method_get()},
        {"PUT", restinio::http_method_put()},
        {"POST", restinio::http_method_post()},
        {"DELETE", restinio::http_method_delete()}};
    const auto match = table.match(methods.at(c.method), c.path);
    // Stays "404" unless one of the two other kinds of match is reported below.
    std::string found = "404";
    std::string params;
    if (match.kind == http::RouteTable::Match::Kind::Found) {
        // A match names its route by position in the order of the add() calls, which here is also
        // the index into patterns.
        found = patterns[match.route].second;
        // Parameters come out ordered by name, not by their place in the path, which is why the
        // DELETE case expects brandId before id.
        for (const auto& [name, value] : match.params) {
            params += name + "=" + value + ";";
        }
    } else if (match.kind == http::RouteTable::Match::Kind::MethodNotAllowed) {
        found = "405 " + match.allow;
    }
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(params, c.params);
}

// PUT on "/staff/export" falls through to ":id" because the literal is registered for GET only. A
// known path with the wrong method gives 405 with the allowed methods. Letter case and one
// trailing slash are ignored, but a second slash is not: an empty segment cannot fill ":id".
// Parameter values arrive percent-decoded, so "a%20b" becomes "a b".
INSTANTIATE_TEST_SUITE_P(
    Cases, Routes,
    ::testing::Values(RouteCase{"GET", "/api/v1/staff/export", "/api/v1/staff/export", ""},
                      RouteCase{"GET", "/api/v1/staff/12", "/api/v1/staff/:id", "id=12;"},
                      RouteCase{"PUT", "/api/v1/staff/export", "/api/v1/staff/:id", "id=export;"},
                      RouteCase{"GET", "/API/v1/Staff/", "/api/v1/staff", ""},
                      RouteCase{"GET", "/api/v1/staff/a%20b", "/api/v1/staff/:id", "id=a b;"},
                      RouteCase{"DELETE", "/api/v1/rate-overrides/3/detach-brand/9",
                                "/api/v1/rate-overrides/:id/detach-brand/:brandId",
                                "brandId=9;id=3;"},
                      RouteCase{"POST", "/api/v1/staff/12", "405 GET, PUT", ""},
                      RouteCase{"GET", "/api/v1/staff//", "404", ""},
                      RouteCase{"GET", "/api/v1/staffs", "404", ""},
                      RouteCase{"GET", "/api/v1", "404", ""}));

// Each percent sign needs two hex digits after it, in either letter case. An empty path has
// nothing to break the rule and passes.
TEST(Routes, PercentEncodingMustBeComplete) {
    for (const char* good : {"/a", "/a%20b", "/%41%7e", ""}) {
        EXPECT_TRUE(http::RouteTable::wellEncoded(good)) << good;
    }
    for (const char* bad : {"/%", "/a%2", "/%zz", "/%g1", "/a%"}) {
        EXPECT_FALSE(http::RouteTable::wellEncoded(bad)) << bad;
    }
}

// The second constructor argument is a limit in bytes, and here it is reached long before the 100
// entries. Two answers of 400 come to 804, so an entry with a one-letter key costs two bytes
// beyond its answer. A third would make 1206, which forces one out. After a is replaced the sum is
// 400 + 10 + 4 = 414.
TEST(ResultCache, BoundedByBytesAsWellAsEntries) {
    auto answer = [](std::size_t size) { return std::make_shared<const std::string>(size, 'x'); };
    http::ResultCache cache(100, 1000);
    cache.store("a", 1, answer(400));
    cache.store("b", 1, answer(400));
    EXPECT_EQ(cache.bytes(), 804u);
    cache.find("a", 1);                // a is now the most recently used
    cache.store("c", 1, answer(400));  // over 1000 bytes: b goes
    EXPECT_TRUE(cache.find("a", 1));
    EXPECT_FALSE(cache.find("b", 1));
    EXPECT_TRUE(cache.find("c", 1));
    EXPECT_EQ(cache.bytes(), 804u);
    cache.store("huge", 1, answer(2000));  // never kept, and pushes nothing out
    EXPECT_FALSE(cache.find("huge", 1));
    EXPECT_EQ(cache.size(), 2u);
    cache.store("a", 1, answer(10));  // replacing an answer gives its bytes back
    EXPECT_EQ(cache.bytes(), 414u);
}

// On SQLite the session is prepared once by limitQueryTime(), and a statement is stopped while a
// QueryDeadline that has run out is in scope. The last statement runs on the same prepared session
// after the deadline object is gone and must finish.
TEST(QueryDeadline, StopsSqliteStatementsOnceTheRequestsTimeHasRunOut) {
    db::Database database(db::DatabaseUrl::parse("sqlite::memory:"));
    auto sql = database.open();
    db::limitQueryTime(*sql, std::chrono::milliseconds(1));
    const std::string heavy =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000000) "
        "SELECT COUNT(*) FROM n";
    long long count = 0;
    {
        const db::QueryDeadline deadline(std::chrono::milliseconds(1));
        // Waiting 2 ms lets the 1 ms deadline pass before the statement starts, so the outcome
        // does not depend on how fast the machine counts.
        const auto passed = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (std::chrono::steady_clock::now() < passed) {
        }
        try {
            *sql << heavy, soci::into(count);
            // Reached only if the statement finishes. It records a failure without leaving the
            // test, so the check outside the block still runs.
            ADD_FAILURE() << "the statement ran past its deadline";
        } catch (const soci::soci_error& e) {
            EXPECT_TRUE(db::isQueryTimeout(e)) << e.what();
        }
    }
    // Outside a request nothing is stopped.
    *sql << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "SELECT COUNT(*) FROM n",
        soci::into(count);
    EXPECT_EQ(count, 100000);
}

// PostgreSQL stops the statement itself; the worker's session must stay usable for the next
// request after the cancel.
TEST(QueryDeadline, StopsPostgresqlStatementsPastTheLimit) {
    // Without a cluster to connect to the test is reported as skipped, not as passed.
    const char* url = std::getenv("FLEET_TEST_PG_URL");
    if (url == nullptr) {
        GTEST_SKIP() << "FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)";
    }
    db::Database database(db::DatabaseUrl::parse(url));
    auto sql = database.open();
    // No QueryDeadline is created here, unlike in the SQLite test: the limit set on the session is
    // enough. The sleep of 5 seconds is fifty times the limit.
    db::limitQueryTime(*sql, std::chrono::milliseconds(100));
    try {
        *sql << "SELECT pg_sleep(5)";
        ADD_FAILURE() << "the statement ran past its limit";
    } catch (const soci::soci_error& e) {
        EXPECT_TRUE(db::isQueryTimeout(e)) << e.what();
    }
    int one = 0;
    *sql << "SELECT 1", soci::into(one);
    EXPECT_EQ(one, 1);
}

// Values bound by name land at their placeholders on both engines, whatever the order of the
// calls, beside values still bound by position.
class NamedBinding : public ::testing::TestWithParam<std::string> {
protected:
    // A skip raised here also keeps the test body from running, so sql_ is never used while it is
    // still null.
    void SetUp() override {
        std::string url = "sqlite::memory:";
        if (GetParam() == "postgresql") {
            const char* pg = std::getenv("FLEET_TEST_PG_URL");
            if (pg == nullptr) {
                GTEST_SKIP() << "FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)";
            }
            url = pg;
        }
        database_ = std::make_unique<db::Database>(db::DatabaseUrl::parse(url));
        sql_ = database_->open();
    }
    // The row a SELECT of three values answers, as text.
    std::string row(const api::SqlQuery& query) {
        std::string answer;
        query.each(*sql_, [&](const soci::row& r) {
            for (std::size_t i = 0; i < r.size(); ++i) {
                // The null indicator is looked at first because get() throws on a null value.
                // Columns are read as strings, which is why the queries in these tests cast their
                // values to TEXT.
                answer +=
                    (i ? "|" : "") + (r.get_indicator(i) == soci::i_null ? std::string("null")
                                                                         : r.get<std::string>(i));
            }
        });
        return answer;
    }
    // Declared before sql_, so on destruction the session goes first and the database that opened
    // it after.
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<soci::session> sql_;
};

TEST_P(NamedBinding, PutsEachValueAtItsPlaceholders) {
    // This is 2^53 + 1; passing through a double would turn it into 9007199254740992.
    const std::int64_t big = 9007199254740993;  // past a double's exact range
    // Out of call order, one name twice, a colon inside quoted text.
    api::SqlQuery swapped("SELECT CAST(:b AS TEXT), CAST(:a AS TEXT), ':a', CAST(:b AS TEXT)");
    swapped.bind(":a", "first").bind(":b", "second");
    EXPECT_EQ(row(swapped), "second|first|:a|second");

    api::SqlQuery numbers("SELECT CAST(:n AS TEXT), CAST(:none AS TEXT)");
    // An empty optional is bound as SQL NULL and still counts as filling its placeholder.
    numbers.bind(":none", std::optional<std::int64_t>()).bind(":n", big);
    EXPECT_EQ(row(numbers), "9007199254740993|null");

    // Positional values fill the placeholders no name claims, in text order.
    api::SqlQuery mixed("SELECT CAST(:x AS TEXT), CAST(:named AS TEXT), CAST(:y AS TEXT)");
    // ":named" is taken out first, whatever its place in the text, and the two unnamed values then
    // go to :x and :y, giving "x|7|8".
    mixed.bind(":named", 7).bind("x").bind(std::int64_t{8});
    EXPECT_EQ(row(mixed), "x|7|8");
}

// The bind() calls stand outside EXPECT_THROW, so the mistakes must surface when the query is run.
// By then the whole set of values is known and can be compared with the placeholders: a name the
// text lacks, a placeholder without a value, or one name bound twice.
TEST_P(NamedBinding, RefusesNamesTheTextLacksAndPlaceholdersLeftOpen) {
    api::SqlQuery typo("SELECT CAST(:day AS TEXT)");
    typo.bind(":dya", "2026-01-05");
    EXPECT_THROW(row(typo), std::logic_error);

    api::SqlQuery open("SELECT CAST(:a AS TEXT), CAST(:b AS TEXT)");
    open.bind(":a", "1");
    EXPECT_THROW(row(open), std::logic_error);

    api::SqlQuery twice("SELECT CAST(:a AS TEXT)");
    twice.bind(":a", "1").bind(":a", "2");
    EXPECT_THROW(row(twice), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Engines, NamedBinding, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The engine name becomes the test's suffix, so it may hold only
                             // letters, digits and underscores.
                             return info.param;
                         });

}  // namespace
}  // namespace fleet
