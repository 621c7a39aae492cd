#include "shell/router.h"

#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "shell/route_host.h"

namespace brenmoor {

namespace {

const QString kPrefixMark = QStringLiteral("/*");

}  // namespace

Router::Router(QStackedWidget* viewport, QObject* parent) : QObject(parent), m_viewport(viewport) {
#ifdef __GLIBC__
    // glibc keeps the memory of a closed screen for its next allocations instead of giving it
    // back; once the screen has been deleted (shortly after the move), hand the free pages back.
    auto* trim = new QTimer(this);
    trim->setSingleShot(true);
    trim->setInterval(250);
    connect(trim, &QTimer::timeout, this, [] { malloc_trim(0); });
    connect(this, &Router::routeChanged, trim, qOverload<>(&QTimer::start));
#endif
}

Router::~Router() = default;

void Router::registerRoute(const QString& pattern, ScreenFactory factory) {
    if (pattern.endsWith(kPrefixMark)) {
        QString prefix = pattern.chopped(kPrefixMark.size());
        if (prefix.isEmpty())
            prefix = QStringLiteral("/");
        m_prefixes[prefix] = Registration{pattern, std::move(factory)};
    } else {
        // Parsing gives the key the same form as the paths match() receives, so "login/" and
        // "/login" register the same route.
        const QString path = Route::parse(pattern).path;
        m_exact[path] = Registration{path, std::move(factory)};
    }
}

void Router::setNotFoundFactory(ScreenFactory factory) {
    m_notFound = Registration{QString(), std::move(factory)};
}

bool Router::hasRoute(const QString& path) const {
    return match(Route::parse(path).path) != nullptr;
}

QWidget* Router::currentScreen() const {
    return m_screen;
}

void Router::addResetHook(std::function<void()> hook) {
    m_resetHooks.append(std::move(hook));
}

const Router::Registration* Router::match(const QString& path) const {
    if (auto it = m_exact.find(path); it != m_exact.end())
        return &it->second;
    const Registration* best = nullptr;
    qsizetype bestLength = -1;
    for (const auto& [prefix, registration] : m_prefixes) {
        // The added slash makes "/dashboard" match "/dashboard/trips" but not "/dashboards". "/"
        // needs its own case, since adding a slash would give "//".
        const bool matches = prefix == QLatin1String("/") || path == prefix ||
                             path.startsWith(prefix + QLatin1Char('/'));
        if (matches && prefix.size() > bestLength) {
            best = &registration;
            bestLength = prefix.size();
        }
    }
    return best;
}

void Router::navigate(const QString& location) {
    request(Mode::Push, location);
}

void Router::replace(const QString& location) {
    request(Mode::Replace, location);
}

void Router::back() {
    request(Mode::Back, QString());
}

void Router::loadAsNewDocument(const QString& location) {
    request(Mode::NewDocument, location);
}

void Router::request(Mode mode, const QString& location) {
    m_pending.append(Request{mode, location});
    // A request made from a factory, hook or signal handler during carryOut() only joins the
    // queue; the outer loop picks it up once the current one is finished.
    if (m_busy)
        return;
    m_busy = true;
    while (!m_pending.isEmpty())
        carryOut(m_pending.takeFirst());
    m_busy = false;
}

void Router::carryOut(const Request& request) {
    switch (request.mode) {
        case Mode::Push: {
            const Route route = Route::parse(request.location);
            // Equality includes the query, so "/trips?week=9" to "/trips?week=10" still counts as
            // a move. Without a screen nothing is skipped, even if the route is unchanged.
            if (m_screen && route == m_current)
                return;
            if (m_screen)
                m_history.append(m_current.toString());
            show(route);
            break;
        }
        case Mode::Replace: {
            const Route route = Route::parse(request.location);
            if (m_screen && route == m_current)
                return;
            show(route);
            break;
        }
        case Mode::Back:
            if (m_history.isEmpty())
                return;
            // The entry is taken off the history and the route being left is not stored, so there
            // is no way forward again.
            show(Route::parse(m_history.takeLast()));
            break;
        case Mode::NewDocument:
            // Old screens leave the viewport before the hooks and documentReset() run, and the new
            // screen is built only after both, so its factory meets state that has already been
            // reset.
            discardScreens();
            m_history.clear();
            for (const auto& hook : m_resetHooks)
                hook();
            emit documentReset();
            show(Route::parse(request.location));
            break;
    }
}

void Router::discardScreens() {
    if (m_viewport) {
        while (m_viewport->count() > 0) {
            QWidget* w = m_viewport->widget(0);
            // removeWidget() does not delete the page, so it is scheduled for deletion separately.
            // The loop empties the whole viewport, not just the current screen.
            m_viewport->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
    } else if (m_screen) {
        m_screen->deleteLater();
    }
    m_screen = nullptr;
    m_currentPattern.clear();
}

void Router::show(const Route& route) {
    const Registration* registration = match(route.path);
    const Registration& chosen = registration ? *registration : m_notFound;
    const QString pattern = registration ? chosen.pattern : QString();

    // A prefix screen (the dashboard frame) stays while the user moves inside its prefix.
    if (m_screen && registration && pattern.endsWith(kPrefixMark) && pattern == m_currentPattern) {
        // A screen that is no RouteHost, or whose showRoute() returns false, falls through and is
        // rebuilt.
        if (auto* host = dynamic_cast<RouteHost*>(m_screen.data());
            host && host->showRoute(route)) {
            m_current = route;
            emit routeChanged(m_current.toString());
            return;
        }
    }

    // Set before the factory runs, so a screen that asks for currentRoute() while being built sees
    // its own route.
    m_current = route;
    m_currentPattern = pattern;
    QWidget* previous = m_screen;
    QWidget* screen = chosen.factory ? chosen.factory(route) : nullptr;
    // A missing factory or a null result still yields an empty page, so the previous screen does
    // not stay up under the new route.
    if (!screen)
        screen = new QWidget;
    m_screen = screen;
    if (m_viewport) {
        m_viewport->addWidget(screen);
        m_viewport->setCurrentWidget(screen);
    }
    // The old page goes only after the new one is current, so the stack does not switch to some
    // other page in between.
    if (previous && previous != screen) {
        if (m_viewport)
            m_viewport->removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
    emit routeChanged(m_current.toString());
}

}  // namespace brenmoor
