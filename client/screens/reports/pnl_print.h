#pragma once

#include "screens/reports/pnl_statement.h"

#include <QDateTime>
#include <QString>

namespace brenmoor::screens {

// What the printed statement shows around the figures.
struct PnlPrintHeading {
    QString sectionLabel;  // "F&V" or "KT"
    int week = 0;
    int year = 0;
    QString periodStart;  // yyyy-mm-dd, empty when the preview has none
    QString periodEnd;
    QString status;  // "finalized", "draft" or empty
};

// The printed profit and loss statement: one two-column table, the report's header and footer.
QString pnlPrintHtml(const PnlStatement& statement, const PnlPrintHeading& heading,
                     const QDateTime& now);

}  // namespace brenmoor::screens
