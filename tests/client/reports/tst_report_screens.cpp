// The income and tracking report screens against a fake service: who sees what, when a typed
// line goes out and what it carries, what a finalize sends and clears, the settings editor's
// calls, and the tracking report's figures and comparison.
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "fake_service.h"
#include "frame/charts/bar_chart.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/summary_card.h"
#include "frame/controls/week_item.h"
#include "frame/controls/week_picker.h"
#include "frame/frame_services.h"
#include "frame/office_clock.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/weekly_screen.h"
#include "frame_fixture.h"
#include "screen_harness.h"
#include "screens/reports/income_cards.h"
#include "screens/reports/income_lines_model.h"
#include "screens/reports/income_screen.h"
#include "screens/reports/income_settings_box.h"
#include "screens/reports/tracking_report_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::FrameFixture;

namespace {

const QDate kToday(2026, 3, 18);  // a Wednesday of ISO week 12 of 2026

// The data is joined in as it stands, without parsing or escaping, so it must already be valid
// JSON.
QByteArray envelope(const QByteArray& data) {
    return "{\"success\":true,\"data\":" + data + "}";
}

// Week 12: a KT section written before the F&V one (the tabs keep that order) with one priced
// and one unpriced trip, and an F&V section of two trips.
const QByteArray kPreview = R"({"week_number":12,"year":2026,
  "period":{"start":"2026-03-16","end":"2026-03-22"},
  "sections":{
    "kt":{"lines":[
        {"trip_id":7,"date":"2026-03-16","vehicle_no":"KJA-7","freight":250000,"fuel_liters":100,
         "capacity":0,"driver_feeding":3000,"tmate_feeding":2000,"tmate_name":null},
        {"trip_id":8,"date":"2026-03-17","vehicle_no":"KJA-8","freight":null,"fuel_liters":50,
         "capacity":0,"driver_feeding":3000,"tmate_feeding":2000,"tmate_name":"Ade"}],
      "summary":{"loading_income":250000,"diesel_quantity":150,"diesel_value":157500,
                 "tripage":10000,"net_income":92500,"diesel_income_pct":63,"total_capacity":0},
      "fuel_source":"Yard","fuel_price":1050,"is_override_rate":false,"applicable_rate":1200,
      "is_finalized":false,"finalized_by":null,"finalized_at":null},
    "fnv":{"lines":[
        {"trip_id":1,"date":"2026-03-16","vehicle_no":"LAG-1","freight":600000,"fuel_liters":300,
         "capacity":600,"driver_feeding":3000,"tmate_feeding":2000,"tmate_name":null},
        {"trip_id":2,"date":"2026-03-18","vehicle_no":"LAG-2","freight":400000,"fuel_liters":200,
         "capacity":600,"driver_feeding":3000,"tmate_feeding":2000,"tmate_name":null}],
      "summary":{"loading_income":1000000,"diesel_quantity":500,"diesel_value":500000,
                 "tripage":10000,"net_income":500000,"diesel_income_pct":50,"total_capacity":1200},
      "fuel_source":"Brewery","fuel_price":1000,"is_override_rate":false,"applicable_rate":1200,
      "is_finalized":false,"finalized_by":null,"finalized_at":null}},
  "section_labels":{"kt":"KT — Yard","fnv":"F&V — Brewery"},
  "model_totals":[{"model_slug":"fnv","model_name":"F&V"},{"model_slug":"kt","model_name":"KT"}],
  "settings":{"rate_per_km":1200,"brewery_fuel_price":1000,"yard_fuel_price":1050,
              "driver_feeding":3000,"tmate_feeding":2000}})";

// KT is finalized in this list but not in the preview. The difference shows which answer a part of
// the screen uses: the week's dots follow the list, while the open section follows the preview.
const QByteArray kWeeks = R"([{"year":2026,"week_number":12,"sections":{
    "fnv":{"status":"open","label":"F&V — Brewery"},"kt":{"status":"finalized","label":"KT — Yard"}}}])";

// The newest week comes first, and there is no entry for week 12, the week of the fixed date. The
// tracking screen therefore has to open on week 11.
const QByteArray kTrackingWeeks = R"([
  {"week_number":11,"year":2026,"label":"Week 11, 2026","start_date":"2026-03-09","end_date":"2026-03-15"},
  {"week_number":10,"year":2026,"label":"Week 10, 2026","start_date":"2026-03-02","end_date":"2026-03-08"}])";

// The two weeks differ in form on purpose. Week 11 names its days and has no trips; week 10 uses
// dates, written out of order, with 2026-03-09 lying outside its period. A number other than 11
// gets week 10.
QByteArray trackingWeek(int week) {
    if (week == 11)
        return R"({"week_number":11,"year":2026,"period":{"start":"2026-03-09","end":"2026-03-15"},
          "summary":{"total_trips":3,"completed_trips":1,"total_distance_km":1234.5,
                     "total_fuel_liters":321,"total_time_hours":2.5},
          "chart_data":{"daily_distance":{"Mon":100,"Wed":50}},"trips":[]})";
    return R"({"week_number":10,"year":2026,"period":{"start":"2026-03-02","end":"2026-03-08"},
          "summary":{"total_trips":1,"completed_trips":1,"total_distance_km":80,
                     "total_fuel_liters":20,"total_time_hours":0.75},
          "chart_data":{"daily_distance":{"2026-03-04":30,"2026-03-02":20,"2026-03-09":5}},
          "trips":[{"id":5,"date":"2026-03-04","truck":{"plate_number":"KJA-5"},"driver":null,
                    "customer":"","location":"Kano","total_km":80,"loaded_at":null,
                    "status":"delivered","diesel":20,"total_time_spent":1.999}]})";
}

// The shared screen harness, answering as the income and tracking weeks of the fixture.
struct Harness : test::ScreenHarness {
    // The callback runs answer() for each request as it comes in, so a test can change failWrites
    // between two requests and get different replies.
    explicit Harness(const QString& role)
        : ScreenHarness([this](const FakeService::Request& r) { return answer(r); }, role) {
        // Without a fixed date the current week would move with the day the tests are run, and the
        // week 12 of the fixtures would no longer match it.
        f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
    }
    // Routes are compared without the query, so the preview is the week 12 one whichever week is
    // asked for. Requests other than GET are handled first and share one reply, whatever their
    // path.
    FakeService::Reply answer(const FakeService::Request& r) {
        const QByteArray path = r.target.split('?').first();
        if (r.method != "GET")
            return {failWrites ? 422 : 200,
                    failWrites ? R"({"success":false,"message":"Nope"})" : envelope("{}")};
        if (path.endsWith("/reports/income"))
            return {200, envelope(kWeeks)};
        if (path.endsWith("/reports/income/preview"))
            return {200, envelope(kPreview)};
        if (path.endsWith("/reports/tracking"))
            return {200, envelope(kTrackingWeeks)};
        // This matches a single week's address and reads the week from its last segment. The plain
        // list address, without the trailing slash, has been answered above.
        if (path.contains("/reports/tracking/"))
            return {200, envelope(trackingWeek(path.endsWith("/11") ? 11 : 10))};
        return {404, "{}"};
    }
    // The bodies are returned in the order in which the requests were recorded, as a copy taken at
    // this moment, so a waiting check has to call this again each time. A body that is not a JSON
    // object appears as an empty one.
    QList<QJsonObject> bodiesTo(const QByteArray& method, const QByteArray& path) const {
        QList<QJsonObject> found;
        for (const auto& r : fake.requests()) {
            if (r.method == method && r.target.split('?').first().endsWith(path))
                found.append(QJsonDocument::fromJson(r.body).object());
        }
        return found;
    }
    // The screen has no parent, so the caller owns it; the tests put it in a unique_ptr. It is
    // shown because isVisible() is false for the children of a window that is not.
    IncomeScreen* income() {
        auto* screen =
            new IncomeScreen(context(), ReportsService(client()), FleetService(client()));
        screen->resize(1400, 900);
        screen->show();
        // On failure the QTRY macro leaves the enclosing function with a bare return, which would
        // not compile in one that returns a pointer, hence the lambda. The failure is recorded,
        // but the screen is still returned.
        [&]() { QTRY_VERIFY_WITH_TIMEOUT(screen->weekly()->hasDocument(), 10000); }();
        return screen;
    }

    // While this is set, writes are answered with 422 and the message "Nope"; reads are not
    // affected.
    bool failWrites = false;
};

QString cellText(IncomeScreen* s, int row, int column) {
    return s->model()->index(row, column).data().toString();
}

// The text goes straight to the model under the edit role, as a cell editor would commit it,
// without opening one. The row counts the lines of the section now shown, so selectSection() has
// to come first for another section.
void type(IncomeScreen* s, int row, int column, const QString& text) {
    s->model()->setData(s->model()->index(row, column), text, Qt::EditRole);
}

}  // namespace

class TestReportScreens : public QObject {
    Q_OBJECT

private slots:
    void rights_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("superadmin");
        QTest::newRow("superadmin") << "superadmin" << true;
        QTest::newRow("admin") << "admin" << false;
    }
    void rights() {
        QFETCH(QString, role);
        QFETCH(bool, superadmin);
        Harness h(role);
        // Declared after the harness, the screen is destroyed before it. This order matters
        // because the screen works with the harness's context and client.
        std::unique_ptr<IncomeScreen> s(h.income());
        // KT is the first tab, yet the screen opens on fnv.
        QCOMPARE(s->activeKey(), QStringLiteral("fnv"));
        QCOMPARE(s->finalizeButton()->isVisible(), superadmin);
        // For other roles the edit button does not exist at all, so the pointer has to be tested
        // before it is used. The finalize button does exist for them and is only hidden.
        QCOMPARE(s->summaryCard()->editButton() != nullptr, superadmin);
        QCOMPARE(s->settingsBox()->editButton() != nullptr, superadmin);
        // Everyone types lines of an open section.
        QVERIFY(s->model()->flags(s->model()->index(0, IncomeLinesModel::Freight)) &
                Qt::ItemIsEditable);
        QVERIFY(s->model()->flags(s->model()->index(0, IncomeLinesModel::TMate)) &
                Qt::ItemIsEditable);
    }

    void tabsWeekDotsAndManualFreight() {
        Harness h(QStringLiteral("admin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        QCOMPARE(s->tabs().size(), 2);
        QCOMPARE(s->tabs().at(0)->text(), QStringLiteral("KT — Yard"));
        // In a button's text a single ampersand marks a shortcut key, so the label's own one has
        // to be doubled to be displayed.
        QCOMPARE(s->tabs().at(1)->text(), QStringLiteral("F&&V — Brewery"));
        QVERIFY(!s->manualFreightBadge()->isVisible());
        s->selectSection(QStringLiteral("kt"));
        QVERIFY(s->manualFreightBadge()->isVisible());
        QCOMPARE(s->manualFreightBadge()->text(),
                 QStringLiteral("Freight values must be entered manually"));
        // Row 1 of KT is trip 8, whose freight is null. Its cell stays empty and offers "0" only
        // as a placeholder, which keeps a missing freight apart from one that was entered as 0.
        QCOMPARE(s->model()
                     ->index(1, IncomeLinesModel::Freight)
                     .data(IncomeLinesModel::PlaceholderRole)
                     .toString(),
                 QStringLiteral("0"));
        QCOMPARE(cellText(s.get(), 1, IncomeLinesModel::Freight), QString());
        QCOMPARE(cellText(s.get(), 1, IncomeLinesModel::TMate), QStringLiteral("Ade"));
        QCOMPARE(cellText(s.get(), 0, IncomeLinesModel::Date), QStringLiteral("16 Mar 2026"));

        // One dot per section of the week, green when finalized, named by the preview's label.
        frame::WeekItem* item = nullptr;
        for (frame::WeekItem* w : s->weekly()->weekPicker()->weekItems())
            item = w->week().is(12, 2026) ? w : item;
        QVERIFY(item);
        // The dots may arrive after the week item itself, so the check waits for labels. They are
        // then told from the item's other labels by having a tooltip, and sorted because their
        // order is not what is tested.
        QTRY_VERIFY(item->findChildren<QLabel*>().size() >= 2);
        QStringList tips;
        for (QLabel* l : item->findChildren<QLabel*>()) {
            if (!l->toolTip().isEmpty())
                tips.append(l->toolTip());
        }
        tips.sort();
        // A tooltip is not a button text, so the ampersand is single here.
        QCOMPARE(tips, QStringList({"F&V — Brewery: Not finalized", "KT — Yard: Finalized"}));
    }

    // Typing must change the card at once, with no answer from the service: 700,000 + 400,000 =
    // 1,100,000, less the diesel of 500,000, gives 600,000. The 10,000 of tripage is not taken off
    // the net.
    void summaryFollowsTheTyping() {
        Harness h(QStringLiteral("admin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        IncomeSummaryCard* card = s->summaryCard();
        QCOMPARE(card->valueText(QStringLiteral("Loading Income")), QStringLiteral("1,000,000"));
        type(s.get(), 0, IncomeLinesModel::Freight, QStringLiteral("700000"));
        QCOMPARE(card->valueText(QStringLiteral("Loading Income")), QStringLiteral("1,100,000"));
        QCOMPARE(card->valueText(QStringLiteral("Diesel Value")), QStringLiteral("500,000"));
        QCOMPARE(card->valueText(QStringLiteral("Net Income")), QStringLiteral("600,000"));
        QCOMPARE(card->valueText(QStringLiteral("Diesel %")), QStringLiteral("45.5%"));
        // The print is made from the same edits as the card, so the typed amount appears in it
        // before anything has been sent.
        QVERIFY(s->printHtml().contains(QStringLiteral("&#8358;1,100,000.00")));
    }

    // A send belongs to a line and waits until its typing stops. Three texts for trip 1 and one
    // for trip 2 therefore make two pending sends, and trip 1 goes out once, with its last text.
    void linesGoOutAfterTheTypingStops() {
        Harness h(QStringLiteral("admin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        type(s.get(), 0, IncomeLinesModel::Freight, QStringLiteral("7"));
        type(s.get(), 0, IncomeLinesModel::Freight, QStringLiteral("70"));
        type(s.get(), 1, IncomeLinesModel::TMate, QStringLiteral("Sani"));
        type(s.get(), 0, IncomeLinesModel::Freight, QStringLiteral("700000.5"));
        QCOMPARE(s->pendingSends(), 2);
        // This must be checked before the event loop runs again, while the delays are still
        // counting.
        QVERIFY(h.bodiesTo("PATCH", "/reports/income/line").isEmpty());
        QTRY_COMPARE(h.bodiesTo("PATCH", "/reports/income/line").size(), 2);
        QTRY_VERIFY(s->draftSavedBadge()->isVisible());
        QVERIFY(s->isDraftSaved(QStringLiteral("fnv")));
        const QList<QJsonObject> sent = h.bodiesTo("PATCH", "/reports/income/line");
        // The two lines have delays of their own, so their requests may come in either order and
        // are told apart by trip id.
        QJsonObject freight = sent.at(0).value("trip_id").toInt() == 1 ? sent.at(0) : sent.at(1);
        QJsonObject tmate = sent.at(0).value("trip_id").toInt() == 1 ? sent.at(1) : sent.at(0);
        // Only the member that was typed is sent. Comparing the whole object also proves that no
        // tmate_name goes along, which could otherwise overwrite a stored one. The freight is sent
        // as a number.
        QCOMPARE(freight, QJsonObject({{"week", 12},
                                       {"year", 2026},
                                       {"section", "fnv"},
                                       {"trip_id", 1},
                                       {"freight", 700000.5}}));
        QCOMPARE(tmate, QJsonObject({{"week", 12},
                                     {"year", 2026},
                                     {"section", "fnv"},
                                     {"trip_id", 2},
                                     {"tmate_name", "Sani"}}));
        // "Draft saved" goes after its three seconds; nothing more was sent meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!s->draftSavedBadge()->isVisible(), 5000);
        QCOMPARE(h.bodiesTo("PATCH", "/reports/income/line").size(), 2);
    }

    // Leaving a week must not drop a line that is still waiting. Its send is started at once, and
    // by the time selectWeek() returns both the edits and the pending sends are empty.
    void anotherWeekSendsWhatWasTypedFirst() {
        Harness h(QStringLiteral("admin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        type(s.get(), 0, IncomeLinesModel::TMate, QStringLiteral("Bisi"));
        s->weekly()->selectWeek(11, 2026);
        QVERIFY(s->edits().isEmpty());
        QCOMPARE(s->pendingSends(), 0);
        QTRY_COMPARE(h.bodiesTo("PATCH", "/reports/income/line").size(), 1);
        const QJsonObject body = h.bodiesTo("PATCH", "/reports/income/line").first();
        // The week in the body is the one the line was typed in, 12, although the screen has
        // already moved to 11.
        QCOMPARE(body.value("week").toInt(), 12);
        QCOMPARE(body.value("tmate_name").toString(), QStringLiteral("Bisi"));
    }

    // Emptying is an edit like others and is sent, but the body says nothing about freight: it
    // carries no 0 and no null. Until then the cell stays blank while the income goes on counting
    // the received 600,000.
    void anEmptiedFreightSendsNoFreight() {
        Harness h(QStringLiteral("admin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        type(s.get(), 0, IncomeLinesModel::Freight, QString());
        QCOMPARE(cellText(s.get(), 0, IncomeLinesModel::Freight), QString());
        QCOMPARE(s->summaryCard()->valueText(QStringLiteral("Loading Income")),
                 QStringLiteral("1,000,000"));
        QTRY_COMPARE(h.bodiesTo("PATCH", "/reports/income/line").size(), 1);
        const QJsonObject body = h.bodiesTo("PATCH", "/reports/income/line").first();
        QVERIFY(!body.contains("freight"));
        QCOMPARE(body.value("trip_id").toInt(), 1);
    }

    // A refused draft leaves the typed text in place, so the user loses nothing.
    void aFailedSendKeepsTheTyping() {
        Harness h(QStringLiteral("admin"));
        h.failWrites = true;
        std::unique_ptr<IncomeScreen> s(h.income());
        type(s.get(), 0, IncomeLinesModel::TMate, QStringLiteral("Bisi"));
        QTRY_COMPARE(h.bodiesTo("PATCH", "/reports/income/line").size(), 1);
        // The next line's send, answered after the failed one, is the first to show the mark.
        h.failWrites = false;
        type(s.get(), 1, IncomeLinesModel::TMate, QStringLiteral("Sani"));
        QTRY_VERIFY(s->draftSavedBadge()->isVisible());
        // Two requests in all: the refused one was not repeated by itself, and the second line's
        // send did not take it along.
        QCOMPARE(h.bodiesTo("PATCH", "/reports/income/line").size(), 2);
        QCOMPARE(cellText(s.get(), 0, IncomeLinesModel::TMate), QStringLiteral("Bisi"));
        // The edits are keyed by section, then by trip id. Trip 1 is row 0 of F&V, so cell and
        // edit are checked for the same line.
        QCOMPARE(s->edits().value("fnv").value(1).tmateName.value_or(QString()),
                 QStringLiteral("Bisi"));
        // A refused draft is not reported to the user, unlike a refused income adjustment, which
        // shows the service's message.
        QVERIFY(h.f.notifier.notes.isEmpty());
    }

    // Finalizing takes two clicks, the button and its confirmation, and concerns the section
    // shown. The edits of both sections are cleared afterwards, so a line still waiting in the
    // other one has to be sent first.
    void finalizeSendsTheLinesAndClearsEveryEdit() {
        Harness h(QStringLiteral("superadmin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        s->selectSection(QStringLiteral("kt"));
        // Row 1 is trip 8, the one without a freight. Its delay is still running when the section
        // is changed and the finalize begins.
        type(s.get(), 1, IncomeLinesModel::Freight, QStringLiteral("180000"));
        s->selectSection(QStringLiteral("fnv"));
        type(s.get(), 1, IncomeLinesModel::TMate, QStringLiteral("Sani"));
        QVERIFY(!s->confirmation()->isVisible());
        s->finalizeButton()->click();
        QVERIFY(s->confirmation()->isVisible());
        s->confirmation()->confirmButton()->click();
        QTRY_COMPARE(h.bodiesTo("POST", "/reports/income/finalize").size(), 1);
        const QJsonObject body = h.bodiesTo("POST", "/reports/income/finalize").first();
        QCOMPARE(body.value("section").toString(), QStringLiteral("fnv"));
        // The items hold every line of the section, not just the edited one: trip 1 goes with its
        // received freight and trip 2 adds the typed T-Mate. Trip 1 has no tmate_name because its
        // own is null.
        QCOMPARE(
            QJsonDocument(body.value("line_items").toArray()).toJson(QJsonDocument::Compact),
            QByteArray(
                R"([{"freight":600000,"trip_id":1},{"freight":400000,"tmate_name":"Sani","trip_id":2}])"));
        QTRY_VERIFY(!s->confirmation()->isVisible());
        QVERIFY(s->edits().isEmpty());
        QVERIFY(h.f.notifier.notes.last().success);
        QCOMPARE(h.f.notifier.notes.last().text,
                 QStringLiteral("F&V — Brewery section finalized successfully"));
        // The KT line typed a moment before went out as a draft rather than being lost.
        QTRY_VERIFY(!h.bodiesTo("PATCH", "/reports/income/line").isEmpty());
        // Only the KT edit has a freight member, so this value also shows that the first draft
        // sent is the KT line and not the F&V T-Mate.
        QCOMPARE(h.bodiesTo("PATCH", "/reports/income/line").first().value("freight").toDouble(),
                 180000.0);
    }

    void adjustIncomeAndItsFailure() {
        Harness h(QStringLiteral("superadmin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        IncomeSummaryCard* card = s->summaryCard();
        card->editButton()->click();
        QVERIFY(card->isEditing());
        // The editor starts from the current income with two decimals and no thousands separators,
        // unlike the card, which shows 1,000,000.
        QCOMPARE(card->editor()->text(), QStringLiteral("1000000.00"));
        card->editor()->setText(QStringLiteral("abc"));
        card->saveButton()->click();
        // "abc" is stopped in the card and does not reach the service. Only the readable amount
        // that follows makes a request.
        QVERIFY(h.bodiesTo("POST", "/reports/income/adjust-income").isEmpty());
        h.failWrites = true;
        card->editor()->setText(QStringLiteral("950000"));
        card->saveButton()->click();
        QTRY_COMPARE(h.bodiesTo("POST", "/reports/income/adjust-income").size(), 1);
        // The amount goes out as a JSON number; a string would make the two objects differ.
        QCOMPARE(
            h.bodiesTo("POST", "/reports/income/adjust-income").first(),
            QJsonObject(
                {{"week", 12}, {"year", 2026}, {"section", "fnv"}, {"loading_income", 950000}}));
        QTRY_VERIFY(!h.f.notifier.notes.isEmpty());
        // The text shown is the service's own message. The editor stays open after a failure, so
        // the typed amount can be sent again.
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Nope"));
        QVERIFY(card->isEditing());
    }

    void settingsSendOnlyWhatChanged() {
        Harness h(QStringLiteral("superadmin"));
        std::unique_ptr<IncomeScreen> s(h.income());
        IncomeSettingsBox* box = s->settingsBox();
        box->editButton()->click();
        QVERIFY(box->isEditing());
        // Settings are shown as plain numbers, 1000 and not 1000.00, so an untouched field equals
        // the received value and counts as unchanged.
        QCOMPARE(box->field("brewery_fuel_price")->text(), QStringLiteral("1000"));
        box->saveButton()->click();  // nothing changed: nothing sent, the editor closes
        QVERIFY(!box->isEditing());
        box->editButton()->click();
        box->field("tmate_feeding")->setText(QStringLiteral("2500"));
        box->field("brewery_fuel_price")->setText(QStringLiteral("1100.5"));
        box->saveButton()->click();
        // The editor closes only when the changes have been answered, so by then both requests are
        // recorded.
        QTRY_VERIFY(!box->isEditing());
        QStringList order;
        // The setting's name is the last part of the address and its value a string in the body;
        // toString() would give an empty text for a number. The whole list is compared, which
        // shows that the first save and the unchanged fields sent nothing.
        for (const auto& r : h.fake.requests()) {
            if (r.method == "PUT")
                order.append(QString::fromUtf8(
                    r.target.split('/').last() + "=" +
                    QJsonDocument::fromJson(r.body).object().value("value").toString().toUtf8()));
        }
        // The fields were filled in the other order, so the requests follow the box's own order
        // and not that of the typing.
        QCOMPARE(order, QStringList({"brewery_fuel_price=1100.5", "tmate_feeding=2500"}));
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Settings updated"));
    }

    void trackingReport() {
        Harness h(QStringLiteral("admin"));
        TrackingReportScreen s(h.context(), ReportsService(h.client()));
        s.resize(1400, 900);
        s.show();
        QTRY_VERIFY(s.weekly()->hasDocument());
        // The date lies in week 12, but the screen opens the newest week in the service's list.
        QCOMPARE(s.weekly()->week(), 11);
        QCOMPARE(s.cards().at(2)->valueText(), QStringLiteral("1,234.5 km"));
        QCOMPARE(s.cards().at(4)->valueText(), QStringLiteral("2h 30m"));
        // Week 11 counts three trips in its summary but has an empty trips list. The notice goes
        // by the list.
        QVERIFY(s.noTrips()->isVisible());
        // A week on its own shows just the days it has, under the names the service gave them.
        QCOMPARE(s.chart()->data().categories, QStringList({"Mon", "Wed"}));
        // The comparison list never offers the week shown.
        QStringList offered;
        for (int i = 0; i < s.compareBox()->count(); ++i)
            offered.append(s.compareBox()->itemText(i));
        QCOMPARE(offered, QStringList({"None", "Week 10, 2026"}));
        s.compareBox()->setCurrentIndex(1);
        // QComboBox emits activated() only when the user chooses an item, not on
        // setCurrentIndex(), so the test has to emit it for the screen to load the comparison.
        emit s.compareBox()->activated(1);
        QTRY_COMPARE(s.chart()->data().series.size(), 2);
        // Week 11 names its days and week 10 uses dates, so to be compared both are laid out on
        // the seven weekdays.
        QCOMPARE(s.chart()->data().categories.size(), 7);
        QCOMPARE(s.chart()->data().series.at(0).name, QStringLiteral("Week 11"));
        QCOMPARE(s.chart()->data().series.at(1).name, QStringLiteral("Week 10"));
        // Monday is 20 + 5 = 25, because 2026-03-02 and 2026-03-09 are both Mondays. Wednesday has
        // the 30 of the 4th, and the days without an entry are filled with 0.
        QCOMPARE(s.chart()->data().series.at(1).values, QList<qreal>({25, 0, 30, 0, 0, 0, 0}));
        // Another week clears the comparison; its trips show with their dashes.
        s.weekly()->selectWeek(10, 2026);
        QTRY_COMPARE(s.model()->rowCount(), 1);
        QCOMPARE(s.compareBox()->currentIndex(), 0);
        // The dates keep the order in which the service wrote them. Taken from a parsed
        // QJsonObject they would come sorted, with the 2nd before the 4th.
        QCOMPARE(s.chart()->data().categories,
                 QStringList({"2026-03-04", "2026-03-02", "2026-03-09"}));
        // The dashes stand for the trip's null driver, empty customer and null loading time. The
        // last cell is its 1.999 hours, 119.94 minutes, rounded to 120 and shown as 2h.
        const QStringList row{
            s.model()->index(0, 3).data().toString(), s.model()->index(0, 4).data().toString(),
            s.model()->index(0, 7).data().toString(), s.model()->index(0, 10).data().toString()};
        QCOMPARE(row, QStringList({"-", "-", "-", "2h"}));
    }
};

// The screens are widgets and need a QApplication, which this main creates when the test is built
// with Qt Widgets.
QTEST_MAIN(TestReportScreens)
#include "tst_report_screens.moc"
