#include "frame/output/print_window.h"

#include "frame/output/print_area.h"
#include "frame/output/report_document.h"

#include <QAction>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

namespace brenmoor::frame {

PrintWindow::PrintWindow(const QString& bodyHtml, QWidget* parent, bool autoPrint,
                         QPageLayout::Orientation orientation)
    : QPrintPreviewDialog(parent, Qt::Window),
      report_(std::make_unique<ReportDocument>(bodyHtml, orientation)),
      autoPrint_(autoPrint) {
    setObjectName(QStringLiteral("printWindow"));
    ReportDocument::setUpPrinter(*printer(), orientation);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brenmoor Logistics"));
    setModal(false);
    resize(1200, 820);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { report_->print(p); });
}

PrintWindow::~PrintWindow() = default;

PrintWindow* PrintWindow::printRecord(const QString& recordHtml, QWidget* parent, bool autoPrint) {
    auto* window = new PrintWindow(QString(), parent, autoPrint);
    PrintArea::setUpPrinter(*window->printer());
    // The record's page replaces the report's: one painter per window.
    disconnect(window, &QPrintPreviewDialog::paintRequested, window, nullptr);
    connect(window, &QPrintPreviewDialog::paintRequested, window,
            [recordHtml](QPrinter* p) { PrintArea::render(recordHtml, p); });
    window->show();
    return window;
}

PrintWindow* PrintWindow::printReport(const QString& bodyHtml, QWidget* parent,
                                      QPageLayout::Orientation orientation) {
    auto* window = new PrintWindow(bodyHtml, parent, true, orientation);
    window->show();
    return window;
}

void PrintWindow::showEvent(QShowEvent* event) {
    QPrintPreviewDialog::showEvent(event);
    if (!autoPrint_ || printOffered_)
        return;
    printOffered_ = true;
    // The preview's own "Print" action opens the system print dialog; offer it once the preview
    // has been drawn, as a browser's print window does on load.
    QTimer::singleShot(0, this, [this]() {
        for (QToolBar* bar : findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (action->objectName() == QLatin1String("printAction") ||
                    action->text().remove(QLatin1Char('&')) == QLatin1String("Print")) {
                    action->trigger();
                    return;
                }
            }
        }
    });
}

}  // namespace brenmoor::frame
