#pragma once

#include <QPageLayout>
#include <QPrintPreviewDialog>

#include <memory>

namespace brenmoor::frame {

class ReportDocument;

// The print window of a report: a preview of the report on A4 landscape pages, 1200 × 820 or as
// much of that as the screen offers, a page as wide as the window, whose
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
    // The preview's scale against the page's real size on screen (1.0: actual size); 0 before
    // the preview is drawn. The zoom box shows it in per cent.
    double trueZoom() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToScreen(QWidget* parent);
    void showTrueZoom();

    std::unique_ptr<ReportDocument> report_;
    bool autoPrint_;
    bool printOffered_ = false;
    bool zoomShown_ = false;
};

}  // namespace brenmoor::frame
