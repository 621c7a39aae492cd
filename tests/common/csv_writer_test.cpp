/*
 * Pins down the exact bytes of CSV output, first for single fields and then for whole tables. Two
 * case tables feed the same field test, one for quoting and one for text that a spreadsheet would
 * take as a formula. The last two tests join fields and rows, once through write_csv in a single
 * call and once through a CsvWriter that grows row by row.
 */
#include "common/csv_writer.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

struct FieldCase {
    const char* name;
    const char* text;
    const char* written;
};

// GoogleTest finds this by argument lookup in the type's own namespace and prints the case name
// instead of raw pointers.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

// The apostrophe goes in before quoting is decided: "\r=1" becomes '\r=1 and is then wrapped in
// quotes because of the carriage return. A leading sign is harmless when the rest is a complete
// number, so -1500.00 stays as it is while -1. and a lone - get the apostrophe.
TEST_P(CsvFieldTest, WrittenAsSpreadsheetsReadIt) {
    EXPECT_EQ(CsvWriter::field(GetParam().text), GetParam().written);
}

// A comma, quote, line feed or carriage return forces quotes, and inner quotes are doubled; spaces
// alone do not. The UTF-8 literal is split in two because a hex escape would otherwise swallow the
// digit 1 after it.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    ::testing::Values(FieldCase{"Plain", "Lagos", "Lagos"}, FieldCase{"Empty", "", ""},
                      FieldCase{"Comma", "Ikeja, Lagos", "\"Ikeja, Lagos\""},
                      FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                      FieldCase{"CommaAndQuote", "5\" pipe, steel", "\"5\"\" pipe, steel\""},
                      FieldCase{"LineFeed", "line\nbreak", "\"line\nbreak\""},
                      FieldCase{"CarriageReturn", "a\rb", "\"a\rb\""},
                      FieldCase{"CrLf", "a\r\nb", "\"a\r\nb\""},
                      FieldCase{"LeadingAndTrailingSpaceKept", " padded ", " padded "},
                      FieldCase{"Utf8Kept",
                                "\xE2\x82\xA6"
                                "1,000.00",
                                "\"\xE2\x82\xA6"
                                "1,000.00\""}),
    [](const auto& info) { return std::string(info.param.name); });

// What spreadsheets would run as a formula is written as text; numbers stay numbers.
INSTANTIATE_TEST_SUITE_P(
    FormulaStarts, CsvFieldTest,
    ::testing::Values(
        FieldCase{"Equals", "=1+1", "'=1+1"},
        FieldCase{"HyperlinkQuotedAfterApostrophe", "=HYPERLINK(\"http://x\",\"y\")",
                  "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        FieldCase{"Plus", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        FieldCase{"MinusFormula", "-2+3", "'-2+3"},
        FieldCase{"MinusText", "-to be confirmed", "'-to be confirmed"},
        FieldCase{"At", "@SUM(A1:A9)", "'@SUM(A1:A9)"}, FieldCase{"Tab", "\t=1", "'\t=1"},
        FieldCase{"CarriageReturnFirst", "\r=1", "\"'\r=1\""}, FieldCase{"SignAlone", "-", "'-"},
        FieldCase{"NegativeMoneyStaysNumber", "-1500.00", "-1500.00"},
        FieldCase{"NegativeWholeStaysNumber", "-5", "-5"},
        FieldCase{"PlusNumberStaysNumber", "+2348012345678", "+2348012345678"},
        FieldCase{"DotWithoutDigits", "-1.", "'-1."}, FieldCase{"EqualsInsideKept", "a=b", "a=b"},
        FieldCase{"LeadingSpaceNotAFormulaStart", " =1", " =1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvWriterTest, HeaderThenRowsSeparatedByCrLfWithoutByteOrderMark) {
    // The third row has no fields. The last CRLF is therefore the separator in front of that empty
    // row and not a terminator after 0.00.
    const std::string bytes =
        write_csv({"Date", "Customer", "Amount"},
                  {{"2025-03-05", "Acme, Ltd", "1000.00"}, {"2025-03-06", "", "0.00"}, {}});
    EXPECT_EQ(bytes,
              "Date,Customer,Amount\r\n"
              "2025-03-05,\"Acme, Ltd\",1000.00\r\n"
              "2025-03-06,,0.00\r\n");
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
}

TEST(CsvWriterTest, BuildsRowByRow) {
    CsvWriter writer;
    // The separator is written before each row but the first, so bytes() can be read at any stage
    // and never ends in a stray CRLF after a filled row.
    EXPECT_EQ(writer.bytes(), "");
    writer.add_row({"a", "b"});
    EXPECT_EQ(writer.bytes(), "a,b");
    writer.add_row(std::vector<std::string>{"x\"y", " z"});
    EXPECT_EQ(writer.bytes(), "a,b\r\n\"x\"\"y\", z");
}

}  // namespace
}  // namespace brenmoor::common
