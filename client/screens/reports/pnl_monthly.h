#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace brenmoor::screens {

// The saved weeks of one month side by side, as the monthly P&L answer carries them.
struct PnlMonthly {
    struct Row {
        int week = 0;
        common::Money loadingIncome;
        common::Money totalDiesel;
        common::Money tripage;
        common::Money breakages;
        common::Money totalExpenses;
        common::Money mdEdSalary;
        common::Money leaseRental;
        common::Money netProfitLoss;
        bool finalized = false;
    };

    QList<Row> weeks;
    Row totals;

    static PnlMonthly fromJson(const QJsonObject& payload);
    // "F&V Fleet — 1 week of data".
    static QString weeksLine(const QString& sectionLabel, qsizetype weeks);
    // The value axis: 1,000,000 and more as "1.5M", 1,000 and more as "12K", else whole.
    static QString axisLabel(double naira);
};

}  // namespace brenmoor::screens
