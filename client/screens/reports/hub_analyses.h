#pragma once

#include "frame/analysis/analysis_declaration.h"
#include "screens/reports/reports_service.h"

namespace brenmoor::screens {

// The three analyses of the reports hub, as declarations on the shared analysis tab: what each
// asks the service and how its answer reads (the service's members and their older names).
// `withProfit`: profit totals beside the trip figures, for those the service answers them to.
frame::analysis::AnalysisDeclaration tripAnalysis(ReportsService reports, bool withProfit = false);
frame::analysis::AnalysisDeclaration breakageAnalysis(ReportsService reports);
frame::analysis::AnalysisDeclaration maintenanceAnalysis(ReportsService reports);
// Profit per truck per month and the trucks, customers and routes that lost money (superadmins
// and accounting).
frame::analysis::AnalysisDeclaration profitabilityAnalysis(ReportsService reports);

// The result layouts, one per answer kind (also read by the tests).
frame::analysis::ResultLayout tripLayout(bool withProfit = false);
// `type` trips, weekly, monthly or cumulative.
frame::analysis::ResultLayout breakageGroupLayout(const QString& type);
frame::analysis::ResultLayout breakageSummaryLayout();
frame::analysis::ResultLayout offRoadLayout();
frame::analysis::ResultLayout breakdownTatLayout();
frame::analysis::ResultLayout monthlySummaryLayout();
frame::analysis::ResultLayout weeklySummaryLayout();
frame::analysis::ResultLayout profitabilityLayout();

}  // namespace brenmoor::screens
