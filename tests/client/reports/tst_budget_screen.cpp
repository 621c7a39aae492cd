// The Operational Budget screen against a fake service: who may remove items and finalize, the
// week tags of a list that names its week `week`, the local draft, and what a save sends.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_service.h"
#include "frame/controls/week_item.h"
#include "frame/controls/week_picker.h"
#include "frame/format/draft_store.h"
#include "frame/frame_services.h"
#include "frame/office_clock.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/weekly_screen.h"
#include "frame_fixture.h"
#include "screen_harness.h"
#include "screens/reports/budget_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::FrameFixture;
using B = BudgetSheet;

namespace {

// The preview's period, 2026-03-16 to 2026-03-22, and the draft key for week 12 both depend on
// this day, so they have to be changed together.
const QDate kToday(2026, 3, 18);  // a Wednesday of ISO week 12 of 2026

// `data` is pasted in as JSON text, so it must be valid JSON by itself: "null" gives
// {"success":true,"data":null}.
QByteArray envelope(const QByteArray& data) {
    return "{\"success\":true,\"data\":" + data + "}";
}

// The shared screen harness, answering as the fixture's week.
struct Harness : test::ScreenHarness {
    // The answering function reads `saved` on each request, so a test can still switch it after
    // construction. The clock is fixed here, before a screen exists that could ask for the current
    // week.
    explicit Harness(const QString& role)
        : ScreenHarness([this](const FakeService::Request& r) { return answer(r); }, role) {
        f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
    }
    // A request that is not a GET succeeds with null data. The preview describes week 12 whichever
    // week is asked for, and an unexpected GET gets a 404.
    FakeService::Reply answer(const FakeService::Request& r) {
        const QByteArray path = r.target.split('?').first();
        if (r.method != "GET")
            return {200, envelope("null")};
        if (path.endsWith("/reports/budget"))
            return {200, envelope(saved ? R"([{"year":2026,"week":12,"status":"draft"}])" : "[]")};
        if (path.endsWith("/reports/budget/preview")) {
            const QByteArray report =
                saved ? R"(,"existing_report":{"status":"draft","ticket_expected":5000,
                    "extra_items":[{"name":"Tarpaulin","expected":100,"actual":300,"sort_order":1}]})"
                      : "";
            // The object is left open here so that the saved report, which begins with its own
            // comma, can be added before the closing brace.
            return {200, envelope(R"({"week":12,"year":2026,
                "period":{"start":"2026-03-16","end":"2026-03-22"},"tripage_fnv_trips":8,
                "tripage_kt_trips":5,"tripage_fnv_actual":41000,"tripage_kt_actual":36000)" +
                                  report + "}")};
        }
        return {404, "{}"};
    }
    // Gives the bodies in the order they were sent, comparing the path without its query. A body
    // that is not a JSON object appears as an empty one.
    QList<QJsonObject> bodiesTo(const QByteArray& path) const {
        QList<QJsonObject> found;
        for (const auto& r : fake.requests()) {
            if (r.method == "POST" && r.target.split('?').first().endsWith(path))
                found.append(QJsonDocument::fromJson(r.body).object());
        }
        return found;
    }
    std::unique_ptr<BudgetScreen> screen() {
        auto s = std::make_unique<BudgetScreen>(context(), ReportsService(client()));
        s->resize(1400, 900);
        s->show();
        // On failure QTRY_VERIFY leaves with a plain return, which does not compile in a function
        // that returns a value, hence the lambda. A timeout is recorded as a failure, but the
        // screen is still handed back.
        [&]() { QTRY_VERIFY_WITH_TIMEOUT(s->weekly()->hasDocument(), 10000); }();
        return s;
    }

    // Has to be set before screen() is called, because the document is loaded there.
    bool saved = false;
};

// Selecting the old text first makes the typed keys replace it instead of adding to it.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace

class TestBudgetScreen : public QObject {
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
        h.saved = true;
        auto s = h.screen();
        QTRY_VERIFY(s->hasSavedReport());
        QCOMPARE(s->finalizeButton()->isVisible(), superadmin);
        // The saved report has one extra item, so a superadmin sees one remove button and an admin
        // none.
        QCOMPARE(s->removeButtons().size(), superadmin ? 1 : 0);
        // Expected is 5000 for tickets plus 100 for the item, actual is 300, and 300 - 5100 =
        // -4800. The preview's tripage actuals play no part once a report is saved.
        QCOMPARE(s->varianceLabel()->text(), QStringLiteral("-\u20a64,800.00 (Under Budget)"));
        // Everyone adds an item; the add control waits for a name.
        QVERIFY(!s->addItemButton()->isEnabled());
        s->newItemName()->setText(QStringLiteral("Ropes"));
        s->newItemActual()->setText(QStringLiteral("4800"));
        // click() does nothing on a disabled button, so the name has to be filled in first. The
        // new 4800 raises the actual to 5100 and brings the variance to zero.
        s->addItemButton()->click();
        QCOMPARE(s->sheet().extras.size(), 2);
        QCOMPARE(s->varianceLabel()->text(), QStringLiteral("\u20a60.00"));
        // The status list names its week `week`.
        bool tagged = false;
        for (frame::WeekItem* item : s->weekly()->weekPicker()->weekItems())
            tagged = tagged || item->findChildren<QLabel*>().size() > 0;
        QVERIFY(tagged);
    }

    // Three screens follow one another on the same harness. The drafts live in the harness's
    // services, so they outlast the screen that wrote them.
    void theDraftWaitsLocallyUntilSaved() {
        Harness h(QStringLiteral("admin"));
        const QString key = QStringLiteral("budget_draft_2026_12");
        {
            auto s = h.screen();
            QCOMPARE(s->field(B::TripageFnv, true)->text(), QStringLiteral("41000.00"));
            QCOMPARE(s->tripageLabel(false)->text(), QStringLiteral("Tripage [F&V - 8 trips]"));
            typeInto(s->field(B::Tyres, false), QStringLiteral("50000"));
            // The draft is not there at once after typing, so it is waited for before the screen
            // goes away.
            QTRY_VERIFY(h.f.services().drafts().load(key).has_value());
        }
        {
            // Typing just before another week is chosen is kept for the week it was typed in.
            auto s = h.screen();
            typeInto(s->field(B::Ticket, false), QStringLiteral("700"));
            s->weekly()->selectWeek(11, 2026);
            // Compared without waiting: changing the week must write the pending draft
            // immediately, and under the key of week 12 rather than week 11.
            QCOMPARE(h.f.services().drafts().load(key)->toObject()["ticket_expected"].toDouble(),
                     700.0);
        }
        auto again = h.screen();
        // The amount typed into the first screen has also survived the second screen's edit of
        // another field.
        QCOMPARE(again->field(B::Tyres, false)->text(), QStringLiteral("50000.00"));
        again->saveButton()->click();
        QTRY_COMPARE(h.bodiesTo("/reports/budget").size(), 1);
        const QJsonObject body = h.bodiesTo("/reports/budget").first();
        QCOMPARE(body["tyres_expected"].toDouble(), 50000.0);
        QCOMPARE(body["tripage_kt_actual"].toDouble(), 36000.0);
        QCOMPARE(body["week"].toInt(), 12);
        QTRY_COMPARE(h.f.notifier.notes.last().text,
                     QStringLiteral("Budget report saved successfully"));
        // Once the save has succeeded the local draft must be gone, or it would come up again over
        // the saved figures.
        QVERIFY(!h.f.services().drafts().load(key));
    }
};

QTEST_MAIN(TestBudgetScreen)
#include "tst_budget_screen.moc"
