#include "frame/list/column_sizing.h"

#include <algorithm>

namespace brenmoor::frame {

bool ColumnSizing::squeezable(ColumnKind kind) {
    return kind == ColumnKind::Text || kind == ColumnKind::Name;
}

int ColumnSizing::floorOf(ColumnKind kind, int content) {
    switch (kind) {
        case ColumnKind::Text:
            return std::min(content, kTextFloor);
        case ColumnKind::Name:
            return std::min(content, kNameFloor);
        default:
            return content;
    }
}

// The column's head raises the floor, but never above the content. With content 200, head 90 and a
// kind floor of 80 the result is 90; with content 70 it is 70.
int ColumnSizing::floorOf(const Need& need) {
    return std::min(need.content, std::max(need.head, floorOf(need.kind, need.content)));
}

// Judges by the kind's floor alone and leaves the head out.
bool ColumnSizing::readable(ColumnKind kind, int content, int width) {
    return width >= floorOf(kind, content);
}

ColumnSizing::Fit ColumnSizing::fit(const QVector<Need>& needs, int available) {
    Fit result;
    result.widths.reserve(needs.size());
    int total = 0;
    for (const Need& n : needs) {
        result.widths.append(n.content);
        total += n.content;
    }
    if (needs.isEmpty())
        return result;

    if (total <= available) {
        // Spare room: to the names, else the texts, else the last column before the actions.
        QVector<int> takers;
        for (ColumnKind wanted : {ColumnKind::Name, ColumnKind::Text}) {
            for (int i = 0; i < needs.size(); ++i) {
                if (needs[i].kind == wanted)
                    takers.append(i);
            }
            if (!takers.isEmpty())
                break;
        }
        if (takers.isEmpty()) {
            int i = int(needs.size()) - 1;
            if (i > 0 && needs[i].kind == ColumnKind::Actions)
                --i;
            takers.append(i);
        }
        const int spare = available - total;
        for (int k = 0; k < takers.size(); ++k)
            result.widths[takers[k]] +=
                spare / int(takers.size()) + (k < spare % int(takers.size()) ? 1 : 0);
        return result;
    }

    // Missing room: taken from what names and texts can give above their floors.
    const int over = total - available;
    int give = 0;
    for (const Need& n : needs)
        give += n.content - floorOf(n);
    if (give < over) {
        // Scrolling anyway: names and texts are read whole (up to a cap) rather than cut to
        // save room the user scrolls past.
        for (int i = 0; i < needs.size(); ++i) {
            const ColumnKind kind = needs[i].kind;
            const int cap = kind == ColumnKind::Name   ? kNameCap
                            : kind == ColumnKind::Text ? kTextCap
                                                       : 0;
            result.widths[i] = std::max(floorOf(needs[i]), std::min(needs[i].content, cap));
        }
        result.scrolls = true;
        return result;
    }
    int taken = 0;
    for (int i = 0; i < needs.size(); ++i) {
        const int room = needs[i].content - floorOf(needs[i]);
        if (room <= 0)
            continue;
        const int take = int(qint64(room) * over / give);
        result.widths[i] -= take;
        taken += take;
    }
    // Rounding leaves a few pixels: the givers hand them over one by one while they can.
    for (int i = 0; taken < over && i < needs.size(); ++i) {
        const int floor = floorOf(needs[i]);
        const int more = std::min(over - taken, result.widths[i] - floor);
        if (more > 0) {
            result.widths[i] -= more;
            taken += more;
        }
    }
    return result;
}

}  // namespace brenmoor::frame
