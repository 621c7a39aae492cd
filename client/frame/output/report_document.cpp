#include "frame/output/report_document.h"

#include "frame/output/report_html.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

namespace brenmoor::frame {

ReportDocument::ReportDocument(const QString& bodyHtml) : doc_(std::make_unique<QTextDocument>()) {
    doc_->setDocumentMargin(0);
    doc_->setHtml(reportDocument(bodyHtml));
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::setUpPrinter(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter));
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(QStringLiteral("Brenmoor Logistics"));
    printer.setCreator(QStringLiteral("Brenmoor Logistics"));
}

void ReportDocument::print(QPrinter* printer) const {
    // QTextDocument::print pages by the printer's paintable area when the document has no page
    // size of its own.
    doc_->setPageSize(QSizeF());
    doc_->print(printer);
}

bool ReportDocument::writePdf(const QString& path) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpPrinter(printer);
    print(&printer);
    return QFile::exists(path);
}

}  // namespace brenmoor::frame
