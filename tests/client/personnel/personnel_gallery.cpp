// Renders the personnel screens and their dialogs against a running fleet service to PNG files
// for a look by eye; not a test.
//   BRENMOOR_SERVICE_URL=http://127.0.0.1:PORT/api/v1 GALLERY_EMAIL=... GALLERY_PASSWORD=...
//   personnel_gallery <output folder>
#include "frame_fixture.h"

#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/frame_services.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screens/personnel/biodata_dialog.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/departments_dialog.h"
#include "screens/personnel/field_staff_screen.h"
#include "screens/personnel/staff_form.h"
#include "screens/personnel/staff_screen.h"
#include "screens/personnel/status_history_dialog.h"
#include "screens/personnel/truck_history_dialog.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/service_client.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// Set once at the start of main, before the first save() reads it.
QString outDir;

// The wait keeps the event loop running for 1.2 seconds, so replies can arrive and layouts settle
// before the window is captured. A file of the same name is replaced.
void save(QWidget* window, const QString& name) {
    QTest::qWait(1200);
    window->grab().save(QDir(outDir).filePath(name));
}

// Runs the row action with this tooltip on the first row, as a click on it would.
bool runRowAction(QWidget* screen, const QString& tip) {
    // Takes the first list found below the screen. With no list, no rows or no such action it
    // returns false, and callers then skip the pictures that depend on it.
    auto* list = screen->findChild<frame::ListScreen*>();
    if (list == nullptr || list->model()->rowCount() == 0)
        return false;
    // Held by value, so the record stays intact even if the action makes the list reload.
    const QJsonObject record = list->model()->record(0);
    // Searches the actions offered for this record, so one withheld by role or status cannot be
    // run. The signal goes out from the delegate, which sends it through the screen's own
    // handling.
    for (const frame::RowAction& a : list->table()->rowDelegate()->actionsOf(record)) {
        if (a.toolTip == tip) {
            emit list->table()->rowDelegate()->actionTriggered(0, a.id, record);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(outDir);
    test::FrameFixture fixture;
    // This client talks to the real service but shares the fixture's session, so the token stored
    // after sign-in is in the session the client was given.
    ServiceClient client(ServiceClient::defaultBaseUrl(), fixture.session());
    AuthService auth(client);
    bool signedIn = false;
    auth.login(qEnvironmentVariable("GALLERY_EMAIL"), qEnvironmentVariable("GALLERY_PASSWORD"))
        ->then(&app, [&](const QJsonValue& data) {
            // signedIn is set after the reply has been parsed and the session filled, so a reply
            // that cannot be read counts as a failed sign-in.
            const auto result = LoginResult::fromData(data);
            if (result) {
                fixture.session().setSession(result->token, result->user);
                fixture.session().markHydrated();
                signedIn = true;
            }
        });
    (void)QTest::qWaitFor([&]() { return signedIn; }, 10000);
    // The wait above ends on success or after 10 seconds, and the flag tells which. qFatal ends
    // the process, so no screen is built without a session.
    if (!signedIn)
        qFatal("sign-in failed");
    const AppContext& a = fixture.app();
    // Everything is borrowed from the fixture except the client, which is swapped for the one
    // above. The values are positional and must follow the member order of AppContext.
    AppContext context{a.window, a.router,   a.storage,   a.session, client,
                       a.auth,   a.notifier, a.resources, a.theme,   a.icons};
    MainWindow& window = fixture.window();
    window.resize(1600, 1000);
    window.show();
    frame::FrameServices& services = fixture.services();

    // Builds a screen for a route and brings it to the front of the window. The return type
    // follows make, so callers get the concrete screen class and can use its own methods.
    auto show = [&](const QString& path, auto make) {
        Route route;
        route.path = path;
        // Built for the route to obtain its access rights; the other parts are assembled again
        // below so that the screen gets the context with the real client.
        const frame::ScreenContext base = services.screenContext(route);
        frame::ScreenContext c{context,
                               services.cache(),
                               services.look(),
                               services.downloads(),
                               services.drafts(),
                               services.officeClock(),
                               base.access,
                               route,
                               &window};
        // Ownership passes along the chain: the layout places the screen in the page, the scroll
        // area takes the page and the viewport takes the scroll area. Earlier pages stay in the
        // stack, so a search from the window also covers their children.
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("frameContent"));
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        page->setProperty("role", QStringLiteral("page"));
        // Lets a plain QWidget paint the background given by a style sheet, which may select it by
        // the role property.
        page->setAttribute(Qt::WA_StyledBackground, true);
        auto* screen = make(c);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(24, 24, 24, 24);
        l->addWidget(screen);
        scroll->setWidget(page);
        window.viewport()->addWidget(scroll);
        window.viewport()->setCurrentWidget(scroll);
        return screen;
    };

    auto* staff =
        show(QStringLiteral("/dashboard/staff"), [&client](const frame::ScreenContext& c) {
            return new StaffScreen(c, StaffService(client), DepartmentService(client));
        });
    save(&window, QStringLiteral("staff-list.png"));
    staff->openAdd();
    save(&window, QStringLiteral("staff-add.png"));
    staff->panel()->close();
    if (runRowAction(staff, QStringLiteral("Edit"))) {
        // Changing the model alone does not touch the widgets; load() copies the values into the
        // form so the picture shows the changed status.
        staff->formModel().values.status = QStringLiteral("on_leave");
        staff->form()->load();
        save(&window, QStringLiteral("staff-edit-status-change.png"));
        staff->submit();  // empty salary etc. would show the messages; a valid record saves
        // Gives the service time to answer before the panel closes. A valid record is really
        // written, so the run can leave the first staff member on leave.
        QTest::qWait(800);
        staff->panel()->close();
    }
    staff->openAdd();
    // Submitting the untouched add form brings up the messages for its required fields.
    staff->submit();
    save(&window, QStringLiteral("staff-add-errors.png"));
    staff->panel()->close();
    if (runRowAction(staff, QStringLiteral("Status History"))) {
        save(&window, QStringLiteral("staff-status-history.png"));
        // The key goes to the focused widget, or to the window when nothing has focus, since
        // keyClick needs a target. The loop below closes a dialog that is still open.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Escape);
    }
    for (auto* d : staff->window()->findChildren<StatusHistoryDialog*>())
        d->close();
    // The button is found by its caption, so a changed caption leaves the dialog closed and the
    // picture shows the plain list.
    for (QPushButton* b : staff->findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String("Departments"))
            b->click();
    }
    save(&window, QStringLiteral("staff-departments.png"));
    for (auto* d : window.findChildren<DepartmentsDialog*>())
        d->close();
    for (QPushButton* b : staff->findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String("Bio Data"))
            b->click();
    }
    save(&window, QStringLiteral("staff-biodata-overview.png"));
    // An overlay object can exist while hidden, so just the open ones are closed.
    for (auto* o : window.findChildren<BiodataOverlay*>()) {
        if (o->isOpen())
            o->close();
    }
    if (runRowAction(staff, QStringLiteral("Edit Bio Data"))) {
        save(&window, QStringLiteral("staff-biodata-form.png"));
    }
    for (auto* d : window.findChildren<BiodataDialog*>())
        d->close();

    // The name serves twice: "drivers" gives the route /dashboard/drivers and the file
    // drivers-list.png.
    const std::pair<const char*, const FieldStaffKind*> kinds[] = {
        {"drivers", &FieldStaffKind::drivers()},
        {"tmates", &FieldStaffKind::tmates()},
        {"artisans", &FieldStaffKind::artisans()}};
    for (const auto& [name, kind] : kinds) {
        const QString n = QString::fromLatin1(name);
        // show() calls the lambda before it returns, so holding the client by reference is enough.
        auto* screen =
            show(QStringLiteral("/dashboard/") + n, [kind, &client](const frame::ScreenContext& c) {
                return new FieldStaffScreen(c, *kind, StaffService(client),
                                            DepartmentService(client));
            });
        save(&window, n + QStringLiteral("-list.png"));
        if (runRowAction(screen, QStringLiteral("Edit"))) {
            save(&window, n + QStringLiteral("-edit.png"));
            screen->panel()->close();
        }
        // A kind whose first row does not offer this action simply yields no picture for it.
        if (runRowAction(screen, QStringLiteral("Truck History"))) {
            save(&window, n + QStringLiteral("-truck-history.png"));
            for (auto* d : window.findChildren<TruckHistoryDialog*>())
                d->close();
        }
        if (runRowAction(screen, QStringLiteral("Edit Bio Data"))) {
            save(&window, n + QStringLiteral("-biodata.png"));
            screen->biodata()->close();
        }
    }
    // There is no app.exec(): events are handled during the waits, and the program ends after the
    // last picture.
    return 0;
}
