#include "frame/output/print_window.h"

#include "frame/output/print_area.h"
#include "frame/output/report_document.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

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
    fitToScreen(parent);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { report_->print(p); });
}

PrintWindow::~PrintWindow() = default;

void PrintWindow::fitToScreen(QWidget* parent) {
    // 1200 × 820 where there is room; on a smaller screen (1280 × 720) as much of it as the
    // screen offers, centred, so the window's buttons and pages stay on the screen.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
    const QSize size(std::min(1200, room.width() * 92 / 100),
                     std::min(820, room.height() * 90 / 100));
    resize(size);
    move(room.center() - QPoint(size.width() / 2, size.height() / 2));
}

PrintWindow* PrintWindow::printRecord(const QString& recordHtml, QWidget* parent, bool autoPrint) {
    // The empty body only fills report_. The landscape page set by the constructor is replaced on
    // the next line, before show().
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

double PrintWindow::trueZoom() const {
    const auto* view = findChild<QGraphicsView*>();
    if (view == nullptr || view->scene() == nullptr || view->scene()->items().isEmpty())
        return 0;
    // The page as drawn on screen against the page at its real size on this screen.
    const QSizeF paper =
        const_cast<PrintWindow*>(this)->printer()->pageLayout().fullRect(QPageLayout::Inch).size();
    qreal drawn = 0;
    for (const QGraphicsItem* item : view->scene()->items())
        drawn = std::max(drawn, item->boundingRect().width());
    const qreal onScreen = drawn * view->transform().m11();
    const qreal real = paper.width() * view->logicalDpiX();
    return real > 0 ? onScreen / real : 0;
}

void PrintWindow::showTrueZoom() {
    const double zoom = trueZoom();
    if (zoom <= 0)
        return;
    for (auto* box : findChildren<QComboBox*>()) {
        if (box->isEditable() && box->lineEdit() != nullptr &&
            box->lineEdit()->text().endsWith(QLatin1Char('%')))
            box->lineEdit()->setText(QString::number(zoom * 100, 'f', 0) + QLatin1Char('%'));
    }
}

void PrintWindow::showEvent(QShowEvent* event) {
    QPrintPreviewDialog::showEvent(event);
    // One page at a time, as wide as the window: readable at once, at any window size.
    if (auto* preview = findChild<QPrintPreviewWidget*>()) {
        preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        preview->fitToWidth();
        if (!zoomShown_) {
            zoomShown_ = true;
            // After the preview's own update of the zoom box, which reckons in printer dots.
            connect(preview, &QPrintPreviewWidget::previewChanged, this,
                    [this]() { showTrueZoom(); });
        }
        QTimer::singleShot(0, this, [this]() { showTrueZoom(); });
    }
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
