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

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesOnlyWhenNeeded) {
    EXPECT_EQ(CsvWriter::field(GetParam().text), GetParam().written);
}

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

TEST(CsvWriterTest, HeaderThenRowsSeparatedByCrLfWithoutByteOrderMark) {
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
    EXPECT_EQ(writer.bytes(), "");
    writer.add_row({"a", "b"});
    EXPECT_EQ(writer.bytes(), "a,b");
    writer.add_row(std::vector<std::string>{"x\"y", " z"});
    EXPECT_EQ(writer.bytes(), "a,b\r\n\"x\"\"y\", z");
}

}  // namespace
}  // namespace brenmoor::common
