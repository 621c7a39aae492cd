/*
 * Runs the fleet screens against a fake service and checks what they show and what they send. Each
 * test builds its own harness with answer() as the handler, constructs real screens on the
 * harness's context and client, and polls with the QTRY macros until the replies have arrived.
 * Assertions then read the screen's models, cards and pickers, or the requests that the fake
 * recorded. The expected numbers come from the JSON in answer(), so a change to that data has to
 * be carried into the tests.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "fake_service.h"
#include "frame/cache/list_params.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/summary_card.h"
#include "frame/frame_services.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/fleet/products_screen.h"
#include "screens/fleet/settings_screen.h"
#include "screens/fleet/truck_config_screen.h"
#include "screens/fleet/trucks_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Answers the fleet reads with a small register: trucks 1 (driver 10) and 2 (no driver).
FakeService::Reply answer(const FakeService::Request& r) {
    // Matching ignores the query string, so page and filter parameters don't change the reply: a
    // filtered truck request still gets the same two rows.
    const QByteArray path = r.target.split('?').first();
    // A path with no branch below, such as /settings, still succeeds, with an empty array as its
    // data.
    QByteArray data = "[]";
    if (path.endsWith("/trucks")) {
        // The counts describe a larger register than the two rows sent. That difference lets
        // truckFiguresComeFromTheCounts tell the service's counts from a count of the rows on the
        // page.
        data = R"({"data":[
          {"id":1,"plate_number":"KJA-1","brand_id":4,"current_driver_id":10,
           "driver":{"id":10,"name":"Musa Bello"},"status":"active","year":2020,
           "current_odometer":1200,"truck_brand":{"id":4,"name":"Hino"},"truck_model":{"id":1,"name":"KT"}},
          {"id":2,"plate_number":"KJA-2","brand_id":4,"current_driver_id":null,"driver":null,
           "status":"maintenance","year":2021,"current_odometer":0,
           "truck_brand":{"id":4,"name":"Hino"},"truck_model":{"id":1,"name":"KT"}}],
          "current_page":1,"last_page":3,"total":41,
          "status_counts":{"total":41,"active":30,"maintenance":7,"out_of_service":4}})";
    } else if (path.endsWith("/staff")) {
        // The drivers with no truck: Musa drives truck 1.
        data = R"({"data":[{"id":11,"name":"Tunde Ade"}],
                   "current_page":1,"last_page":1,"total":1})";
    } else if (path.endsWith("/products")) {
        data = R"({"data":[{"id":3,"name":"Star Lager","quantity_per_crate":12,"product_price":5000,
                   "crate_price":500,"bottle_price":50,"is_active":true}],
                   "current_page":1,"last_page":1,"total":1})";
    } else if (path.endsWith("/truck-models")) {
        data =
            R"([{"id":1,"name":"KT","slug":"kt","default_fuel_source":"yard","is_active":true}])";
    } else if (path.endsWith("/truck-brands")) {
        data =
            R"([{"id":4,"name":"Hino","model_id":1,"truck_model":{"id":1,"name":"KT"},"is_active":true}])";
    }
    // The wrapper adds one more level of "data". Rows of the paged lists therefore sit at
    // data.data beside their page numbers, while models and brands are arrays directly under data.
    return {200, "{\"success\":true,\"data\":" + data + "}"};
}

// The delete actions the list offers on its rows (drawn by the table, not widgets).
int deleteActions(frame::DataTable* table) {
    // The table must be backed by a RecordTableModel, because the cast gives null for another
    // class and the loop uses the result at once.
    auto* model = qobject_cast<frame::RecordTableModel*>(table->model());
    int n = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The comparison adds 1 or 0 for each action, so two truck rows that each offer a delete
        // give 2. A table that has not loaded yet gives 0, which is why callers wait for the rows
        // first.
        for (const frame::RowAction& a : table->rowDelegate()->actionsOf(model->record(row)))
            n += a.id == QLatin1String("delete");
    }
    return n;
}

int deleteActions(frame::ListScreen* list) {
    return deleteActions(list->table());
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot with the same base name, which then runs once per row and reads its values with QFETCH.
class TestFleetScreens : public QObject {
    Q_OBJECT

private slots:
    void settingsAccess_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("adminType");
        QTest::addColumn<bool>("denied");
        QTest::newRow("superadmin") << "superadmin"
                                    << "" << false;
        QTest::newRow("accounting") << "admin"
                                    << "admin_accounting" << false;
        QTest::newRow("hr") << "admin"
                            << "admin_hr" << true;
        QTest::newRow("logistic") << "admin"
                                  << "admin_logistic" << true;
    }

    void settingsAccess() {
        QFETCH(QString, role);
        QFETCH(QString, adminType);
        QFETCH(bool, denied);
        ScreenHarness h(answer, role, adminType);
        SettingsScreen screen(h.context(), FleetService(h.client()));
        QCOMPARE(screen.isDenied(), denied);
        // A screen may hold several empty states for other purposes, so the search goes through
        // all of them by title instead of testing whether one exists.
        bool sawDenied = false;
        for (auto* e : screen.findChildren<frame::EmptyState*>())
            sawDenied = sawDenied || e->title() == QStringLiteral("Access Denied");
        QCOMPARE(sawDenied, denied);
        if (denied) {
            // A denied screen builds no query at all, so nothing can be sent later either.
            QCOMPARE(screen.findChildren<frame::Query*>().size(), 0);
            QCOMPARE(h.fake.requests().size(), 0);
        } else {
            // The request leaves asynchronously, hence the polling. At least one is enough here,
            // as the test is about access and not about how often the screen asks.
            QTRY_VERIFY(h.requestsTo("/settings").size() >= 1);
        }
    }

    void deleteOnlyForSuperadmins_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("adminType");
        QTest::addColumn<bool>("offered");
        QTest::newRow("superadmin") << "superadmin"
                                    << "" << true;
        QTest::newRow("accounting") << "admin"
                                    << "admin_accounting" << false;
        QTest::newRow("hr") << "admin"
                            << "admin_hr" << false;
    }

    void deleteOnlyForSuperadmins() {
        QFETCH(QString, role);
        QFETCH(QString, adminType);
        QFETCH(bool, offered);
        ScreenHarness h(answer, role, adminType);
        TrucksScreen trucks(h.context(), FleetService(h.client()));
        ProductsScreen products(h.context(), FleetService(h.client()));
        TruckConfigScreen config(h.context(), FleetService(h.client()));
        // All four tables must be filled before the actions are counted. An empty table also
        // yields 0 delete actions, so without these waits the rows that expect none would pass
        // before there was anything to check.
        QTRY_COMPARE(trucks.model()->rowCount(), 2);
        QTRY_COMPARE(products.model()->rowCount(), 1);
        QTRY_COMPARE(config.modelsTable()->rowCount(), 1);
        QTRY_COMPARE(config.brandsTable()->rowCount(), 1);
        // The expected counts equal the rows in answer(): two trucks, one product, one model and
        // one brand, with one delete action per row for a superadmin.
        QCOMPARE(deleteActions(trucks.list()), offered ? 2 : 0);
        QCOMPARE(deleteActions(products.list()), offered ? 1 : 0);
        QCOMPARE(deleteActions(config.tableOf(TruckConfigScreen::Tab::Models)), offered ? 1 : 0);
        QCOMPARE(deleteActions(config.tableOf(TruckConfigScreen::Tab::Brands)), offered ? 1 : 0);
    }

    void pickerOffersFreeDriversAndTheTrucksOwn() {
        ScreenHarness h(answer, "superadmin");
        TrucksScreen screen(h.context(), FleetService(h.client()));
        QTRY_COMPARE(screen.model()->rowCount(), 2);

        // Truck 1's own driver is offered, first and preselected, beside the free ones.
        screen.openAssign(screen.model()->record(0));
        // The staff reply holds one free driver, and the second option comes from the truck's own
        // record. Polling gives that reply time to arrive.
        QTRY_COMPARE(screen.driverPicker()->options().size(), 2);
        QCOMPARE(screen.driverPicker()->options().first().label, QStringLiteral("Musa Bello"));
        QCOMPARE(screen.driverPicker()->value().toLongLong(), 10);

        // Truck 2 may not take Musa, who drives truck 1: only the free drivers.
        screen.openAssign(screen.model()->record(1));
        // No polling is needed this time: the free drivers were loaded for the first opening, and
        // the count at the end of the test confirms that they are not requested again.
        QCOMPARE(screen.driverPicker()->options().size(), 1);
        QCOMPARE(screen.driverPicker()->options().first().label, QStringLiteral("Tunde Ade"));
        // Truck 2 has a null driver in the reply, so nothing may be preselected even though one
        // option is offered.
        QVERIFY(screen.driverPicker()->value().isNull());

        // The service filters: one request for unassigned drivers, none for the whole register.
        int staffAsks = 0;
        for (const auto& r : h.fake.requests()) {
            if (r.target.startsWith("/api/v1/staff?")) {
                ++staffAsks;
                // The match is on literal text, so the two parameters have to be adjacent and in
                // this order in the request.
                QVERIFY2(r.target.contains("role=driver&assigned=0"), r.target.constData());
            }
            // This applies to requests of all kinds, not just those for staff.
            QVERIFY2(!r.target.contains("per_page=500"), r.target.constData());
        }
        QCOMPARE(staffAsks, 1);
    }

    // The figures count the whole register from the service's counts, not the page's rows.
    void truckFiguresComeFromTheCounts() {
        ScreenHarness h(answer, "superadmin");
        TrucksScreen screen(h.context(), FleetService(h.client()));
        QTRY_COMPARE(screen.model()->rowCount(), 2);
        // Counting the rows on the page would give 2, 1 and 1 here, so 41, 30 and 7 can only have
        // come from status_counts.
        const auto& cards = screen.list()->cards();
        QCOMPARE(cards.at(0)->valueText(), QStringLiteral("41"));
        QCOMPARE(cards.at(1)->valueText(), QStringLiteral("30"));
        QCOMPARE(cards.at(2)->valueText(), QStringLiteral("7"));
    }

    void refreshSendsOneRequestPerQuery_data() {
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("trucks") << "trucks" << QByteArray("/trucks");
        QTest::newRow("products") << "products" << QByteArray("/products");
    }

    void refreshSendsOneRequestPerQuery() {
        QFETCH(QString, screenName);
        QFETCH(QByteArray, path);
        ScreenHarness h(answer, "superadmin");
        // Declared after the harness so that it is destroyed first, while the client and context
        // the screen was built on still exist.
        std::unique_ptr<QWidget> screen;
        frame::ListScreen* list = nullptr;
        if (screenName == QLatin1String("trucks")) {
            auto* trucks = new TrucksScreen(h.context(), FleetService(h.client()));
            list = trucks->list();
            screen.reset(trucks);
        } else {
            auto* products = new ProductsScreen(h.context(), FleetService(h.client()));
            list = products->list();
            screen.reset(products);
        }
        QTRY_COMPARE(h.requestsTo(path).size(), 1);
        // A recorded request does not mean that its reply has been handled. Waiting for the query
        // to finish keeps the click below from landing in the middle of the first fetch.
        QTRY_VERIFY(!list->controller()->query()->isFetching());
        // Created after the first load has settled, so it counts just the fetches that follow the
        // click. It listens to the whole cache, so a refetch by another query would raise the
        // count too.
        QSignalSpy started(&h.f.services().cache(), &frame::QueryCache::fetchStarted);
        list->refreshButton()->click();
        QTRY_COMPARE(h.requestsTo(path).size(), 2);
        QTRY_VERIFY(!list->controller()->query()->isFetching());
        QCOMPARE(started.size(), 1);
        // The poll above stops as soon as the second request appears. Counting again after the
        // fetch has ended catches a third one sent in the meantime.
        QCOMPARE(h.requestsTo(path).size(), 2);
    }

    void modelFilterSendsTheName() {
        ScreenHarness h(answer, "superadmin");
        TrucksScreen screen(h.context(), FleetService(h.client()));
        QTRY_VERIFY(h.requestsTo("/truck-models").size() >= 1);
        // Moving off page 1 first makes the reset visible: setting a filter must bring the list
        // back to page 1, since the filtered result may have fewer pages.
        screen.params()->setPage(3);
        screen.params()->setFilter("model", "F&V");
        // The lambda is called on the spot, and QTRY_VERIFY evaluates the whole expression again
        // on each poll. The ampersand has to arrive as %26, because a bare one would end the value
        // at "F" and start a new parameter named "V".
        QTRY_VERIFY([&] {
            for (const auto& r : h.fake.requests())
                if (r.target.startsWith("/api/v1/trucks?") && r.target.contains("model=F%26V"))
                    return true;
            return false;
        }());
        QCOMPARE(screen.params()->page(), 1);
        screen.params()->setPage(3);
        // Clearing must both reset the page and remove the filter, so the page is moved to 3 again
        // beforehand.
        screen.clearFilters();
        QCOMPARE(screen.params()->page(), 1);
        QVERIFY(frame::ListParams::isAbsent(screen.params()->filter("model")));
    }
};

// Generates main() with an application object and runs the slots. The include after it is needed
// because a Q_OBJECT class defined in a .cpp file has its moc output compiled into that same file.
QTEST_MAIN(TestFleetScreens)
#include "tst_fleet_screens.moc"
