// What the shared form reader refuses and how it cleans text, without HTTP.
#include <gtest/gtest.h>

#include "server/api/shared/form_fields.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/text_input.h"
#include "server/app/config.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/http/api_error.h"

namespace fleet::api {
namespace {

// The form every bad value is tried in: one field of each kind.
const std::vector<Field>& sampleForm() {
    // A function-local static is built on the first call and then shared by reference, so the
    // tests read one form and none of them may change it. The limits here (20, 50 and 10
    // characters, the minimum of 1) are the ones the bad inputs below step just past, so changing
    // one means changing its rows too.
    static const std::vector<Field> form = {
        Field::text("name", 20).required("Name is required"),
        Field::text("notes", 50, TextShape::MultiLine),
        Field::money("salary").required("Salary is required").min(0, "Salary must be positive"),
        Field::decimal("rate").min(0, "The rate must be at least 0."),
        Field::integer("quantity").min(1, "Must be at least 1"),
        Field::boolean("is_active", true),
        Field::date("born"),
        Field::choice("fuel", {"brewery", "yard"}, "Fuel source must be brewery or yard"),
        Field::key("slug", 10, "Slug must be lowercase alphanumeric with underscores"),
        Field::integer("category_id").refersTo("categories", "The category does not exist."),
    };
    return form;
}

// This body must pass the whole form as it stands, because a refusal on a field other than the one
// under test fails the test. category_id is left out, which also shows that an optional field may
// be absent. Salary is sent as text and rate as a JSON number, so both spellings are accepted.
Json validBody() {
    return {{"name", "Ada Obi"},    {"notes", "Line one\nLine two"},
            {"salary", "1500.50"},  {"rate", 1350.5},
            {"quantity", 12},       {"is_active", false},
            {"born", "1990-04-30"}, {"fuel", "yard"},
            {"slug", "kt_2"}};
}

// The field's messages, or nothing when the form was accepted.
std::vector<std::string> messagesFor(const Json& body, const std::string& field,
                                     FormValues* values = nullptr) {
    // Reading does not throw on a bad value. The reader collects the messages and throwIfInvalid
    // raises them together, so the values in read mean something only once that call has returned.
    FormReader form(body);
    FormValues read = readFields(form, sampleForm());
    try {
        form.throwIfInvalid();
    } catch (const http::ValidationError& e) {
        for (const auto& [name, messages] : e.errors()) {
            if (name == field) {
                return messages;
            }
        }
        // Reached when the body was refused, but not on the asked field. A caller that passes ""
        // expects acceptance, and as no field has that name, any refusal lands here and the "?"
        // makes its empty() check fail as well.
        ADD_FAILURE() << "refused on another field: " << e.message();
        return {"?"};
    }
    // The caller's values are filled only for an accepted form; after a refusal they keep what
    // they held.
    if (values) {
        *values = read;
    }
    return {};
}

// One bad value for one field of sampleForm. The label also becomes part of the test's name, so it
// has to stay unique once its punctuation is replaced.
struct BadInput {
    const char* label;
    const char* field;
    Json value;
};

class FormReaderRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(FormReaderRefuses, WithAMessageInsteadOfChangingTheValue) {
    Json body = validBody();
    // Replaces the good value, or adds the field where validBody has none, as with category_id.
    body[GetParam().field] = GetParam().value;
    const auto messages = messagesFor(body, GetParam().field);
    // Exactly one message is wanted, so a value that breaks several rules of its field is still
    // reported once.
    ASSERT_EQ(messages.size(), 1u) << GetParam().label;
    EXPECT_FALSE(messages[0].empty()) << GetParam().label;
}

// The length is given because a plain C string would end at the NUL and leave just "Ada": 3
// letters, the NUL and 3 letters make 7.
const std::string kNul("Ada\0Obi", 7);

// Many rows sit one step past a limit or on a number that would wrap into a good one. 4294967301
// is 2^32 + 5 and would be 5 if cut to 32 bits, 18446744073709551616 is 2^64 and would become 0,
// and 92233720368547758.08 in hundredths is 2^63, one more than a signed 64-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    BadInputs, FormReaderRefuses,
    ::testing::Values(
        BadInput{"NUL inside text", "name", Json(kNul)},
        BadInput{"escape character", "name", Json("Ada\x1b[31m")},
        BadInput{"bidirectional override", "name", Json("Ada\u202eObi")},
        BadInput{"carriage return kept in notes is fine, bell is not", "notes", Json("a\x07")},
        BadInput{"number for text", "name", Json(-9223372036854775807LL)},
        BadInput{"boolean for text", "name", Json(true)},
        BadInput{"over-long text", "name", Json(std::string(21, 'x'))},
        BadInput{"over-long in characters", "notes", Json(std::string(51, 'e'))},
        BadInput{"blank required text", "name", Json(" \u00a0\u200b ")},
        BadInput{"money with three decimals", "salary", Json("0.001")},
        BadInput{"money as a JSON fraction", "salary", Json(12.345)},
        BadInput{"negative money", "salary", Json(-1)},
        BadInput{"money as text", "salary", Json("twelve")},
        BadInput{"rate with four decimals", "rate", Json("1350.5555")},
        BadInput{"huge rate", "rate", Json("99999999999999999999")},
        BadInput{"fraction for a whole number", "quantity", Json(1.5)},
        BadInput{"fraction as text for a whole number", "quantity", Json("2.50")},
        BadInput{"whole number below its minimum", "quantity", Json(0)},
        BadInput{"boolean 123", "is_active", Json(123)},
        BadInput{"boolean -1", "is_active", Json(-1)},
        BadInput{"boolean null", "is_active", Json(nullptr)},
        BadInput{"boolean yes", "is_active", Json("yes")},
        BadInput{"date with trailing SQL", "born", Json("2024-01-01 DROP TABLE")},
        BadInput{"date with a broken time", "born", Json("2024-01-01T25")},
        BadInput{"date in year 2999", "born", Json("2999-01-01")},
        BadInput{"date in year 0001", "born", Json("0001-01-01")},
        BadInput{"date that does not exist", "born", Json("2025-02-29")},
        BadInput{"choice outside the list", "fuel", Json("diesel")},
        BadInput{"key with upper case", "slug", Json("KT")},
        BadInput{"key with a blank", "slug", Json("kt ")},
        BadInput{"key too long", "slug", Json("abcdefghijk")},
        // A character that is no digit makes a number no number, never a blank.
        BadInput{"control character after money", "salary", Json("9\u0001")},
        BadInput{"control character after a rate", "rate", Json("5\u0001")},
        BadInput{"control character alone in a rate", "rate", Json("\u0001")},
        BadInput{"bidi override in a whole number", "quantity", Json("5\u202e")},
        BadInput{"NUL in a whole number", "quantity", Json(std::string("5\0", 2))},
        BadInput{"control character in a choice", "fuel", Json("yard\u0001")},
        BadInput{"control character in an id", "category_id", Json("3\u0001")},
        BadInput{"money over the largest amount", "salary", Json("1000000000000.01")},
        BadInput{"money beyond 64 bits", "salary", Json("92233720368547758.08")},
        BadInput{"money as a huge JSON number", "salary", Json(1e30)},
        BadInput{"rate over the largest amount", "rate", Json("1000000000000.001")},
        BadInput{"whole number past 32 bits", "quantity", Json(2147483648LL)},
        BadInput{"whole number text past 32 bits", "quantity", Json("4294967301")},
        BadInput{"whole number past 64 bits", "quantity", Json("99999999999999999999")},
        BadInput{"boolean 0", "is_active", Json(0)}, BadInput{"boolean 1", "is_active", Json(1)},
        BadInput{"boolean as text", "is_active", Json("true")},
        BadInput{"id 0", "category_id", Json(0)}, BadInput{"negative id", "category_id", Json(-4)},
        BadInput{"fraction for an id", "category_id", Json("2.5")},
        BadInput{"id past 64 bits", "category_id", Json("18446744073709551616")}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
        std::string name;
        for (const char* c = info.param.label; *c; ++c) {
            // GoogleTest takes only letters, digits and underscores in these names, so "boolean
            // -1" becomes "boolean__1" and stays apart from "boolean_1". The cast is needed
            // because isalnum is undefined for a negative char.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(FormReader, KeepsExactValuesAndCleansText) {
    Json body = validBody();
    body["name"] = "  KJA-123-XA\u200b\u00a0 ";
    body["notes"] = "  First\r\nsecond\tcolumn  ";
    body["salary"] = "1500.50";
    body["rate"] = "1350.500";
    body["born"] = "1990-04-30T08:00:00+01:00";
    FormValues values;
    // The empty field name matches nothing, so a refusal on any field shows up as a failure here.
    ASSERT_TRUE(messagesFor(body, "", &values).empty());
    EXPECT_EQ(values.text("name"), "KJA-123-XA");
    EXPECT_EQ(values.text("notes"), "First\nsecond\tcolumn");
    // Money is held in hundredths, so 1500.50 is 150050, and the rate in thousandths, so 1350.500
    // is 1350500. Neither passes through a rounded fraction.
    EXPECT_EQ(values.number("salary"), 150050);
    EXPECT_EQ(values.number("rate"), 1350500);
    // The time and the offset are dropped and the written date is kept, without a shift to another
    // zone.
    EXPECT_EQ(values.text("born"), "1990-04-30");
    EXPECT_EQ(values.number("is_active"), 0);
}

TEST(FormReader, TakesTheLargestValuesEachKindHolds) {
    Json body = validBody();
    body["salary"] = "1000000000000.00";
    body["rate"] = -1;
    body["quantity"] = "2147483647";
    body["category_id"] = "9223372036854775807";
    body["rate"] = "1000000000000.000";
    FormValues values;
    ASSERT_TRUE(messagesFor(body, "", &values).empty());
    // 1,000,000,000,000.00 times 100 is 10^14, and the same figure as a rate times 1000 is 10^15.
    // The next step up for salary, rate and quantity is among the refused inputs above.
    EXPECT_EQ(values.number("salary"), 100'000'000'000'000LL);
    EXPECT_EQ(values.number("rate"), 1'000'000'000'000'000LL);
    EXPECT_EQ(values.number("quantity"), 2147483647);
    EXPECT_EQ(values.number("category_id"), 9223372036854775807LL);
}

TEST(FormReader, ReadsAnObjectInsideTheBodyUnderItsOwnNames) {
    const Json body = {{"lines", {{{"amount", "12\u0001"}}, {{"amount", "3.50"}}}}};
    FormReader form(body);
    // Both readers are built on form and report to it, each under its own prefix. That is why
    // form.throwIfInvalid below raises an error found by first.
    FormReader first(form, body["lines"][0], "lines.0.");
    FormReader second(form, body["lines"][1], "lines.1.");
    EXPECT_FALSE(first.money("amount", ""));
    EXPECT_EQ(second.money("amount", "")->kobo(), 350);
    // A nested reader is asked by the plain name "amount"; the prefix appears only in the
    // collected error, as "lines.0.amount". A failure in one line does not mark the same field of
    // the other.
    EXPECT_TRUE(first.failed("amount"));
    EXPECT_FALSE(second.failed("amount"));
    try {
        form.throwIfInvalid();
        ADD_FAILURE() << "accepted";
    } catch (const http::ValidationError& e) {
        ASSERT_EQ(e.errors().size(), 1u);
        EXPECT_EQ(e.errors()[0].first, "lines.0.amount");
    }
}

TEST(CleanText, TurnsLookAlikesIntoOneSpelling) {
    // Zero-width characters, the soft hyphen and the byte order mark vanish, other blanks become a
    // plain space, runs of blanks shrink to one and the ends are trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"KJA-123-XA\u200b", "KJA-123-XA"}, {"KJA\u00a0123", "KJA 123"},
        {"Ada \t\n  Obi", "Ada Obi"},       {"\ufeffAda\u2003Obi\u3000", "Ada Obi"},
        {"So\u00adnia", "Sonia"},
    };
    for (const auto& [raw, clean] : cases) {
        const auto result = cleanText(raw, TextShape::SingleLine);
        EXPECT_TRUE(result.problem.empty()) << raw;
        EXPECT_EQ(result.text, clean) << raw;
    }
    // Malformed UTF-8 is reported as a problem, not repaired. 0xC3 must be followed by a
    // continuation byte and 0x28 is none; 0xC0 0xAF is an overlong spelling of "/".
    EXPECT_FALSE(cleanText("\xc3\x28", TextShape::SingleLine).problem.empty());
    EXPECT_FALSE(cleanText("\xc0\xaf", TextShape::SingleLine).problem.empty());
    // Code points are counted, not bytes or visible letters: the combining accent U+0300 counts by
    // itself, so these 8 bytes make 4.
    EXPECT_EQ(characterCount("\u1ecc\u0300k\u00e8"), 4u);
}

TEST(ServiceOptions, TodayStartsTheClockOnThatOfficeDay) {
    const auto config = app::parseConfig({"--today", "2026-03-10"});
    ASSERT_TRUE(config.today.has_value());
    const auto clock = domain::clockStartingOn(*config.today);
    EXPECT_EQ(domain::officeDate(clock()).to_string(), "2026-03-10");
    const auto earlier = clock();
    // Equal readings are allowed, since two calls may fall within one tick of the clock.
    EXPECT_LE(earlier, clock());  // it runs on
    // A day that does not exist, another order of the parts, a year too early and a trailing
    // character each stop the start-up with an exception.
    for (const char* bad : {"2026-02-30", "10/03/2026", "1899-12-31", "2026-03-10x"}) {
        EXPECT_THROW(app::parseConfig({"--today", bad}), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace fleet::api
