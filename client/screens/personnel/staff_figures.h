#pragma once

#include <QVariant>

namespace brenmoor::screens {

// The figure cards of a staff list, read from one list answer. `status_counts` covers the whole
// filtered set; an answer without it falls back to what the answer itself shows.
struct StaffFigures {
    qint64 total = 0;
    qint64 active = 0;
    qint64 onLeave = 0;
    qint64 suspended = 0;

    // Total falls back to the answer's `total`, then to the rows on the page (the general staff
    // screen).
    static StaffFigures fromAnswer(const QVariant& answer);
    // Every figure falls back to a count of the page's rows (the worker-type screens).
    static StaffFigures fromAnswerByRows(const QVariant& answer);
};

}  // namespace brenmoor::screens
