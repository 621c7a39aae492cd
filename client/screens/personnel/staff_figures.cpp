/*
 * Defines the summary figures above the personnel lists and works out the general staff count.
 * Each binding names a value to read from the service's answer and a fallback for when it is
 * absent; the status figures also name the status to count. generalStaff() reads three answers
 * through the same kind of binding and subtracts.
 */
#include "screens/personnel/staff_figures.h"

#include "frame/list/list_controller.h"

namespace brenmoor::screens::staff_figures {

namespace {

using Fallback = frame::FigureBinding::Fallback;

}  // namespace

QList<frame::FigureBinding> general() {
    return {{QStringLiteral("Total Staff"),
             QStringLiteral("General staff (excl. drivers & t-mates)"), QStringLiteral("users"),
             QStringLiteral("blue"), QStringLiteral("total"), Fallback::AnswerTotal},
            {QStringLiteral("Active Staff"), QStringLiteral("Currently active"),
             QStringLiteral("circle-check"), QStringLiteral("green"), QStringLiteral("active"),
             Fallback::RowsWithStatus, QStringLiteral("active")}};
}

// The total falls back to Fallback::Rows here, whereas general() uses Fallback::AnswerTotal.
QList<frame::FigureBinding> byType(const QString& totalTitle, const QString& totalNote) {
    return {{totalTitle, totalNote, QStringLiteral("users"), QStringLiteral("blue"),
             QStringLiteral("total"), Fallback::Rows},
            {QStringLiteral("Active"), QStringLiteral("Currently active"),
             QStringLiteral("circle-check"), QStringLiteral("green"), QStringLiteral("active"),
             Fallback::RowsWithStatus, QStringLiteral("active")},
            {QStringLiteral("On Leave"), QStringLiteral("Currently on leave"),
             QStringLiteral("calendar"), QStringLiteral("yellow"), QStringLiteral("on_leave"),
             Fallback::RowsWithStatus, QStringLiteral("on_leave")},
            {QStringLiteral("Suspended"), QStringLiteral("Currently suspended"),
             QStringLiteral("circle-x"), QStringLiteral("red"), QStringLiteral("suspended"),
             Fallback::RowsWithStatus, QStringLiteral("suspended")}};
}

// Subtracts drivers and T-Mates from everyone: 120, 30 and 25 give 65.
std::optional<qint64> generalStaff(const QJsonValue& everyone, const QJsonValue& drivers,
                                   const QJsonValue& tmates) {
    // Each total counts its whole filtered set; a page-only figure would be wrong, so without
    // the service's totals there is no figure.
    const frame::FigureBinding total{
        QString(), QString(), QString(), QString(), QStringLiteral("total"), Fallback::AnswerTotal};
    if (!everyone.isObject() || !drivers.isObject() || !tmates.isObject())
        return std::nullopt;
    const auto all = frame::ListController::figureOf(total, everyone);
    const auto d = frame::ListController::figureOf(total, drivers);
    const auto t = frame::ListController::figureOf(total, tmates);
    // One missing total voids the result, since treating it as zero would overstate the general
    // staff.
    if (!all || !d || !t)
        return std::nullopt;
    // The totals come from three separate answers and may not agree, so a negative difference is
    // raised to 0: 40, 30 and 15 give 0, not -5.
    return std::max<qint64>(0, *all - *d - *t);
}

}  // namespace brenmoor::screens::staff_figures
