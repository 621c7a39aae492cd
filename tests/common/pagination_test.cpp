/*
 * Checks which page buttons a pager shows: the first and last page, the current page with its
 * neighbours, and a gap marker where pages are left out.
 */
#include "common/pagination.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenmoor::common {
namespace {

constexpr int G = kPageGap;

struct PageCase {
    int current;
    int last;
    std::vector<int> buttons;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << "page " << c.current << " of " << c.last;
}

class PageButtonsTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageButtonsTest, ShowsExpectedButtons) {
    EXPECT_EQ(page_buttons(GetParam().current, GetParam().last), GetParam().buttons);
}

// Page 4 of 7 lists all pages, while 1 of 8 already has a gap. A gap can stand for a single page,
// as for page 2 at 4 of 10. One page or none gives no buttons.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageButtonsTest,
    ::testing::Values(PageCase{5, 10, {1, G, 4, 5, 6, G, 10}}, PageCase{2, 10, {1, 2, 3, G, 10}},
                      PageCase{9, 10, {1, G, 8, 9, 10}}, PageCase{1, 10, {1, 2, G, 10}},
                      PageCase{10, 10, {1, G, 9, 10}}, PageCase{3, 10, {1, 2, 3, 4, G, 10}},
                      PageCase{4, 10, {1, G, 3, 4, 5, G, 10}}, PageCase{8, 10, {1, G, 7, 8, 9, 10}},
                      PageCase{4, 7, {1, 2, 3, 4, 5, 6, 7}}, PageCase{1, 8, {1, 2, G, 8}},
                      PageCase{1, 2, {1, 2}}, PageCase{1, 1, {}}, PageCase{1, 0, {}}));

}  // namespace
}  // namespace brenmoor::common
