#pragma once

#include "frame/analysis/analysis_declaration.h"
#include "screens/reports/reports_service.h"

namespace brenmoor::screens {

// The three analyses of the reports hub, as declarations on the shared analysis tab: what each
// asks the service and how its answer reads (the service's members and their older names).
frame::analysis::AnalysisDeclaration tripAnalysis(ReportsService reports);
frame::analysis::AnalysisDeclaration breakageAnalysis(ReportsService reports);
frame::analysis::AnalysisDeclaration maintenanceAnalysis(ReportsService reports);

// The result layouts, one per answer kind (also read by the tests).
frame::analysis::ResultLayout tripLayout();
// `type` trips, weekly, monthly or cumulative.
frame::analysis::ResultLayout breakageGroupLayout(const QString& type);
frame::analysis::ResultLayout breakageSummaryLayout();
frame::analysis::ResultLayout offRoadLayout();
frame::analysis::ResultLayout breakdownTatLayout();
frame::analysis::ResultLayout monthlySummaryLayout();
frame::analysis::ResultLayout weeklySummaryLayout();

}  // namespace brenmoor::screens
