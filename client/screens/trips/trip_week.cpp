/*
 * Converts between dates and ISO weeks for the trip screens and builds the labels, picker entries
 * and file names that come from them. TripWeek::of() fills in Monday and Sunday, and the other
 * ways to get a week here go through it. Month values rest on the week's Thursday, so a week
 * across a month's end counts in one month only.
 */
#include "screens/trips/trip_week.h"

#include "common/date.h"
#include "common/iso_week.h"
#include "frame/format/formatters.h"

#include <QLocale>

namespace brenmoor::screens {

TripWeek TripWeek::of(int week, int year) {
    // IsoWeek takes the year first, TripWeek the week first.
    const common::IsoWeek iso{year, week};
    return {week, year, frame::qtDate(common::iso_week_monday(iso)),
            frame::qtDate(common::iso_week_sunday(iso))};
}

// The year is the ISO one and can differ from the day's own: 2024-12-30 gives week 1 of 2025. A
// day that cannot be converted falls back to a default common::Date.
TripWeek TripWeek::containing(const QDate& day) {
    const common::IsoWeek iso =
        common::iso_week_of(frame::commonDate(day).value_or(common::Date()));
    return of(iso.week, iso.year);
}

// For week 1 of 2025, Monday is 2024-12-30 but Thursday is 2025-01-02, so the month starts on
// 2025-01-01.
QDate TripWeek::monthStart() const {
    const QDate t = thursday();
    return {t.year(), t.month(), 1};
}

QDate TripWeek::monthEnd() const {
    const QDate t = thursday();
    return {t.year(), t.month(), t.daysInMonth()};
}

QString TripWeek::monthLabel() const {
    // The fixed locale keeps the month's name in English whatever the system language is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(thursday(), "MMMM yyyy");
}

QString TripWeek::rangeText() const {
    return frame::formatDayMonthRange(monday, sunday);
}

QList<frame::WeekEntry> offeredWeekEntries(const QDate& today, WeekLabel label) {
    QList<frame::WeekEntry> entries;
    for (const common::IsoWeek& iso :
         common::offered_weeks(frame::commonDate(today).value_or(common::Date()))) {
        const TripWeek week = TripWeek::of(iso.week, iso.year);
        frame::WeekEntry entry;
        entry.weekNumber = week.week;
        entry.year = week.year;
        entry.label = label == WeekLabel::WithYear
                          ? QStringLiteral("Week %1, %2").arg(week.week).arg(week.year)
                          : QStringLiteral("Week %1").arg(week.week);
        entry.startDate = week.monday;
        entry.endDate = week.sunday;
        entries.append(entry);
    }
    return entries;
}

QString tripCountText(qint64 count) {
    // Only exactly 1 takes the singular; 0 gives "0 trips".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("trip")
                                                             : QStringLiteral("trips"));
}

QString weekSubtitle(const TripWeek& week, qint64 trips) {
    return week.rangeText() + QStringLiteral(" \u00b7 ") + tripCountText(trips);
}

QString tripsExportFileName(const TripWeek& week) {
    return QStringLiteral("trips_week%1_%2.csv").arg(week.week).arg(week.year);
}

}  // namespace brenmoor::screens
