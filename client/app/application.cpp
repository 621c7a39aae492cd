/*
 * Builds the objects behind one window in order of need and ties them together: storage feeds the
 * session, the session feeds the service client, and window and router come before the context
 * that gathers them all. Routes are registered at the end of construction, and nothing is
 * navigated to until `start` is called. From then on the router's signals clear notifications and
 * drive the bench hooks, while an unauthorized answer from the client sends the router to the
 * sign-in page. Teardown begins with the window, since its screens use the rest.
 */
#include "app/application.h"

#include "app/composition_root.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QStackedWidget>
#include <QTimer>

#include <cstdio>

#include "app/bench_tour.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/service_client.h"
#include "service/session.h"
#include "shell/icon_library.h"
#include "shell/local_storage.h"
#include "shell/main_window.h"
#include "shell/not_found_view.h"
#include "shell/notification_overlay.h"
#include "shell/router.h"
#include "shell/style_icons.h"

namespace brenmoor {

namespace {

// With BRENMOOR_BENCH_EXIT_ON_FIRST_PAINT set, the program reports the moment the sign-in card is
// first drawn and its resident memory, then quits (bench/startup measures cold starts with it).
class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

    // Only watches: the event goes on to the base class, so the card still paints. The flag lets
    // just the first paint schedule a report, even if more paints arrive before the program quits.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Let the paint finish before reporting.
            QTimer::singleShot(0, qApp, [] {
                // Stays 0 where the status file cannot be opened, as on systems without /proc.
                long rssKb = 0;
                QFile status(QStringLiteral("/proc/self/status"));
                if (status.open(QIODevice::ReadOnly)) {
                    for (const QByteArray& line : status.readAll().split('\n')) {
                        // "VmRSS:" is six characters long, so a line such as "VmRSS:   51200 kB"
                        // is cut to "51200 kB" and gives 51200.
                        if (line.startsWith("VmRSS:"))
                            rssKb = line.mid(6).trimmed().split(' ').value(0).toLong();
                    }
                }
                std::printf("first-paint rss_kb=%ld\n", rssKb);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

}  // namespace

void Application::applyToApplication(const AppDescription& description) {
    // Must come before the font below is made, so that its family can be found among the
    // registered ones.
    description.registerFonts();

    QIcon icon;
    for (const QImage& image : description.iconImages)
        icon.addPixmap(QPixmap::fromImage(image));
    QApplication::setWindowIcon(icon);

    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(description.theme.pixels(QStringLiteral("font-body")));
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    qApp->setStyleSheet(applicationStyleSheet(description));
}

// The description is kept by reference, so it must outlive this object. The order of the
// statements matters, as each object takes references to those made before it.
Application::Application(const AppDescription& description, const Options& options, QObject* parent)
    : QObject(parent),
      m_description(description),
      m_clock(options.today.isValid() ? frame::OfficeClock::startingOn(options.today)
                                      : frame::OfficeClock()) {
    m_icons = std::make_unique<IconLibrary>(m_description.resources);
    m_storage = std::make_unique<LocalStorage>(
        options.storageFile.isEmpty() ? LocalStorage::defaultFilePath() : options.storageFile);
    m_session = std::make_unique<Session>(*m_storage);
    // Before any screen decides where to go.
    m_session->hydrate();

    m_client = std::make_unique<ServiceClient>(
        options.serviceUrl.isEmpty() ? ServiceClient::defaultBaseUrl() : options.serviceUrl,
        *m_session);
    m_auth = std::make_unique<AuthService>(*m_client);

    m_window = std::make_unique<MainWindow>(m_description.theme, *m_icons);
    m_router = new Router(m_window->viewport(), this);

    // Made once everything it refers to exists; the context owns none of these objects.
    m_context.reset(new AppContext{*m_window, *m_router, *m_storage, *m_session, *m_client, *m_auth,
                                   *m_window->notifications(), m_description.resources,
                                   m_description.theme, *m_icons});

    NotificationOverlay* notifications = m_window->notifications();
    connect(m_router, &Router::documentReset, notifications, &NotificationOverlay::clear);
    // Queued: the failed call's own handlers run first, on the screen that made the call.
    connect(
        m_client.get(), &ServiceClient::unauthorized, m_router,
        [this] { m_router->loadAsNewDocument(QStringLiteral("/login")); }, Qt::QueuedConnection);

    registerRoutes();
    // Being set is enough here, even to an empty value.
    if (QProcessEnvironment::systemEnvironment().contains(
            QStringLiteral("BRENMOOR_BENCH_EXIT_ON_FIRST_PAINT")))
        watchFirstPaintForBench();
    // The result can be ignored: it is null without a tour, and otherwise this object is the
    // tour's parent and deletes it.
    BenchTour::fromEnvironment(*m_router, this);
}

Application::~Application() {
    // Screens refer to the objects below; they go first.
    m_window.reset();
}

void Application::registerRoutes() {
    Router* router = m_router;
    router->setNotFoundFactory([router](const Route&) { return new NotFoundView(*router); });
    composeRoutes(*m_context, m_clock);
}

void Application::start(const QString& location) {
    m_window->show();
    m_router->navigate(location);
}

// Looks for the card after every route change, because the screen holding it does not exist yet
// when this is called. Routes without a "loginCard" frame are passed over, so nothing is reported
// until one with it is shown.
void Application::watchFirstPaintForBench() {
    auto* probe = new FirstPaintProbe(this);
    connect(m_router, &Router::routeChanged, this, [this, probe] {
        if (QWidget* screen = m_router->currentScreen()) {
            if (auto* card = screen->findChild<QFrame*>(QStringLiteral("loginCard")))
                card->installEventFilter(probe);
        }
    });
}

}  // namespace brenmoor
