// Renders the audit log and the period lock against a running fleet service to PNG files, to
// look at them as a user would:
// audit_gallery <service base URL> <email> <password> <output folder> [width x height].
#include <QApplication>
#include <QDir>

#include "app/composition_root.h"
#include "frame/frame_services.h"
#include "frame_fixture.h"
#include "live_gallery.h"
#include "service/app_context.h"
#include "shell/main_window.h"
#include "shell/router.h"

using namespace brenmoor;
using brenmoor::test::FrameFixture;
using brenmoor::test::LiveGallery;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) {
        qWarning("usage: audit_gallery <base URL> <email> <password> <folder> [WxH]");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[4]);
    QDir().mkpath(out);
    FrameFixture::description();
    FrameFixture f;
    f.hydrateSignedOut();
    LiveGallery gallery(QString::fromLocal8Bit(argv[1]), f);
    if (!gallery.signIn(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
        return 1;
    registerBusinessScreens(f.services().screens());
    const QStringList routes{"/dashboard/audit", "/dashboard/accounting/period-lock"};
    gallery.serveLive(routes);
    const QString size = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("1400x900");
    f.window().resize(size.section('x', 0, 0).toInt(), size.section('x', 1, 1).toInt());
    f.window().show();
    for (const QString& route : routes) {
        f.router().navigate(route);
        LiveGallery::settle(1500);
        f.window().grab().save(out + QLatin1Char('/') + route.section('/', -1) + QLatin1Char('-') +
                               size + QStringLiteral(".png"));
    }
    return 0;
}
