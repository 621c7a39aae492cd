/*
 * Keeps a stack of three faces (waiting, blank, framed) and picks one from the session state and
 * the current route. Construction, showRoute and the session's changed signal all lead to guard,
 * which settles the two session checks itself and hands a signed-in user to showFramed. That asks
 * decidePage about the route and puts a screen, a notice or nothing into the scroll area through
 * setContent, the one place that replaces content_. Clicks in the sidebar and header go to the
 * router and never change the content directly. User changes take a separate path that refreshes
 * only the header and the sidebar.
 */
#include "frame/dashboard/dashboard_frame.h"

#include "frame/access/access_table.h"
#include "frame/controls/spinner.h"
#include "frame/dashboard/header_bar.h"
#include "frame/dashboard/notice_card.h"
#include "frame/dashboard/placeholder_screen.h"
#include "frame/dashboard/sidebar.h"
#include "frame/frame_services.h"
#include "frame/nav/nav_table.h"
#include "frame/nav/route_table.h"
#include "service/app_context.h"
#include "service/session.h"
#include "service/sign_out.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

DashboardFrame::DashboardFrame(FrameServices& services, const Route& route, QWidget* parent)
    : QWidget(parent), services_(services), route_(route) {
    setObjectName(QStringLiteral("dashboardFrame"));
    AppContext& app = services.app();
    const Look& look = services.look();

    faces_ = new QStackedWidget(this);
    // The faces are made without a parent; faces_ takes ownership when they are added below.
    waiting_ = new QWidget;
    waiting_->setObjectName(QStringLiteral("frameWaiting"));
    auto* waitingLayout = new QVBoxLayout(waiting_);
    waitingLayout->addWidget(new Spinner(look, 36, waiting_), 0, Qt::AlignCenter);
    blank_ = new QWidget;
    blank_->setObjectName(QStringLiteral("frameBlank"));

    framed_ = new QWidget;
    framed_->setObjectName(QStringLiteral("frameBody"));
    header_ = new HeaderBar(look, app.resources, framed_);
    // The groups open at first display follow the route the frame was opened on, once.
    sidebar_ = new Sidebar(look, initialExpandedGroups(route.path), framed_);

    scroll_ = new QScrollArea(framed_);
    scroll_->setObjectName(QStringLiteral("frameContent"));
    // The page follows the width of the viewport, and scrolling starts only when its content needs
    // more room than that.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("framePage"));
    page->setProperty("role", QStringLiteral("page"));
    contentLayout_ = new QVBoxLayout(page);
    contentLayout_->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                                       metrics::kSpaceXl);
    scroll_->setWidget(page);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebar_);
    row->addWidget(scroll_, 1);
    auto* body = new QVBoxLayout(framed_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(header_);
    body->addLayout(row, 1);

    // This button belongs to no layout, because it straddles the edge between sidebar and content;
    // placeCollapseButton positions it by hand.
    collapse_ = new QToolButton(framed_);
    collapse_->setObjectName(QStringLiteral("sidebarToggle"));
    collapse_->setCursor(Qt::PointingHandCursor);
    collapse_->setFixedSize(24, 24);
    collapse_->setIconSize(QSize(14, 14));
    connect(collapse_, &QToolButton::clicked, this, [this]() { setCollapsed(!collapsed_); });
    // Needs sidebar_ and collapse_ to exist already, since it sets the state of both as well as
    // the icon and tooltip.
    setCollapsed(false);

    // The first widget added to a stack becomes current, so the spinner is the face until guard
    // chooses one.
    faces_->addWidget(waiting_);
    faces_->addWidget(blank_);
    faces_->addWidget(framed_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(faces_);

    Router* router = &app.router;
    connect(sidebar_, &Sidebar::navigate, router,
            [router](const QString& to) { router->navigate(to); });
    connect(header_, &HeaderBar::routeChosen, router,
            [router](const QString& to) { router->navigate(to); });
    connect(header_, &HeaderBar::logoutChosen, this,
            [&app]() { signOut(app.auth, app.session, app.router); });
    // Unforced, so a change signal that leaves both session flags as they were does not rebuild
    // the screen and lose what the user has open.
    connect(&app.session, &Session::changed, this, [this]() { guard(false); });
    connect(&app.session, &Session::userChanged, this, &DashboardFrame::userChanged);

    // Header and sidebar are filled first, then the forced guard picks the first face.
    userChanged();
    guard();
}

DashboardFrame::Face DashboardFrame::face() const {
    if (faces_->currentWidget() == waiting_)
        return Face::Waiting;
    if (faces_->currentWidget() == blank_)
        return Face::Blank;
    return Face::Framed;
}

// A route outside the frame is refused with false before route_ is touched, so the current screen
// stays. An accepted route always rebuilds the content, even when it equals the current one,
// because guard is forced here.
bool DashboardFrame::showRoute(const Route& route) {
    if (!isFramedRoute(route.path))
        return false;
    route_ = route;
    guard();
    return true;
}

void DashboardFrame::guard(bool force) {
    Session& session = services_.app().session;
    // Packs the two flags into one number from 0 to 3: read back and signed in gives 1 + 2 = 3,
    // and signing out afterwards gives 1, which differs and so gets through the check below. The
    // initial guardState_ of -1 matches none of them.
    const int state = (session.isHydrated() ? 1 : 0) + (session.isAuthenticated() ? 2 : 0);
    if (!force && state == guardState_)
        return;
    guardState_ = state;
    if (!session.isHydrated()) {
        setContent(nullptr);
        faces_->setCurrentWidget(waiting_);
        return;
    }
    if (!session.isAuthenticated()) {
        // The previous user's screen is dropped and the blank face is up before the router is
        // asked to move, so nothing of it stays visible on the way to the login page.
        setContent(nullptr);
        faces_->setCurrentWidget(blank_);
        services_.app().router.replace(QStringLiteral("/login"));
        return;
    }
    showFramed();
}

void DashboardFrame::showFramed() {
    const ScreenContext context = services_.screenContext(route_);
    // The fixed true stands for "signed in": guard is the only caller and has already checked it.
    const PageDecision decision = decidePage(route_.path, true, context.access);
    sidebar_->setCurrentRoute(route_.path);
    switch (decision.kind) {
        case PageDecision::Kind::Wait:
            faces_->setCurrentWidget(waiting_);
            return;
        case PageDecision::Kind::Redirect:
            // Nothing of the page is built or shown on the way.
            setContent(nullptr);
            faces_->setCurrentWidget(framed_);
            services_.app().router.replace(decision.target);
            return;
        case PageDecision::Kind::Notice: {
            const NoticeText text = noticeText(decision.notice);
            setContent(new NoticeCard(services_.look(), text.title, text.message));
            faces_->setCurrentWidget(framed_);
            return;
        }
        case PageDecision::Kind::Show:
            break;
    }
    const FramedScreenFactory* factory = services_.screens().find(route_.path);
    // A route without a registered factory, or a factory that returns null, ends in the
    // placeholder, so an allowed route always has something to show.
    QWidget* screen = factory != nullptr ? (*factory)(context) : nullptr;
    setContent(screen != nullptr ? screen : new PlaceholderScreen(context));
    faces_->setCurrentWidget(framed_);
}

void DashboardFrame::setContent(QWidget* widget) {
    // content_ is a QPointer, so a screen already deleted elsewhere reads as null and is skipped.
    // The old widget leaves the layout at once, so it takes no space beside its successor while
    // its deletion is pending.
    if (content_) {
        contentLayout_->removeWidget(content_);
        content_->hide();
        // Later: the old screen may be the one whose slot asked to move on.
        content_->deleteLater();
    }
    content_ = widget;
    if (widget != nullptr) {
        contentLayout_->addWidget(widget);
        widget->show();
    }
    // A new screen starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

// Leaves the content alone: an open screen keeps the context it was built with until guard next
// runs showFramed.
void DashboardFrame::userChanged() {
    const auto& user = services_.app().session.user();
    const Access access = services_.screenContext(route_).access;
    header_->setUser(user ? user->name : QString(), access);
    sidebar_->setAccess(access);
    sidebar_->setCurrentRoute(route_.path);
}

void DashboardFrame::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    sidebar_->setCollapsed(collapsed);
    collapse_->setIcon(services_.look().icon(
        collapsed ? QStringLiteral("chevron-right") : QStringLiteral("chevron-left"),
        QStringLiteral("text-muted")));
    collapse_->setToolTip(collapsed ? QStringLiteral("Expand sidebar")
                                    : QStringLiteral("Collapse sidebar"));
    placeCollapseButton();
}

void DashboardFrame::placeCollapseButton() {
    const int width = collapsed_ ? metrics::kSidebarCollapsedWidth : metrics::kSidebarWidth;
    // Centres the button on the sidebar's edge: it is 24 wide, so its left side lies 12 pixels
    // inside the sidebar. raise keeps it above the sidebar and the scroll area, which it overlaps.
    collapse_->move(width - collapse_->width() / 2, metrics::kHeaderHeight + metrics::kSpaceLg);
    collapse_->raise();
}

void DashboardFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCollapseButton();
}

}  // namespace brenmoor::frame
