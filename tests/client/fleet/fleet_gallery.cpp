// Renders the fleet screens against a running fleet service to PNG files, to look at them as a
// user would: fleet_gallery <service base URL> <email> <password> <output folder>.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include "app/composition_root.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/dashboard/dashboard_frame.h"
#include "frame/frame_services.h"
#include "frame_fixture.h"
#include "live_gallery.h"
#include "screens/fleet/settings_screen.h"
#include "screens/fleet/truck_config_screen.h"
#include "screens/fleet/trucks_screen.h"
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

// Returns 2 when arguments are missing, 1 when the sign-in fails and 0 at the end of the run.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) {
        qWarning("usage: fleet_gallery <base URL> <email> <password> <folder>");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[4]);
    QDir().mkpath(out);
    FrameFixture::description();
    // Declared after the application object, so the window it holds is destroyed first, as Qt
    // requires of widgets.
    FrameFixture f;
    f.hydrateSignedOut();
    LiveGallery gallery(QString::fromLocal8Bit(argv[1]), f);
    if (!gallery.signIn(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
        return 1;
    // A comma-separated list such as "/dashboard/trucks,/dashboard/settings" narrows the run. An
    // unset variable splits into an empty list, which selects the default routes.
    const QStringList shots = QString::fromLocal8Bit(qgetenv("FLEET_GALLERY_ROUTES"))
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList routes = shots.isEmpty()
                                   ? QStringList{"/dashboard/trucks", "/dashboard/truck-config",
                                                 "/dashboard/products", "/dashboard/settings"}
                                   : shots;
    auto& registry = f.services().screens();
    registerBusinessScreens(registry);
    // The panel shots further down visit these three routes whatever the variable says, so they
    // are added even to a narrowed list.
    gallery.serveLive(routes + QStringList{"/dashboard/trucks", "/dashboard/truck-config",
                                           "/dashboard/settings"});
    // FLEET_GALLERY_SIZE: the window as "width x height" (1600x1000 unless told).
    const QStringList size = QString::fromLocal8Bit(qgetenv("FLEET_GALLERY_SIZE"))
                                 .split(QLatin1Char('x'), Qt::SkipEmptyParts);
    // Exactly two parts are needed: "1280x800" gives 1280 by 800, while "1280" alone falls back to
    // 1600 by 1000.
    f.window().resize(size.size() == 2 ? size.at(0).toInt() : 1600,
                      size.size() == 2 ? size.at(1).toInt() : 1000);
    f.window().show();
    for (const QString& route : routes) {
        f.router().navigate(route);
        LiveGallery::settle(1500);
        // The last part of the route names the picture: /dashboard/truck-config becomes
        // truck-config.png. Two routes with the same last part would write to the same file.
        QString name = route.section(QLatin1Char('/'), -1);
        f.window().grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // The panels, as a user opens them.
    const auto shoot = [&](const QString& name) {
        // Settling comes before the grab so that the panel just opened is in the picture.
        LiveGallery::settle(900);
        f.window().grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    f.router().navigate(QStringLiteral("/dashboard/trucks"));
    LiveGallery::settle(1500);
    // findChild returns null when the window holds no such screen; the panel shots are then
    // skipped and the run goes on.
    if (auto* trucks = f.window().findChild<screens::TrucksScreen*>()) {
        trucks->openCreate();
        shoot(QStringLiteral("truck-add"));
        // The add form is closed and given time to go before the assign panel opens, which keeps
        // the two out of one picture.
        trucks->formPanel()->close();
        LiveGallery::settle(400);
        // Uses the first truck in the table, so the rows must have arrived during the settle after
        // navigating.
        trucks->openAssign(trucks->model()->record(0));
        trucks->driverPicker()->openList();
        shoot(QStringLiteral("truck-assign"));
        trucks->driverPicker()->closeList();
    }
    f.router().navigate(QStringLiteral("/dashboard/truck-config"));
    LiveGallery::settle(1500);
    if (auto* config = f.window().findChild<screens::TruckConfigScreen*>()) {
        config->showTab(screens::TruckConfigScreen::Tab::Brands);
        shoot(QStringLiteral("truck-brands"));
        // An empty record stands for a new brand, as it does for a new override further down.
        config->openBrand({});
        shoot(QStringLiteral("brand-add"));
    }
    f.router().navigate(QStringLiteral("/dashboard/settings"));
    LiveGallery::settle(1500);
    if (auto* settings = f.window().findChild<screens::SettingsScreen*>()) {
        settings->openOverride({});
        shoot(QStringLiteral("override-add"));
    }
    return 0;
}
