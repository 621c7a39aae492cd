#pragma once

#include "shell/route.h"
#include "shell/route_host.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brenmoor::frame {

class FrameServices;
class HeaderBar;
class Sidebar;

// Every /dashboard route is shown inside this frame: the header, the sidebar and the current
// screen. It shows nothing but a spinner until the session has been read back, sends a user
// without a session to /login, applies the page rules of the access table, and stays in place
// while the user moves between framed routes (only the content is replaced).
class DashboardFrame : public QWidget, public RouteHost {
    Q_OBJECT

public:
    DashboardFrame(FrameServices& services, const Route& route, QWidget* parent = nullptr);

    bool showRoute(const Route& route) override;

    enum class Face { Waiting, Blank, Framed };
    Face face() const;
    HeaderBar* header() const { return header_; }
    Sidebar* sidebar() const { return sidebar_; }
    QToolButton* collapseButton() const { return collapse_; }
    // The widget in the content area (a screen, a placeholder or a notice), if any.
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows what the session allows. Without `force` it acts only when the session's state
    // (read back, signed in) changed, so a refreshed user record keeps the screen as it is.
    void guard(bool force = true);
    void showFramed();
    void setContent(QWidget* widget);
    void placeCollapseButton();
    void setCollapsed(bool collapsed);
    void userChanged();

    FrameServices& services_;
    Route route_;
    QStackedWidget* faces_;
    QWidget* waiting_;
    QWidget* blank_;
    QWidget* framed_;
    HeaderBar* header_;
    Sidebar* sidebar_;
    QToolButton* collapse_;
    QScrollArea* scroll_;
    QVBoxLayout* contentLayout_;
    QPointer<QWidget> content_;
    bool collapsed_ = false;
    int guardState_ = -1;
};

}  // namespace brenmoor::frame
