#pragma once

#include "screens/breakages/breakage_grid.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace brenmoor::screens {

// A week's grid of one mode as a CSV file: the office's own column heads (the can sheet's in
// capitals, as its paper form has them) and each row's entries and figures, unformatted.
class BreakageGridCsv {
public:
    static QStringList header(BreakageMode mode);
    static QList<QVariantList> rows(const BreakageGrid& grid, BreakageMode mode);
};

}  // namespace brenmoor::screens
