#include "shell/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>

#include "shell/app_identity.h"
#include "shell/notification_overlay.h"

namespace brenmoor {

MainWindow::MainWindow(const Theme& theme, const IconLibrary& icons, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(WindowSettings::kLabel));
    setWindowTitle(QString::fromLatin1(WindowSettings::kTitle));
    setMinimumSize(WindowSettings::kMinimumSize);
    // A laptop screen smaller than the first size gets a window that fits it, never one whose
    // edges and buttons lie off screen.
    QSize size = WindowSettings::kInitialSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    resize(size.expandedTo(WindowSettings::kMinimumSize));

    m_viewport = new QStackedWidget(this);
    m_viewport->setObjectName(QStringLiteral("viewport"));
    setCentralWidget(m_viewport);

    m_notifications = new NotificationOverlay(theme, icons, this);
}

}  // namespace brenmoor
