#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "frame/cache/clock.h"
#include "shell/notifier.h"

namespace brenmoor {
class AuthService;
class IconLibrary;
class LocalStorage;
class MainWindow;
class Router;
class ServiceClient;
class Session;
struct AppContext;
struct AppDescription;
}  // namespace brenmoor

namespace brenmoor::frame {
class FrameServices;
class Look;
}  // namespace brenmoor::frame

namespace brenmoor::test {

// Remembers every notification instead of showing it.
class RecordingNotifier : public Notifier {
public:
    struct Note {
        bool success;
        QString text;
    };
    void success(const QString& text) override { notes.append({true, text}); }
    void error(const QString& text) override { notes.append({false, text}); }
    QList<Note> notes;
};

// The program's window-wide objects for one test, without its start-up: storage in a
// temporary folder, a session that is not read back yet, a service client pointed at a closed
// port, the main window with its router, and the frame's services on a hand-stepped clock.
class FrameFixture {
public:
    FrameFixture();
    ~FrameFixture();

    // The description (theme, icons, fonts) is built once per process and applied to qApp.
    static const AppDescription& description();

    // Session states.
    void hydrateSignedOut();
    void signIn(const QString& role, const QString& adminType = {},
                const QString& name = QStringLiteral("Ada Okafor"));

    AppContext& app() { return *context_; }
    Router& router();
    Session& session();
    MainWindow& window();
    frame::FrameServices& services() { return *services_; }
    const frame::Look& look();
    frame::ManualClock clock;
    RecordingNotifier notifier;
    QTemporaryDir dir;

private:
    std::unique_ptr<IconLibrary> icons_;
    std::unique_ptr<LocalStorage> storage_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<ServiceClient> client_;
    std::unique_ptr<AuthService> auth_;
    std::unique_ptr<MainWindow> window_;
    Router* router_ = nullptr;
    std::unique_ptr<AppContext> context_;
    frame::FrameServices* services_ = nullptr;
};

}  // namespace brenmoor::test
