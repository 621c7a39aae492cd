/*
 * Builds the page button list from the current and last page numbers alone, keeping no state.
 */
#include "common/pagination.h"

#include <algorithm>

namespace brenmoor::common {

std::vector<int> page_buttons(int current_page, int last_page) {
    std::vector<int> buttons;
    if (last_page <= 1) {
        return buttons;
    }
    if (last_page <= 7) {
        for (int page = 1; page <= last_page; ++page) {
            buttons.push_back(page);
        }
        return buttons;
    }
    buttons.push_back(1);
    if (current_page > 3) {
        buttons.push_back(kPageGap);
    }
    // Clamping keeps the first and last page out of the window, as they are pushed separately.
    // Page 5 of 10 gives 1, gap, 4, 5, 6, gap, 10.
    const int from = std::max(2, current_page - 1);
    const int to = std::min(last_page - 1, current_page + 1);
    for (int page = from; page <= to; ++page) {
        buttons.push_back(page);
    }
    if (current_page < last_page - 2) {
        buttons.push_back(kPageGap);
    }
    buttons.push_back(last_page);
    return buttons;
}

}  // namespace brenmoor::common
