#pragma once

#include "frame/controls/week_entry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace brenmoor::screens {

enum class ReportPeriod { Weekly, Monthly };

// What the breakage report screen shows of a weekly or monthly report, its printed form and its
// CSV file: the fleet sections in the order received, each with its driver rows and a totals row.
class BreakageReport {
public:
    struct Month {
        int month = 0;
        int year = 0;
    };

    // The report weeks as picker entries: "Week 11", the dates below, the entry count beside.
    static QList<frame::WeekEntry> weekEntries(const QJsonArray& reportWeeks);
    // The month a report week is counted in: the calendar month of its first day.
    static Month monthOf(const frame::WeekEntry& week);

    // "₦" and the amount grouped with exactly two decimals.
    static QString money(const QJsonValue& amount);
    // "F&V (FNV)".
    static QString fleetTitle(const QJsonObject& fleet);
    static QStringList columns();
    // One row per driver ("#" from 1), then the fleet's totals row.
    static QList<QStringList> fleetRows(const QJsonObject& fleet);
    // "No breakage data for this week".
    static QString emptyText(ReportPeriod period);
    // The four cards: title and value.
    static QList<QPair<QString, QString>> cards(const QJsonObject& report);

    // "breakage_report_week11_2026.csv", "breakage_report_2026_03.csv".
    static QString fileName(ReportPeriod period, const frame::WeekEntry& week);
    static QStringList csvHeader();
    static QList<QVariantList> csvRows(const QJsonObject& report);
    // "Week 11, 2026 (2026-03-09 – 2026-03-15)" or "March 2026".
    static QString periodText(ReportPeriod period, const frame::WeekEntry& week);
    // The printed report (body HTML for the shared print window).
    static QString printHtml(ReportPeriod period, const frame::WeekEntry& week,
                             const QJsonObject& report, const QDateTime& now);
};

}  // namespace brenmoor::screens
