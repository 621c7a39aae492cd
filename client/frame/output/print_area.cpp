/*
 * Prints HTML either through the system print dialog or straight into a PDF file. Both ways share
 * setUpPrinter for the page and render for the content, so paper and PDF get the same starting
 * layout.
 */
#include "frame/output/print_area.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace brenmoor::frame {

void PrintArea::setUpPrinter(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(QStringLiteral("Brenmoor Logistics"));
}

void PrintArea::render(const QString& html, QPrinter* printer) {
    QTextDocument doc;
    doc.setDocumentMargin(0);
    // Has to come before setHtml, since the default style sheet is applied while the HTML is
    // parsed.
    doc.setDefaultStyleSheet(
        QStringLiteral("body { font-family: Arial, Helvetica, sans-serif; color: #111827; }"));
    doc.setHtml(html);
    doc.print(printer);
}

bool PrintArea::print(QWidget* parent, const QString& html) {
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog opens, so these are its starting values and the user's own choices
    // are kept.
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    render(html, &printer);
    // True means the document was handed to the printer, not that the pages came out.
    return true;
}

bool PrintArea::writePdf(const QString& html, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpPrinter(printer);
    render(html, &printer);
    return QFile::exists(path);
}

}  // namespace brenmoor::frame
