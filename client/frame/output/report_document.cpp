#include "frame/output/report_document.h"

#include "frame/output/report_html.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

namespace brenmoor::frame {

namespace {

// The report is laid out at 96 dots per inch, the resolution its pixel sizes are written for,
// whatever the screen; printing scales it to the printer.
constexpr qreal kLayoutDpi = 96.0;

QPaintDevice* layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace

ReportDocument::ReportDocument(const QString& bodyHtml, QPageLayout::Orientation orientation)
    : doc_(std::make_unique<QTextDocument>()), orientation_(orientation) {
    doc_->documentLayout()->setPaintDevice(layoutDevice());
    doc_->setDocumentMargin(0);
    doc_->setHtml(reportDocument(bodyHtml));
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::setUpPrinter(QPrinter& printer, QPageLayout::Orientation orientation) {
    const QMarginsF margins = orientation == QPageLayout::Portrait ? QMarginsF(12, 12, 12, 12)
                                                                   : QMarginsF(15, 12, 15, 12);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Millimeter));
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(QStringLiteral("Brenmoor Logistics"));
    printer.setCreator(QStringLiteral("Brenmoor Logistics"));
}

void ReportDocument::print(QPrinter* printer) const {
    // A document with a page size of its own is printed page for page as laid out: no extra
    // margins and no page numbers, which QTextDocument adds to a document without one.
    const QSizeF points = printer->pageLayout().paintRect(QPageLayout::Point).size();
    doc_->setPageSize(points * (kLayoutDpi / 72.0));
    doc_->print(printer);
}

bool ReportDocument::writePdf(const QString& path) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpPrinter(printer, orientation_);
    print(&printer);
    return QFile::exists(path);
}

}  // namespace brenmoor::frame
