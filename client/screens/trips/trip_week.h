#pragma once

#include "frame/controls/week_entry.h"

#include <QDate>
#include <QList>
#include <QString>

namespace brenmoor::screens {

// One ISO week of the trip screens with its Monday and Sunday.
struct TripWeek {
    int week = 0;
    int year = 0;  // ISO week-numbering year
    QDate monday;
    QDate sunday;

    static TripWeek of(int week, int year);
    static TripWeek containing(const QDate& day);
    bool isValid() const { return week > 0; }
    // The month a week counts in: the month of its Thursday.
    QDate thursday() const { return monday.addDays(3); }
    QDate monthStart() const;
    QDate monthEnd() const;
    // "March 2025", in US English.
    QString monthLabel() const;
    // "5 Mar – 11 Mar".
    QString rangeText() const;
};

// How the picker names a week: "Week 9, 2025" on the trip and tracking screens, "Week 9" on
// the report screen.
enum class WeekLabel { WithYear, NumberOnly };

// The weeks the trip screens offer on `today`, newest first, as picker entries.
QList<frame::WeekEntry> offeredWeekEntries(const QDate& today, WeekLabel label);

// "1 trip", "12 trips".
QString tripCountText(qint64 count);
// "5 Mar – 11 Mar · 12 trips": the sub-line under the trip screens' titles.
QString weekSubtitle(const TripWeek& week, qint64 trips);
// "trips_week9_2025.csv".
QString tripsExportFileName(const TripWeek& week);

}  // namespace brenmoor::screens
