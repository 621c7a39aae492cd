#pragma once

#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;

namespace brenmoor::frame {

// A report laid out for printing: the report HTML and the report style sheet in a text
// document on A4 landscape pages with margins of 1.2 cm (top, bottom) and 1.5 cm (sides). Qt's
// rich text ignores @page, so the page comes from the printer set up here.
class ReportDocument {
public:
    explicit ReportDocument(const QString& bodyHtml);
    ~ReportDocument();

    // A4 landscape, the report margins, colours as shown.
    static void setUpPrinter(QPrinter& printer);

    // Lays the document out for the printer's page and prints it.
    void print(QPrinter* printer) const;
    // Writes a PDF file (for checks and "save as PDF").
    bool writePdf(const QString& path) const;

    QTextDocument& document() const { return *doc_; }

private:
    std::unique_ptr<QTextDocument> doc_;
};

}  // namespace brenmoor::frame
