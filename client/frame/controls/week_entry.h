#pragma once

#include <QDate>
#include <QString>

namespace brenmoor::frame {

// A report week as the service lists it (`week_number`, `year`, `label`, and the optional
// `start_date` / `end_date`).
struct WeekEntry {
    int weekNumber = 0;
    int year = 0;  // ISO week-numbering year
    QString label;
    QDate startDate;  // invalid when not given
    QDate endDate;

    bool is(int week, int y) const { return weekNumber == week && year == y; }
};

// A small mark beside a week's label: a tag with text ("Final", "KT") or, with `dot`, a dot
// whose meaning is in its tooltip. `tone` is a badge tone (green, yellow, gray, ...).
struct WeekTag {
    QString text;
    QString tone = QStringLiteral("gray");
    QString toolTip;
    bool dot = false;
};

}  // namespace brenmoor::frame
