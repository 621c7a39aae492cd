#pragma once

#include <QString>

namespace brenmoor::frame {

// One icon action of a list row, drawn by the row delegate (no widget per row).
struct RowAction {
    QString id{};          // what the screen is told when it is clicked ("edit", "delete")
    QString icon{};        // an icon of the set
    QString toolTip{};     // hover text and accessible name
    QString colorToken{};  // the icon's colour token; empty: text-muted
    bool busy = false;     // the row's change runs: the loader icon, not clickable
};

}  // namespace brenmoor::frame
