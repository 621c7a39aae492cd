/*
 * Turns the monthly P&L answer into typed rows and writes the short texts shown around them. The
 * weeks and the totals have the same shape, so one reader serves both, and the totals are taken as
 * delivered, not added up here.
 */
#include "screens/reports/pnl_monthly.h"

#include "screens/reports/pnl_statement.h"

#include <QJsonArray>

#include <cmath>

namespace brenmoor::screens {

namespace {

PnlMonthly::Row rowOf(const QJsonObject& o) {
    // Every amount goes through the same parser as the weekly statement, so both views read money
    // alike.
    const auto m = [&o](const char* name) {
        return PnlStatement::amountOf(o.value(QLatin1String(name)));
    };
    PnlMonthly::Row row;
    row.week = o.value(QLatin1String("week")).toInt();
    row.loadingIncome = m("loading_income");
    row.totalDiesel = m("total_diesel");
    row.tripage = m("tripage");
    row.breakages = m("breakages");
    row.totalExpenses = m("total_expenses");
    row.mdEdSalary = m("md_ed_salary");
    row.leaseRental = m("lease_rental");
    row.netProfitLoss = m("net_profit_loss");
    // Any other status, or none at all, counts as not finalized.
    row.finalized = o.value(QLatin1String("status")).toString() == QLatin1String("finalized");
    return row;
}

}  // namespace

PnlMonthly PnlMonthly::fromJson(const QJsonObject& payload) {
    PnlMonthly monthly;
    for (const auto& v : payload.value(QLatin1String("weeks")).toArray())
        monthly.weeks.append(rowOf(v.toObject()));
    monthly.totals = rowOf(payload.value(QLatin1String("totals")).toObject());
    return monthly;
}

QString PnlMonthly::weeksLine(const QString& sectionLabel, qsizetype weeks) {
    return QStringLiteral("%1 Fleet \u2014 %2 week%3 of data")
        .arg(sectionLabel)
        .arg(weeks)
        .arg(weeks > 1 ? QStringLiteral("s") : QString());
}

// The size picks the unit while the sign stays with the number: -1,500,000 gives "-1.5M" and
// 12,400 gives "12K". Below a thousand the value is rounded to whole naira.
QString PnlMonthly::axisLabel(double naira) {
    const double size = std::abs(naira);
    if (size >= 1000000)
        return QString::number(naira / 1000000, 'f', 1) + QLatin1Char('M');
    if (size >= 1000)
        return QString::number(std::llround(naira / 1000)) + QLatin1Char('K');
    return QString::number(std::llround(naira));
}

}  // namespace brenmoor::screens
