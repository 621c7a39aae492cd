#pragma once

#ifndef Q_MOC_RUN
#include "screens/reports/income_report.h"
#endif

#include <QDateTime>
#include <QHash>
#include <QString>

namespace brenmoor::screens {

// The printed income report: every section in tab order with its trips, its total and its four
// boxes, the totals worked out as the screen works them out so they match the rows above them.
QString incomePrintHtml(const IncomeReport& report, const QHash<QString, SectionEdits>& edits,
                        const QDateTime& now);

}  // namespace brenmoor::screens
