// The Retirement Report screen against a fake service: who may finalize, the local draft of what
// is typed before the first save, what a save and a finalize send, and the add-cost checks.
#include <QAbstractItemView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_service.h"
#include "frame/controls/summary_card.h"
#include "frame/format/draft_store.h"
#include "frame/frame_services.h"
#include "frame/office_clock.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/weekly_screen.h"
#include "frame_fixture.h"
#include "screen_harness.h"
#include "screens/reports/retirement_cost_card.h"
#include "screens/reports/retirement_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::FrameFixture;

namespace {

// The canned answers and expected values below spell out this week by hand: the period 2026-03-16
// to 2026-03-22, week_number 12, the draft key and the finalize body. Moving the date means
// changing all of them together.
const QDate kToday(2026, 3, 18);  // a Wednesday of ISO week 12 of 2026

// The data is spliced in as raw JSON, so it must already be valid JSON text such as null, [] or an
// object; nothing is quoted or escaped here.
QByteArray envelope(const QByteArray& data) {
    return "{\"success\":true,\"data\":" + data + "}";
}

// The shared screen harness, answering as the fixture's week.
struct Harness : test::ScreenHarness {
    // The handler captures this while the base is being built, before saved is initialised, so it
    // may only run once construction has finished. The clock is pinned here so that it is fixed
    // before screen() creates a screen.
    explicit Harness(const QString& role)
        : ScreenHarness([this](const FakeService::Request& r) { return answer(r); }, role) {
        f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
    }
    // Routes on the path without its query. The method is tested first because a save posts to the
    // same path that the report list is read from; each request other than a GET succeeds with
    // null data. A GET for an unlisted path gets a 404.
    FakeService::Reply answer(const FakeService::Request& r) {
        const QByteArray path = r.target.split('?').first();
        if (r.method != "GET")
            return {200, envelope("null")};
        if (path.endsWith("/reports/retirement"))
            return {200, envelope(saved ? R"([{"year":2026,"week_number":12,"status":"draft"}])"
                                        : "[]")};
        // The optional report text starts with its own comma because it is appended inside the
        // still open object, before the closing brace. The trip counts 1 and 2 differ on purpose
        // from those of the trip report, so a test can tell which source the screen shows.
        if (path.endsWith("/reports/retirement/preview")) {
            const QByteArray report =
                saved ? R"(,"existing_report":{"status":"draft","fund_release":500000,
                    "bal_bf":20000,"lines":[
                    {"category":"major_cost","name":"Tyre","kt_amount":0,"fnv_amount":"45000"}]})"
                      : "";
            return {200, envelope(R"({"week_number":12,"year":2026,
                "period":{"start":"2026-03-16","end":"2026-03-22"},"bal_bf":20000,
                "trip_counts":{"kt":1,"fnv":2})" +
                                  report + "}")};
        }
        if (path.endsWith("/trips/reports"))
            return {200, envelope(R"({"by_fleet":[{"fleet_slug":"kt","trip_count":14},
                {"fleet_slug":"fnv","trip_count":9},{"fleet_slug":"sino","trip_count":3}]})")};
        if (path.endsWith("/reports/retirement/cost-names"))
            return {200, envelope(R"([{"id":1,"name":"Engine overhaul","usage_count":3}])")};
        return {404, "{}"};
    }
    // Matches the end of the path, so "/reports/retirement" finds saves but not posts to
    // "/reports/retirement/finalize". Bodies come back in the order received, and one that is not
    // a JSON object shows up as an empty object.
    QList<QJsonObject> bodiesTo(const QByteArray& path) const {
        QList<QJsonObject> found;
        for (const auto& r : fake.requests()) {
            if (r.method == "POST" && r.target.split('?').first().endsWith(path))
                found.append(QJsonDocument::fromJson(r.body).object());
        }
        return found;
    }
    // The screen is shown because visibility and focus checks need it on display. The wait sits in
    // a lambda since the macro leaves its function with a bare return, which a function returning
    // a value cannot hold. A timeout therefore records a failure, yet the screen is still
    // returned.
    std::unique_ptr<RetirementScreen> screen() {
        auto s = std::make_unique<RetirementScreen>(context(), ReportsService(client()));
        s->resize(1400, 900);
        s->show();
        [&]() { QTRY_VERIFY_WITH_TIMEOUT(s->weekly()->hasDocument(), 10000); }();
        return s;
    }

    // Read anew for each request, so a test that wants a stored report sets it before calling
    // screen().
    bool saved = false;
};

// Types as a user would: QLineEdit emits textEdited for key presses but not for setText. Selecting
// everything first makes the text replace what is there; an empty text sends no keys and leaves
// the field as it was.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace

// Each test builds its own Harness, so the recorded requests and the saved flag start afresh.
// Replies arrive through the event loop, which is why results that depend on one are polled with
// the QTRY macros before anything reads them.
class TestRetirementScreen : public QObject {
    Q_OBJECT

private slots:
    void rights_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("superadmin");
        QTest::newRow("superadmin") << "superadmin" << true;
        QTest::newRow("admin") << "admin" << false;
    }
    // Both roles open the same stored report, so the role is the only difference between the rows.
    // The finalize button has to be visible for the superadmin and hidden for the admin, and only
    // the superadmin row goes on to finalize.
    void rights() {
        QFETCH(QString, role);
        QFETCH(bool, superadmin);
        Harness h(role);
        h.saved = true;
        auto s = h.screen();
        QTRY_VERIFY(s->hasSavedReport());
        QCOMPARE(s->finalizeButton()->isVisible(), superadmin);
        // Everyone removes costs; the saved F&V cost is there to remove.
        QCOMPARE(s->majorCard()->removeButtons().size(), 1);
        // The stored line has kt_amount 0 and fnv_amount "45000", so the cost has to come out as
        // an fnv one.
        QCOMPARE(s->sheet().majorCosts.first().fleet, QStringLiteral("fnv"));
        // The live counts of the trip report win over the preview's.
        QTRY_COMPARE(s->tripCards().at(0)->valueText(), QStringLiteral("14"));
        // The fnv card also counts the sino trips: 9 + 3 = 12.
        QCOMPARE(s->tripCards().at(1)->valueText(), QStringLiteral("12"));
        // The or keeps an earlier match while the loop runs through the remaining requests. The
        // dates are the first and last day of the preview's period.
        bool askedTheWeek = false;
        for (const auto& r : h.fake.requests())
            askedTheWeek =
                askedTheWeek || r.target.contains("start_date=2026-03-16&end_date=2026-03-22");
        QVERIFY(askedTheWeek);
        if (superadmin) {
            s->finalizeButton()->click();
            s->confirmation()->confirmButton()->click();
            // The request is expected only after the confirmation is accepted. Waiting for one
            // body also makes the first() below valid, and the whole object is compared, so an
            // extra field would fail too.
            QTRY_COMPARE(h.bodiesTo("/reports/retirement/finalize").size(), 1);
            QCOMPARE(h.bodiesTo("/reports/retirement/finalize").first(),
                     QJsonObject({{"week", 12}, {"year", 2026}}));
            QTRY_COMPARE(h.f.notifier.notes.last().text,
                         QStringLiteral("Report finalized successfully"));
        }
    }

    // Two screens share one harness. The first is destroyed at the end of the inner block, so what
    // the second shows of the typed values must come from the draft store. As saved stays false,
    // the service never offers a stored report instead.
    void theDraftWaitsLocallyUntilSaved() {
        Harness h(QStringLiteral("admin"));
        const QString key = QStringLiteral("retirement_draft_2026_12");
        {
            auto s = h.screen();
            QCOMPARE(s->balanceField()->text(), QStringLiteral("20000.00"));
            typeInto(s->fundField(), QStringLiteral("500000"));
            // The spaces around the name are deliberate; the reloaded cost is expected to be plain
            // "Engine".
            s->majorCard()->nameField()->setText(QStringLiteral(" Engine "));
            s->majorCard()->amountField()->setText(QStringLiteral("120000"));
            s->majorCard()->addButton()->click();
            s->minorCard()->nameField()->setText(QStringLiteral("Bulbs"));
            s->minorCard()->amountField()->setText(QStringLiteral("30000"));
            s->minorCard()->fleetButton(QStringLiteral("fnv"))->click();
            s->minorCard()->addButton()->click();
            typeInto(s->standardField(7, false), QStringLiteral("100000"));
            typeInto(s->standardField(7, true), QStringLiteral("80000"));
            // 500,000 released plus 20,000 brought forward, less costs of 120,000 + 30,000 +
            // 100,000 + 80,000 = 330,000, leaves 190,000.
            QCOMPARE(s->closingLabel()->text(), QStringLiteral("190,000.00"));
            // The draft must be stored before the block ends, or the second screen would have
            // nothing to load.
            QTRY_VERIFY(h.f.services().drafts().load(key).has_value());
        }
        auto again = h.screen();
        QCOMPARE(again->sheet().majorCosts.size(), 1);
        QCOMPARE(again->sheet().majorCosts.first().name, QStringLiteral("Engine"));
        QCOMPARE(again->closingLabel()->text(), QStringLiteral("190,000.00"));
        again->saveButton()->click();
        QTRY_COMPARE(h.bodiesTo("/reports/retirement").size(), 1);
        const QJsonObject body = h.bodiesTo("/reports/retirement").first();
        // Only one standard row was filled in, yet all eleven are sent.
        QCOMPARE(body["standard_lines"].toArray().size(), 11);
        QCOMPARE(body["minor_costs"].toArray().first().toObject()["fnv_amount"].toDouble(),
                 30000.0);
        QCOMPARE(body["fund_release"].toDouble(), 500000.0);
        QTRY_COMPARE(h.f.notifier.notes.last().text, QStringLiteral("Draft saved successfully"));
        // Read straight after the success note without polling, so the draft has to be gone by the
        // time that note appears.
        QVERIFY(!h.f.services().drafts().load(key));
    }

    // The keys produce four texts in turn: "E", "En", "E" again after the backspace, and "En"
    // again. Only the first two may reach the service.
    void costNamesAreAskedOncePerText() {
        Harness h(QStringLiteral("admin"));
        auto s = h.screen();
        QLineEdit* name = s->majorCard()->nameField();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("En"));
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, QStringLiteral("n"));
        int asked = 0;
        // Recounts from zero on each call because the polling macro calls it repeatedly; a running
        // total would count the same requests again.
        const auto count = [&]() {
            asked = 0;
            for (const auto& r : h.fake.requests())
                asked += r.target.contains("/reports/retirement/cost-names") ? 1 : 0;
            return asked;
        };
        QTRY_COMPARE(count(), 2);  // "E" and "En"; the second "En" is remembered
        // Each name with how often it was used; the list closes once the field is left.
        frame::SuggestionList* list = s->majorCard()->suggestions();
        QTRY_COMPARE(list->names(), QStringList{QStringLiteral("Engine overhaul")});
        QCOMPARE(list->noteOf(QStringLiteral("Engine overhaul")), QStringLiteral("3x"));
        QTRY_VERIFY(list->popup()->isVisible());
        s->majorCard()->amountField()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!list->popup()->isVisible());
    }

    // Each row spoils one field and keeps the other valid, so the expected message can only come
    // from the field under test.
    void addingACostIsChecked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank name") << "  "
                                    << "10"
                                    << "Enter a cost name";
        QTest::newRow("zero") << "Tyre"
                              << "0"
                              << "Enter a valid amount";
        QTest::newRow("no amount") << "Tyre"
                                   << ""
                                   << "Enter a valid amount";
    }
    // The service has no stored report here, so the cost list starts empty and must still be empty
    // after the click.
    void addingACostIsChecked() {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, error);
        Harness h(QStringLiteral("admin"));
        auto s = h.screen();
        s->majorCard()->nameField()->setText(name);
        s->majorCard()->amountField()->setText(amount);
        s->majorCard()->addButton()->click();
        QVERIFY(s->sheet().majorCosts.isEmpty());
        QCOMPARE(h.f.notifier.notes.last().text, error);
    }
};

// The widgets need a full QApplication, which this main creates. The moc file is included at the
// end because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRetirementScreen)
#include "tst_retirement_screen.moc"
