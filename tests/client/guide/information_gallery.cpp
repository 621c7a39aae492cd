// Renders the archive tabs, the download pages and the guides against a running fleet service
// to PNG files, and prints each guide to PDF, to look at them as a user would:
// information_gallery <service base URL> <email> <password> <output folder> [width x height].

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonObject>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "app/composition_root.h"
#include "frame/frame_services.h"
#include "frame_fixture.h"
#include "live_gallery.h"
#include "screens/archive/archive_screen.h"
#include "screens/guide/guide_page.h"
#include "screens/guide/information_routes.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/service_client.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "service/user.h"
#include "shell/main_window.h"
#include "shell/router.h"

using namespace brenmoor;
using brenmoor::test::FrameFixture;
using brenmoor::test::LiveGallery;

// Returns 2 for missing arguments, 1 when signing in fails and 0 after the tour. The pictures are
// meant for a person to look at, so nothing is compared.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) {
        qWarning("usage: information_gallery <base URL> <email> <password> <folder> [WxH]");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[4]);
    // The folder is created up front, because saving a picture does not create missing folders.
    QDir().mkpath(out);
    FrameFixture::description();
    FrameFixture f;
    // The fixture first settles as signed out, and then the gallery signs in with the given
    // account.
    f.hydrateSignedOut();
    LiveGallery gallery(QString::fromLocal8Bit(argv[1]), f);
    if (!gallery.signIn(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
        return 1;
    // The screens must be registered before the first navigate call, or their routes would have
    // nothing to show.
    auto& registry = f.services().screens();
    registerBusinessScreens(registry);
    screens::registerInformationRoutes(gallery.live(), f.services());
    gallery.serveLive({"/dashboard/archive", "/dashboard/download"});
    const QString size = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("1400x900");
    // The size becomes part of each picture's name, so runs at different sizes can share a folder.
    const QString suffix = QLatin1Char('-') + size;
    f.window().resize(size.section('x', 0, 0).toInt(), size.section('x', 1, 1).toInt());
    f.window().show();
    const auto shoot = [&](const QString& name) {
        f.window().grab().save(out + QLatin1Char('/') + name + suffix + QStringLiteral(".png"));
    };
    f.router().navigate(QStringLiteral("/dashboard/archive"));
    // The pages load from a running service, so the tour waits a fixed time before each picture.
    LiveGallery::settle(1500);
    if (auto* archive = f.window().findChild<screens::ArchiveScreen*>()) {
        for (int i = 0; i < archive->tabs()->count(); ++i) {
            // Changing the tab comes first, because kind() names the picture after the tab now
            // shown.
            archive->tabs()->setCurrentIndex(i);
            LiveGallery::settle(300);
            shoot(QStringLiteral("archive-") + archive->kind());
        }
    }
    f.router().navigate(QStringLiteral("/dashboard/download"));
    LiveGallery::settle(1200);
    shoot(QStringLiteral("download-framed"));
    // File names come from the route: "/guide/overview" loses its first slash and becomes
    // "guide-overview".
    for (const QString route :
         {"/download", "/guide/overview", "/guide/admin", "/guide/accounting"}) {
        f.router().navigate(route);
        LiveGallery::settle(1200);
        shoot(route.mid(1).replace(QLatin1Char('/'), QLatin1Char('-')));
        // The plain download route has no guide page, so scrolling and printing are skipped there.
        if (auto* guide = f.window().findChild<screens::GuidePage*>()) {
            // Index 3 is the fourth section, so a guide needs at least four.
            guide->goToSection(guide->spec().sections.at(3).id, false);
            LiveGallery::settle(300);
            shoot(route.mid(1).replace(QLatin1Char('/'), QLatin1Char('-')) +
                  QStringLiteral("-scrolled"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            // mid(7) cuts off "/guide/", which leaves "overview.pdf". The paper is A4 whatever the
            // window size, so the name carries no size.
            printer.setOutputFileName(out + QLatin1Char('/') + route.mid(7) +
                                      QStringLiteral(".pdf"));
            guide->printTo(printer);
        }
    }
    return 0;
}
