/*
 * Builds week rows from the shared ISO calendar helpers and finds a row's mark in the service's
 * week list. Neither function keeps state: each call for a mark searches the list from its start,
 * matching on week number and year together.
 */
#include "frame/weekly/week_entries.h"

#include "common/iso_week.h"
#include "frame/format/formatters.h"

#include <QJsonArray>
#include <QJsonObject>

namespace brenmoor::frame {

QList<WeekEntry> weeksToDate(const QDate& today) {
    QList<WeekEntry> entries;
    for (const common::IsoWeek& iso :
         common::weeks_to_date(commonDate(today).value_or(common::Date()))) {
        WeekEntry e;
        e.weekNumber = iso.week;
        e.year = iso.year;
        e.label = QStringLiteral("Week %1, %2").arg(iso.week).arg(iso.year);
        e.startDate = qtDate(common::iso_week_monday(iso));
        e.endDate = qtDate(common::iso_week_sunday(iso));
        entries.append(e);
    }
    return entries;
}

QList<WeekTag> documentStatusTags(const WeekEntry& week, const QJsonValue& weeks,
                                  const QString& weekMember, const QString& finalizedText) {
    for (const auto& v : weeks.toArray()) {
        const QJsonObject o = v.toObject();
        // A missing or non-numeric member reads as 0, so such an element matches no real week and
        // is passed over.
        if (!week.is(o.value(weekMember).toInt(), o.value(QLatin1String("year")).toInt()))
            continue;
        // The first element for the week settles the answer; without a status the search ends
        // here, whatever follows.
        const QJsonValue status = o.value(QLatin1String("status"));
        if (status.isNull() || status.isUndefined())
            return {};
        WeekTag tag;
        const bool done = status.toString() == QLatin1String("finalized");
        tag.text = done ? finalizedText : QStringLiteral("Draft");
        tag.tone = done ? QStringLiteral("green") : QStringLiteral("yellow");
        return {tag};
    }
    return {};
}

}  // namespace brenmoor::frame
