#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;

namespace brenmoor::frame {

// A report laid out for printing: the report HTML and the report style sheet in a text
// document on A4 pages, landscape with margins of 1.2 cm (top, bottom) and 1.5 cm (sides), or
// portrait (a one-ledger statement) with 1.2 cm all round. Qt's rich text ignores @page, so the
// page comes from the printer set up here.
class ReportDocument {
public:
    explicit ReportDocument(const QString& bodyHtml,
                            QPageLayout::Orientation orientation = QPageLayout::Landscape);
    ~ReportDocument();

    // A4 in the orientation, the report margins, colours as shown.
    static void setUpPrinter(QPrinter& printer,
                             QPageLayout::Orientation orientation = QPageLayout::Landscape);
    QPageLayout::Orientation orientation() const { return orientation_; }

    // Lays the document out for the printer's page and prints it.
    void print(QPrinter* printer) const;
    // Writes a PDF file (for checks and "save as PDF").
    bool writePdf(const QString& path) const;

    QTextDocument& document() const { return *doc_; }

private:
    std::unique_ptr<QTextDocument> doc_;
    QPageLayout::Orientation orientation_;
};

}  // namespace brenmoor::frame
