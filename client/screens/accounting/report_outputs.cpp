/*
 * Builds the three export buttons of a report screen and ties each click to an output of the
 * report on display. No report is stored: shown_ is asked afresh at each click, and the report it
 * points to is turned into rows or HTML that ReportExports writes or prints. The clock and the
 * download folder come from the screen context.
 */
#include "screens/accounting/report_outputs.h"

#include "frame/controls/screen_blocks.h"
#include "screens/accounting/report_exports.h"
#include "service/app_context.h"

#include <QPushButton>

namespace brenmoor::screens {

ReportOutputs::ReportOutputs(const frame::ScreenContext& context, Shown shown,
                             QPageLayout::Orientation orientation, QWidget* parent)
    : QObject(parent), context_(context), shown_(std::move(shown)) {
    const frame::Look& look = context.look;
    auto* excel =
        frame::makeButton(look, QStringLiteral("Excel"), QStringLiteral("file-spreadsheet"),
                          QStringLiteral("secondary"), parent);
    auto* csv = frame::makeButton(look, QStringLiteral("CSV"), QStringLiteral("file-down"),
                                  QStringLiteral("secondary"), parent);
    auto* pdf = frame::makeButton(look, QStringLiteral("PDF"), QStringLiteral("printer"),
                                  QStringLiteral("secondary"), parent);
    buttons_ = {excel, csv, pdf};
    connect(excel, &QPushButton::clicked, this, &ReportOutputs::exportWorkbook);
    connect(csv, &QPushButton::clicked, this, &ReportOutputs::exportCsv);
    // The parent must not be null, as its window is looked up at the click. Passing this as the
    // context ends the connection with this object.
    connect(pdf, &QPushButton::clicked, this, [this, parent, orientation]() {
        ReportExports::print(printHtml(), parent->window(), orientation);
    });
}

QString ReportOutputs::exportWorkbook() {
    const BooksReport* report = shown_();
    if (!report)
        return {};
    // The braces fill Workbook by position, and file name and sheet name are both strings, so a
    // swap would still compile.
    return ReportExports::saveWorkbook(
        context_.downloads, context_.app.notifier,
        {report->fileName(QStringLiteral("xlsx")), report->sheetName(),
         report->workbookRows(context_.clock.today()), report->columnWidths()});
}

QString ReportOutputs::exportCsv() {
    const BooksReport* report = shown_();
    if (!report)
        return {};
    return ReportExports::saveCsv(
        context_.downloads, context_.app.notifier,
        {report->fileName(QStringLiteral("csv")), report->csvColumns(), report->csvRows()});
}

QString ReportOutputs::printHtml() const {
    const BooksReport* report = shown_();
    return report ? report->printHtml(context_.clock.now()) : QString();
}

}  // namespace brenmoor::screens
