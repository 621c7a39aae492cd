#pragma once

#include "frame/list/column_kind.h"

#include <QVector>

namespace brenmoor::frame {

// The column widths of one table: what each column needs and what the card offers.
class ColumnSizing {
public:
    struct Need {
        ColumnKind kind = ColumnKind::Text;
        int content = 0;  // the widest of its head and its cells, padding included
        int head = 0;     // its head alone: a column that gives way still shows its whole head
    };
    struct Fit {
        QVector<int> widths;
        // The columns together are wider than the card: the table scrolls sideways, keeping
        // its first column and its actions in view.
        bool scrolls = false;
    };

    // Texts are not cut below this, names not below kNameFloor (or their content when less).
    static constexpr int kTextFloor = 100;
    static constexpr int kNameFloor = 140;
    // In a table that scrolls sideways anyway, a name is shown whole up to this width, and a
    // text up to kTextCap: cutting them would save room the user scrolls past.
    static constexpr int kNameCap = 260;
    static constexpr int kTextCap = 220;

    // The narrowest width at which a column of `kind` still reads.
    static int floorOf(ColumnKind kind, int content);
    static bool squeezable(ColumnKind kind);
    static bool readable(ColumnKind kind, int content, int width);
    // The floor of one column, never narrower than its head.
    static int floorOf(const Need& need);

    // Widths for `needs` in `available` pixels: spare room goes to the names (else the texts,
    // else the last column that is not the actions); missing room is taken from names and texts
    // in proportion to what they can give; below every floor the table scrolls, its names
    // whole up to kNameCap and its texts up to kTextCap.
    static Fit fit(const QVector<Need>& needs, int available);
};

}  // namespace brenmoor::frame
