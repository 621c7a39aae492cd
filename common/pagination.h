#pragma once

// Which page buttons the pagination control shows: all pages up to seven, otherwise the first,
// the last and the neighbours of the current page with gaps marked.

#include <vector>

namespace brenmoor::common {

// Marks a gap ("...") in the button list.
inline constexpr int kPageGap = 0;

// Page numbers and kPageGap in display order; empty when last_page is 1 or less, in which case
// the control is hidden.
std::vector<int> page_buttons(int current_page, int last_page);

}  // namespace brenmoor::common
