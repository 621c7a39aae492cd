/*
 * Passes a report's prepared rows or HTML to the frame's workbook, CSV and print helpers. The two
 * save methods share one path: write the file, then let DownloadNotice tell the user and supply
 * the returned string.
 */
#include "screens/accounting/report_exports.h"

#include "frame/output/csv_download.h"
#include "frame/output/download_notice.h"
#include "frame/output/print_window.h"
#include "frame/output/spreadsheet_writer.h"

namespace brenmoor::screens {

QString ReportExports::saveWorkbook(const frame::DownloadFolder& downloads, Notifier& notifier,
                                    const Workbook& workbook) {
    // An empty optional is not handled here but passed on, so that announce reports success and
    // failure alike.
    const std::optional<QString> path = frame::SpreadsheetWriter::write(
        downloads, workbook.fileName, workbook.sheetName, workbook.rows, workbook.widths);
    return frame::DownloadNotice::announce(notifier, path);
}

QString ReportExports::saveCsv(const frame::DownloadFolder& downloads, Notifier& notifier,
                               const Csv& csv) {
    const std::optional<QString> path =
        frame::writeCsv(downloads, csv.fileName, csv.header, csv.rows);
    return frame::DownloadNotice::announce(notifier, path);
}

void ReportExports::print(const QString& bodyHtml, QWidget* parent,
                          QPageLayout::Orientation orientation) {
    frame::PrintWindow::printReport(bodyHtml, parent, orientation);
}

}  // namespace brenmoor::screens
