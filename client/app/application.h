#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

#include "frame/office_clock.h"
#include "shell/app_description.h"

namespace brenmoor {

class AuthService;
class IconLibrary;
class LocalStorage;
class MainWindow;
class Router;
class ServiceClient;
class Session;
struct AppContext;

// The whole program for one window: storage, session, service client, window, router and every
// registered route. The executable makes one; the end-to-end tests make several in turn over
// the same storage to play restarts.
class Application : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString storageFile;  // empty: LocalStorage::defaultFilePath()
        QUrl serviceUrl;      // empty: ServiceClient::defaultBaseUrl()
        // The office day the program starts on, its clock running on from there as the
        // service's --today does (tests and demonstrations); invalid: the machine's clock.
        QDate today;
    };

    // Needs the QApplication to exist and the description's fonts to be registered.
    Application(const AppDescription& description, const Options& options,
                QObject* parent = nullptr);
    ~Application() override;

    // Registers the description's fonts and icons and applies the theme to the application.
    static void applyToApplication(const AppDescription& description);

    // Shows the window on the given route ("/" normally).
    void start(const QString& location = QStringLiteral("/"));

    AppContext& context() const { return *m_context; }
    MainWindow& window() const { return *m_window; }
    Router& router() const { return *m_router; }
    Session& session() const { return *m_session; }
    LocalStorage& storage() const { return *m_storage; }
    const frame::OfficeClock& clock() const { return m_clock; }

private:
    void registerRoutes();
    void watchFirstPaintForBench();

    const AppDescription& m_description;
    frame::OfficeClock m_clock;
    std::unique_ptr<IconLibrary> m_icons;
    std::unique_ptr<LocalStorage> m_storage;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ServiceClient> m_client;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<MainWindow> m_window;
    Router* m_router = nullptr;
    std::unique_ptr<AppContext> m_context;
};

}  // namespace brenmoor
