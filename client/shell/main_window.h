#pragma once

#include <QMainWindow>

class QStackedWidget;

namespace brenmoor {

class IconLibrary;
class NotificationOverlay;
class Theme;

// The program's one window, objectName "main": the router's viewport fills it and the
// notification overlay floats over its top right corner.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const Theme& theme, const IconLibrary& icons, QWidget* parent = nullptr);

    QStackedWidget* viewport() const { return m_viewport; }
    NotificationOverlay* notifications() const { return m_notifications; }

private:
    QStackedWidget* m_viewport;
    NotificationOverlay* m_notifications;
};

}  // namespace brenmoor
