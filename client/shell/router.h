#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QString>

#include <functional>
#include <map>

#include "shell/route.h"

namespace brenmoor {

// Builds the screen of a route. The screen is shown in the router's viewport, which becomes its
// parent; the factory captures whatever the screen needs (service objects, session, router).
using ScreenFactory = std::function<QWidget*(const Route& route)>;

// Maps route paths to screens and keeps exactly one screen on show in its viewport.
//
// Registration: registerRoute("/login", f) matches that path only; registerRoute("/dashboard/*",
// f) matches "/dashboard" and every path below it. An exact route wins over a prefix route, a
// longer prefix over a shorter one; registering a path again replaces the earlier factory, so a
// subsystem registered later can take over a route. Unknown paths get the not-found screen.
//
// Navigation requested while a screen is being built or replaced (a screen that redirects as
// soon as it exists) is queued and carried out right after, in order. Replaced screens are
// deleted later, so a screen may navigate from inside its own slots.
class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(QStackedWidget* viewport, QObject* parent = nullptr);
    ~Router() override;

    void registerRoute(const QString& pattern, ScreenFactory factory);
    void setNotFoundFactory(ScreenFactory factory);
    bool hasRoute(const QString& path) const;

    Route currentRoute() const { return m_current; }
    QString currentLocation() const { return m_current.toString(); }
    QWidget* currentScreen() const;
    QStackedWidget* viewport() const { return m_viewport; }

    // Called at the start of every new document, after every screen is gone: whatever lives
    // beside the screens for the whole document (the query cache, say) clears itself here.
    // Connecting to documentReset() does the same for QObjects.
    void addResetHook(std::function<void()> hook);

public slots:
    // Moves to `location` and records it in the history.
    void navigate(const QString& location);
    // Moves to `location` in place of the current history entry.
    void replace(const QString& location);
    // Moves to the previous history entry, if there is one.
    void back();
    // Loads `location` as a new document: every screen and all in-memory state of the
    // interface is discarded (history, reset hooks, documentReset()), then `location` is shown.
    void loadAsNewDocument(const QString& location);

signals:
    void routeChanged(const QString& location);
    void documentReset();

private:
    enum class Mode { Push, Replace, Back, NewDocument };
    struct Request {
        Mode mode;
        QString location;
    };
    struct Registration {
        QString pattern;
        ScreenFactory factory;
    };

    void request(Mode mode, const QString& location);
    void carryOut(const Request& request);
    const Registration* match(const QString& path) const;
    void show(const Route& route);
    void discardScreens();

    QPointer<QStackedWidget> m_viewport;
    std::map<QString, Registration> m_exact;
    std::map<QString, Registration> m_prefixes;  // key: the prefix without "/*"
    Registration m_notFound;
    QList<std::function<void()>> m_resetHooks;

    Route m_current;
    QString m_currentPattern;  // registration that built the current screen
    QPointer<QWidget> m_screen;
    QList<QString> m_history;

    bool m_busy = false;
    QList<Request> m_pending;
};

}  // namespace brenmoor
