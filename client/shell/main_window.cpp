#include "shell/main_window.h"

#include <QStackedWidget>

#include "shell/app_identity.h"
#include "shell/notification_overlay.h"

namespace brenmoor {

MainWindow::MainWindow(const Theme& theme, const IconLibrary& icons, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(WindowSettings::kLabel));
    setWindowTitle(QString::fromLatin1(WindowSettings::kTitle));
    setMinimumSize(WindowSettings::kMinimumSize);
    resize(WindowSettings::kInitialSize);

    m_viewport = new QStackedWidget(this);
    m_viewport->setObjectName(QStringLiteral("viewport"));
    setCentralWidget(m_viewport);

    m_notifications = new NotificationOverlay(theme, icons, this);
}

}  // namespace brenmoor
