#pragma once

#include <QPageLayout>
#include <QPrintPreviewDialog>

#include <memory>

namespace brenmoor::frame {

class ReportDocument;

// The print window of a report: a 1200 × 820 preview of the report on A4 landscape pages whose
// "Print" opens the system print dialog. Like a browser's print window it opens that dialog by
// itself as soon as the preview is shown. It is independent of the screen that opened it and
// deletes itself when closed.
class PrintWindow : public QPrintPreviewDialog {
    Q_OBJECT

public:
    // `autoPrint` false leaves the print dialog to the user (tests, previews).
    PrintWindow(const QString& bodyHtml, QWidget* parent = nullptr, bool autoPrint = true,
                QPageLayout::Orientation orientation = QPageLayout::Landscape);
    ~PrintWindow() override;

    // Opens a print window for `bodyHtml` and returns it.
    static PrintWindow* printReport(const QString& bodyHtml, QWidget* parent,
                                    QPageLayout::Orientation orientation = QPageLayout::Landscape);
    // The same window for one record (a payslip, an invoice): its own HTML alone on A4 portrait
    // pages, laid out as PrintArea lays it.
    static PrintWindow* printRecord(const QString& recordHtml, QWidget* parent,
                                    bool autoPrint = true);

    const ReportDocument& report() const { return *report_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<ReportDocument> report_;
    bool autoPrint_;
    bool printOffered_ = false;
};

}  // namespace brenmoor::frame
