/*
 * Checks how stored role and enum values become text for display. A role with its admin type is
 * first turned into a label, and both capitalised forms are then derived from that label rather
 * than from the raw values. Enum values take a path of their own, where underscores become spaces
 * and words get a capital in one step.
 */
#include "common/labels.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

struct RoleCase {
    const char* role;
    const char* admin_type;
    const char* label;
    const char* words;
    const char* first;
};

void PrintTo(const RoleCase& c, std::ostream* os) {
    *os << c.role << "/" << c.admin_type;
}

class RoleLabelTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(RoleLabelTest, LabelAndCapitalisedForms) {
    const auto& c = GetParam();
    const std::string label = role_label(c.role, c.admin_type);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(capitalize_words(label), c.words);
    EXPECT_EQ(capitalize_first(label), c.first);
}

// The admin type loses its admin_ prefix and then only its first underscore becomes a space, so
// admin_human_resources_lead gives "human resources_lead". An empty admin type falls back to the
// role, and superadmin keeps its own label even with admin_hr beside it.
INSTANTIATE_TEST_SUITE_P(
    Users, RoleLabelTest,
    ::testing::Values(
        RoleCase{"superadmin", "", "superadmin", "Superadmin", "Superadmin"},
        RoleCase{"admin", "admin_logistic", "logistic", "Logistic", "Logistic"},
        RoleCase{"admin", "admin_hr", "hr", "Hr", "Hr"},
        RoleCase{"admin", "admin_maintanance", "maintanance", "Maintanance", "Maintanance"},
        RoleCase{"admin", "admin_accounting", "accounting", "Accounting", "Accounting"},
        RoleCase{"admin", "", "admin", "Admin", "Admin"},
        RoleCase{"admin", "admin_human_resources_lead", "human resources_lead",
                 "Human Resources_lead", "Human resources_lead"},
        RoleCase{"admin", "accounting_team", "accounting team", "Accounting Team",
                 "Accounting team"},
        RoleCase{"superadmin", "admin_hr", "superadmin", "Superadmin", "Superadmin"}));

struct EnumCase {
    const char* value;
    const char* label;
};

void PrintTo(const EnumCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class EnumLabelTest : public ::testing::TestWithParam<EnumCase> {};

TEST_P(EnumLabelTest, UnderscoresBecomeSpacesAndWordsCapitalised) {
    EXPECT_EQ(enum_label(GetParam().value), GetParam().label);
}

// A leading underscore is kept as a space, so _x gives " X", and only a word's first character is
// raised: 2b stays 2b.
INSTANTIATE_TEST_SUITE_P(Values, EnumLabelTest,
                         ::testing::Values(EnumCase{"out_of_service", "Out Of Service"},
                                           EnumCase{"on_leave", "On Leave"},
                                           EnumCase{"active", "Active"},
                                           EnumCase{"t_mate", "T Mate"}, EnumCase{"", ""},
                                           EnumCase{"_x", " X"}, EnumCase{"level_2b", "Level 2b"}));

TEST(LabelsTest, StatusTextKeepsCase) {
    EXPECT_EQ(underscores_to_spaces("out_of_service"), "out of service");
    EXPECT_EQ(underscores_to_spaces("OVERDUE"), "OVERDUE");
}

}  // namespace
}  // namespace brenmoor::common
