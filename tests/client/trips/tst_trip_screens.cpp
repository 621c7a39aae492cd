/*
 * Drives the trips, tracking and home screens against canned service replies and checks both what
 * is shown and what was sent. The function answer stands in for the service: it picks a reply by
 * method and path and keeps no state, so a PUT does not alter the list a later GET returns. Each
 * test builds its own ScreenHarness, fixes the office clock, then creates the screen, so request
 * counts start afresh and the week is known. Replies arrive through the event loop, which is why
 * results are awaited with the QTRY macros and then compared with the harness's record of
 * requests. The private Qt header above the others is there for wheel(), which marks its events as
 * spontaneous.
 */
#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>
#include <QWheelEvent>

#include "fake_service.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "frame/controls/week_picker.h"
#include "frame/frame_services.h"
#include "frame/list/row_delegate.h"
#include "frame/list/select_cell_delegate.h"
#include "frame/list/text_cell_delegate.h"
#include "frame/office_clock.h"
#include "screen_harness.h"
#include "screens/home/home_screen.h"
#include "screens/trips/date_time_input.h"
#include "screens/trips/tracking_screen.h"
#include "screens/trips/trip_form_panel.h"
#include "screens/trips/trips_screen.h"
#include "screens/trips/week_list_page.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Monday of this week is 2025-03-03 and Sunday 2025-03-09, the two dates the list and
// recalculation tests expect. Moving this day to another week means changing those dates and the
// trip dates in answer as well.
const QDate kToday(2025, 3, 5);  // a Wednesday of ISO week 10 of 2025

// Both arguments are pasted in as raw JSON text, so they must already be valid JSON; a plain
// string would need its own quotes. Without a second argument, meta is an empty object.
QByteArray envelope(const QByteArray& data, const QByteArray& meta = "{}") {
    return "{\"success\":true,\"data\":" + data + ",\"meta\":" + meta + "}";
}

// Tests depend on exact values in these replies: two trips, the first pending with a loss, the
// second confirmed with no truck, driver or profit. A change here has to be carried through to the
// expected texts and counts below.
FakeService::Reply answer(const FakeService::Request& r) {
    // The query string is cut off first, since the endsWith checks would otherwise fail for a
    // target such as /trips?per_page=25.
    const QByteArray path = r.target.split('?').first();
    if (r.method == "POST" && path.endsWith("/trips/recalculate-rates"))
        return {200, envelope(R"({"updated_count":3})")};
    // This comes before the path checks, so every PUT succeeds with an empty object whatever its
    // target. Tests learn what was saved from the recorded request body, not from this reply.
    if (r.method == "PUT")
        return {200, envelope("{}")};
    if (path.endsWith("/trips/reports"))
        return {200, envelope(R"({"summary":{"total_trips":2,"total_freight":900},
            "by_fleet":[{"fleet_slug":"kt","fleet_name":"KT","trip_count":2,"total_freight":900}],
            "by_driver":[],"by_truck":[]})")};
    // Trip 1 is dated a day after trip 2, so the list comes newest first. Trip 2 has no profit key
    // at all and none of the time fields, which gives the tests an empty time cell and a trip
    // without a profit.
    if (path.endsWith("/trips"))
        return {200, envelope(R"({"data":[
            {"id":1,"date":"2025-03-04","waybill_number":"SH-1","customer":"Shoprite",
             "location":"Ikeja","cod_status":"pending","status":"pending","trip_leg":2,
             "profit":-4210.5,"margin":null,
             "single_leg_km":400,"departure_time_1st_leg":"2025-03-04T06:30:00Z",
             "created_at":"2025-03-04T06:00:00Z",
             "truck":{"id":1,"plate_number":"KJA-1","truck_model":{"slug":"kt","name":"KT"}},
             "driver":{"id":10,"name":"Musa Bello"},"trip_products":[]},
            {"id":2,"date":"2025-03-03","waybill_number":"SH-2","customer":"Spar",
             "location":"Lekki","cod_status":"confirmed","status":"delivered",
             "truck":null,"driver":null,"trip_products":[]}],
            "current_page":1,"last_page":1,"total":2,"from":1,"to":2})",
                              R"({"applicable_rate":1200,"override_rates":[]})")};
    if (path.endsWith("/trucks"))
        return {200, envelope(R"({"data":[{"id":1,"plate_number":"KJA-1","status":"active",
            "current_driver_id":10,"driver":{"id":10,"name":"Musa Bello"},
            "truck_model":{"name":"KT","slug":"kt"}}],"current_page":1,"last_page":1,"total":1})")};
    // Two rows but no total, unlike the trucks and trips replies, so a count of staff can only
    // come from the rows themselves.
    if (path.endsWith("/staff"))
        return {200, envelope(R"({"data":[{"id":10},{"id":11}],"current_page":1,"last_page":1})")};
    // Other targets get a successful empty page. A request to an unexpected path therefore does
    // not fail by its status; a test has to look for it among the recorded requests.
    return {200, envelope(R"({"data":[],"current_page":1,"last_page":1,"total":0})")};
}

// The width of 900 leaves the trip tables wider than their viewport, which the sideways scroll
// tests wait for. The window is activated because a widget has the keyboard focus only while its
// window is active.
void showScreen(QWidget& screen) {
    screen.resize(900, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.activateWindow();
}

// The notch is an angle in eighths of a degree, so 120 is 15 degrees, one step of an ordinary
// mouse wheel. A negative value turns towards the user, which moves a combo box to its next entry.
// The empty pixel delta leaves the angle as the only movement.
void wheel(QWidget* target, const QPoint& at, int notch) {
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the mouse: such a turn may hand a control the focus and goes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // sendEvent returns after the event has been handled, so a caller can read a select's index
    // straight away.
    QApplication::sendEvent(target, &event);
}

// Adds up the delete actions the row delegate offers over all loaded rows, as each comparison adds
// 0 or 1. It asks the delegate directly, so the screen need not be shown, but the rows must have
// arrived: an empty model gives 0.
int deleteActions(TripsScreen& screen) {
    int n = 0;
    frame::RecordTableModel* model = screen.page()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (const frame::RowAction& a :
             screen.page()->table()->rowDelegate()->actionsOf(model->record(row)))
            n += a.id == QLatin1String("delete");
    }
    return n;
}

}  // namespace

class TestTripScreens : public QObject {
    Q_OBJECT

private slots:
    void listAsksForTheNewestWeek() {
        ScreenHarness h(answer, "admin", "admin_logistic");
        // The clock is fixed before the screen is built, so the first request already asks for the
        // week of kToday and not that of the machine's date.
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        const auto lists = h.requestsTo("GET", "/trips");
        // Opening the screen must ask once; a second request from setting up the filters or the
        // week picker would show here.
        QCOMPARE(lists.size(), 1);
        const QUrlQuery q = ScreenHarness::queryOf(lists.first());
        QCOMPARE(q.queryItemValue("start_date"), QString("2025-03-03"));
        QCOMPARE(q.queryItemValue("end_date"), QString("2025-03-09"));
        QCOMPARE(q.queryItemValue("per_page"), QString("25"));
        // An empty search is left out of the query altogether, not sent as an empty value.
        QVERIFY(!q.hasQueryItem("search"));
        QCOMPARE(screen.page()->showingText(), QString("Showing 1\u20132 of 2"));
    }

    // A superadmin has no admin type, hence the empty string; the other rows are both plain admins
    // and differ only in that type.
    void superadminOnlyActions_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("adminType");
        QTest::addColumn<bool>("offered");
        QTest::newRow("superadmin") << "superadmin"
                                    << "" << true;
        QTest::newRow("logistic") << "admin"
                                  << "admin_logistic" << false;
        QTest::newRow("manager") << "admin"
                                 << "admin_manager" << false;
    }

    void superadminOnlyActions() {
        QFETCH(QString, role);
        QFETCH(QString, adminType);
        QFETCH(bool, offered);
        ScreenHarness h(answer, role, adminType);
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        // The button does not exist for a role that may not use it, so callers must expect null
        // here and not a hidden or disabled button.
        QCOMPARE(screen.recalculateButton() != nullptr, offered);
        // One delete action on each of the two rows gives 2. The rows are awaited above, as an
        // unloaded list would give 0 for a superadmin too.
        QCOMPARE(deleteActions(screen), offered ? 2 : 0);
    }

    // The column is there for those the service answers profit to; a trip without one shows a dash.
    void profitColumnForSuperadminsAndAccounting_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("adminType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("superadmin") << "superadmin"
                                    << "" << true;
        QTest::newRow("accounting") << "admin"
                                    << "admin_accounting" << true;
        QTest::newRow("logistic") << "admin"
                                  << "admin_logistic" << false;
    }

    void profitColumnForSuperadminsAndAccounting() {
        QFETCH(QString, role);
        QFETCH(QString, adminType);
        QFETCH(bool, shown);
        ScreenHarness h(answer, role, adminType);
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        frame::RecordTableModel* model = screen.page()->model();
        // The column is looked up by its heading because it is absent for some roles; -1 stands
        // for not found.
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("PROFIT"))
                column = c;
        }
        QCOMPARE(column >= 0, shown);
        if (!shown)
            return;
        // Profit sits directly after the COD column, so the fixed column numbers up to kCod hold
        // with or without it.
        QCOMPARE(column, trip_columns::kCod + 1);
        // The profit of -4210.5 must appear grouped and with two decimals. The sign is checked
        // separately as the first character, so whatever stands between sign and figure is left
        // open.
        QVERIFY2(model->index(0, column).data().toString().contains("4,210.50"),
                 qPrintable(model->index(0, column).data().toString()));
        QVERIFY(model->index(0, column).data().toString().startsWith('-'));
        QCOMPARE(model->index(1, column).data().toString(), QString("\u2014"));
    }

    void recalculateTellsHowMany() {
        ScreenHarness h(answer, "superadmin");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        screen.recalculate();
        // No event loop has run since the call, so the reply cannot have been handled yet and the
        // button must still be busy. Waiting before this check could miss the busy state.
        QVERIFY(screen.recalculateButton()->isBusy());
        QTRY_COMPARE(h.f.notifier.notes.size(), 1);
        // The 3 is the updated_count of the reply, not the number of trips in the list, which is
        // 2.
        QCOMPARE(h.f.notifier.notes.first().text, QString("3 trips updated with corrected rates"));
        const auto posts = h.requestsTo("POST", "/trips/recalculate-rates");
        // The whole body is compared, so the recalculation covers the week on show and carries no
        // further field.
        QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
                 QJsonObject({{"start_date", "2025-03-03"}, {"end_date", "2025-03-09"}}));
        QTRY_VERIFY(!screen.recalculateButton()->isBusy());
    }

    void choosingAWeekClearsTheFilters() {
        ScreenHarness h(answer, "admin", "admin_logistic");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        screen.codFilter()->setCurrentIndex(2);
        // The filtered list is awaited before the week changes, so the third request below can
        // only belong to the week.
        QTRY_COMPARE(h.requestsTo("GET", "/trips").size(), 2);
        QCOMPARE(ScreenHarness::queryOf(h.requestsTo("GET", "/trips").last())
                     .queryItemValue("cod_status"),
                 QString("confirmed"));
        // Emitting the picker's signal stands for the user's choice; the arguments are week, then
        // year. Week 9 of 2025 starts on Monday 2025-02-24.
        emit screen.page()->weekPicker()->weekSelected(9, 2025);
        QTRY_COMPARE(h.requestsTo("GET", "/trips").size(), 3);
        const QUrlQuery q = ScreenHarness::queryOf(h.requestsTo("GET", "/trips").last());
        QCOMPARE(q.queryItemValue("start_date"), QString("2025-02-24"));
        // The query and the select are both checked: resetting one alone would leave the list and
        // the filter on show telling different things.
        QVERIFY(!q.hasQueryItem("cod_status"));
        QCOMPARE(screen.codFilter()->currentIndex(), 0);
    }

    void timeCellSendsOnlyAChange() {
        ScreenHarness h(answer, "admin", "admin_logistic");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TrackingScreen screen(h.context(), TripsService(h.client()));
        showScreen(screen);
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        // Row 0 is trip 1, and time 1 is its first-leg departure. The reply holds a time for it,
        // so the editor opens filled and there is something to clear later.
        DateTimeInput* departure = screen.timeCell(0, 1);
        QVERIFY(departure != nullptr);
        QVERIFY(!departure->text().isEmpty());
        // Left without a change: nothing goes out, and Tab goes on to the next time.
        QTest::keyClick(departure, Qt::Key_Tab);
        QTRY_COMPARE(screen.timeCells()->editedIndex().column(), tracking_columns::kFirstTime + 2);
        // The editor is fetched again because Tab has moved the editing to the next cell.
        departure = screen.timeCell(0, 1);
        QTest::keyClick(departure, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(departure, Qt::Key_Delete);
        QTest::keyClick(departure, Qt::Key_Tab);
        QTRY_COMPARE(h.requestsTo("PUT", "/trips/1/tracking").size(), 1);
        // A cleared time goes out as an explicit null, with no other field. Since the first PUT is
        // the one read, a request sent by the earlier Tab without a change would show up here as a
        // wrong body.
        QCOMPARE(
            QJsonDocument::fromJson(h.requestsTo("PUT", "/trips/1/tracking").first().body).object(),
            QJsonObject({{"departure_time_1st_leg", QJsonValue()}}));
    }

    // Key and modifiers travel as int and are cast back where the key is pressed. Qt reports
    // Shift+Tab as Key_Backtab, so that row uses this key together with the modifier.
    void leavingATypedTimeCellSavesIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("shift tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
        QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    }

    // What was typed goes out when the cell is left by the keyboard, not at a later click; the
    // refreshed list does not take the typing in another cell away, nor the sideways scroll.
    void leavingATypedTimeCellSavesIt() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ScreenHarness h(answer, "admin", "admin_logistic");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TrackingScreen screen(h.context(), TripsService(h.client()));
        showScreen(screen);
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        frame::DataTable* table = screen.page()->table();
        // The table must overflow sideways, or the scroll checks below would have nothing to
        // prove.
        QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
        // Row 1 is trip 2, which has no loaded_at in the reply, so the cell starts empty and the
        // typed text is its whole content.
        DateTimeInput* loaded = screen.timeCell(1, 0);
        QVERIFY(loaded != nullptr);
        QVERIFY(loaded->text().isEmpty());
        QTest::keyClicks(loaded, QStringLiteral("2025-03-03 08:15"));
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        // The count is taken before the cell is left, so that the refresh after the save can be
        // told from the lists already fetched.
        const auto lists = h.requestsTo("GET", "/trips").size();
        QTest::keyClick(loaded, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(h.requestsTo("PUT", "/trips/2/tracking").size(), 1);
        const QJsonObject sent =
            QJsonDocument::fromJson(h.requestsTo("PUT", "/trips/2/tracking").first().body).object();
        QCOMPARE(sent.keys(), QStringList{"loaded_at"});
        // Typed in office time, whatever the machine's zone.
        QCOMPARE(QDateTime::fromString(sent.value("loaded_at").toString(), Qt::ISODate),
                 QDateTime(QDate(2025, 3, 3), QTime(8, 15),
                           QTimeZone(frame::OfficeClock::officeOffsetSeconds())));
        // Typing goes on in another cell while the list comes back.
        DateTimeInput* arrival = screen.timeCell(0, 2);
        // The text stops in the middle of the hour on purpose: it is not a complete time, so it
        // has to survive the refresh exactly as typed and must not be sent.
        QTest::keyClicks(arrival, QStringLiteral("2025-03-04 1"));
        QTRY_VERIFY(h.requestsTo("GET", "/trips").size() > lists);
        // The editor is asked for anew and not read through the arrival pointer, as the refresh
        // may have replaced the widget.
        QTRY_VERIFY(screen.timeCells()->editor() != nullptr);
        QCOMPARE(screen.timeCells()->editor()->text(), QStringLiteral("2025-03-04 1"));
        QCOMPARE(h.requestsTo("PUT", "/trips/1/tracking").size(), 0);
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        // The cell shows what was sent, as the service holds it.
        const QModelIndex cell = screen.page()->model()->index(1, tracking_columns::kFirstTime);
        // The list reply still has no loaded_at for trip 2, so this text cannot have come from the
        // reply as answer gives it.
        QCOMPARE(cell.data().toString(), QStringLiteral("2025-03-03 08:15"));
    }

    // A wheel turn over a select the user has not focused, in a row or in the trip form, changes
    // nothing and sends nothing; the page scrolls instead.
    void wheelLeavesUnfocusedSelectsAlone() {
        ScreenHarness h(answer, "superadmin");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        showScreen(screen);
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        frame::DataTable* table = screen.page()->table();
        const QModelIndex cod = screen.page()->model()->index(0, trip_columns::kCod);
        // The cell has to be scrolled into view first; visualRect then gives a point inside the
        // viewport where the wheel event can land.
        table->scrollTo(cod);
        const QPoint at = table->visualRect(cod).center();
        // The turns do not cancel out: one step on, one back and one on again would leave a
        // reacting select on another entry.
        for (int notch : {-120, 120, -120})
            wheel(table->viewport(), at, notch);
        // There is no event to wait for when nothing should be sent, so a short pause gives a
        // stray request time to be recorded.
        QTest::qWait(50);
        QCOMPARE(cod.data().toString(), QStringLiteral("pending"));
        QVERIFY(h.requestsTo("PUT", "/trips/1/cod-status").isEmpty());

        // The form is worked in the harness window, separate from the screen shown above, so this
        // one must be exposed too before the select can be visible.
        h.f.window().resize(1280, 720);
        h.f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.f.window()));
        screen.form()->open({}, kToday);
        auto* select = screen.form()->panel()->findChild<QComboBox*>(QStringLiteral("codSelect"));
        QVERIFY(select != nullptr);
        QTRY_VERIFY(select->isVisible());
        // Opening the form must not put the focus on this select; otherwise the turns below would
        // be allowed to change it.
        QVERIFY(!select->hasFocus());
        const int before = select->currentIndex();
        // Three steps on and one back leave a net movement of two, so a select that followed the
        // wheel would not end where it began.
        for (int notch : {-120, -120, 120, -120})
            wheel(select, select->rect().center(), notch);
        QCOMPARE(select->currentIndex(), before);
        // Once the user has chosen to work it, the wheel turns it.
        select->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(select->hasFocus());
        wheel(select, select->rect().center(), -120);
        // One notch moves exactly one entry, which also shows that the wheel events above were of
        // a kind the select does react to.
        QCOMPARE(select->currentIndex(), before + 1);
        QVERIFY(h.requestsTo("PUT", "/trips/1/cod-status").isEmpty());
    }

    // A COD choice goes out at once; the cell keeps the stored value until the list comes back
    // with the new one, and the table stays scrolled where it was.
    void codChoiceSendsAndKeepsTheScroll() {
        ScreenHarness h(answer, "superadmin");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TripsScreen screen(h.context(), TripsService(h.client()), FleetService(h.client()));
        showScreen(screen);
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        frame::DataTable* table = screen.page()->table();
        QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
        // Starting from the far right makes any jump back to the left edge visible in the
        // comparison after the refresh.
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        const int scrolled = table->horizontalScrollBar()->value();
        const auto lists = h.requestsTo("GET", "/trips").size();
        const QModelIndex cod = screen.page()->model()->index(0, trip_columns::kCod);
        // The choice is made through the delegate, without opening the popup. Row 0 is pending, so
        // confirmed is a real change.
        screen.codCells()->choose(cod, QStringLiteral("confirmed"));
        QTRY_COMPARE(h.requestsTo("PUT", "/trips/1/cod-status").size(), 1);
        QCOMPARE(QJsonDocument::fromJson(h.requestsTo("PUT", "/trips/1/cod-status").first().body)
                     .object(),
                 QJsonObject({{"cod_status", "confirmed"}}));
        QTRY_VERIFY(h.requestsTo("GET", "/trips").size() > lists);
        // The index is built again from the model because the refresh may have made the earlier
        // one invalid. Column 0 will do, as the check concerns the row of trip 1.
        QTRY_VERIFY(!screen.codCells()->isBusy(screen.page()->model()->index(0, 0)));
        // The refreshed rows may land a moment later on a loaded machine: wait for the view to
        // settle where it was rather than read it once.
        QTRY_COMPARE(table->horizontalScrollBar()->value(), scrolled);
        // Choosing the value the row already holds sends nothing.
        screen.codCells()->choose(screen.page()->model()->index(1, trip_columns::kCod),
                                  QStringLiteral("confirmed"));
        QTest::qWait(20);
        QVERIFY(h.requestsTo("PUT", "/trips/2/cod-status").isEmpty());
    }

    void oldestFirstReordersThePageOnly() {
        ScreenHarness h(answer, "admin", "admin_logistic");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        TrackingScreen screen(h.context(), TripsService(h.client()));
        QTRY_COMPARE(screen.page()->model()->rowCount(), 2);
        QCOMPARE(screen.page()->model()->record(0).value("id").toInt(), 1);
        const auto lists = h.requestsTo("GET", "/trips").size();
        // click() runs its handlers before returning and the new order needs no reply, so the next
        // line reads the model without waiting.
        screen.sortButton()->click();
        QCOMPARE(screen.page()->model()->record(0).value("id").toInt(), 2);
        // An unchanged count shows that the rows were turned round locally: trip 2 of 3 March now
        // comes before trip 1 of 4 March.
        QCOMPARE(h.requestsTo("GET", "/trips").size(), lists);
    }

    void homeFiguresAndActions() {
        ScreenHarness h(answer, "admin", "admin_hr");
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
        HomeScreen screen(h.context(), StaffService(h.client()), FleetService(h.client()),
                          TripsService(h.client()));
        // The figures come from separate requests that may finish in any order, so each of these
        // two cards is awaited on its own.
        QTRY_COMPARE(screen.cards().at(2)->valueText(), QString("2"));
        QTRY_COMPARE(screen.cards().at(0)->valueText(), QString("2"));
        QCOMPARE(screen.cards().at(3)->valueText(), QString("1"));
        QCOMPARE(screen.quickActionTitles(), QStringList{"Add Staff Member"});
        QCOMPARE(screen.roleLine(), QString("Hr Dashboard"));
        // The two trips give one confirmed and one pending. KT reads 1 although the reports reply
        // has a trip_count of 2 for that fleet, so the strip does not show that figure.
        QCOMPARE(screen.stripTexts(), QStringList({"Confirmed 1", "Pending 1", "F&V 1",
                                                   "F&V Eicher 0", "F&V Sino 0", "KT 1"}));
        QTRY_VERIFY(screen.recentTexts().contains("Shoprite \u2014 Ikeja"));
        // This line belongs to trip 2, whose truck and driver are both null; each gets its own
        // N/A.
        QVERIFY(screen.recentTexts().contains("N/A \u00b7 N/A"));
        const auto recent = h.requestsTo("GET", "/trips");
        // Only one of the trip requests has to ask for 8 rows, so the check does not depend on how
        // many the screen sends or in what order.
        QVERIFY(std::any_of(recent.cbegin(), recent.cend(), [](const FakeService::Request& r) {
            return ScreenHarness::queryOf(r).queryItemValue("per_page") == "8";
        }));
    }
};

// Supplies main() with an application object and runs the private slots as tests, each fed by the
// slot of the same name ending in _data where there is one. The .moc include must follow because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTripScreens)
#include "tst_trip_screens.moc"
