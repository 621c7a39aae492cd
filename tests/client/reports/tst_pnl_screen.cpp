// The Profit & Loss screen against a fake service: who may remove lines and finalize, the local
// draft of the two charges, what a save sends and clears, the section switch, and the checks of
// the add-repair row.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "fake_service.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/summary_card.h"
#include "frame/controls/week_picker.h"
#include "frame/format/draft_store.h"
#include "frame/frame_services.h"
#include "frame/office_clock.h"
#include "frame/output/export_button.h"
#include "frame/weekly/inline_confirm.h"
#include "frame/weekly/weekly_screen.h"
#include "frame_fixture.h"
#include "screen_harness.h"
#include "screens/reports/pnl_monthly_view.h"
#include "screens/reports/pnl_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::FrameFixture;
using F = PnlStatement;

namespace {

const QDate kToday(2026, 3, 18);  // a Wednesday of ISO week 12 of 2026

QByteArray envelope(const QByteArray& data) {
    return "{\"success\":true,\"data\":" + data + "}";
}

// An unsaved week as the service would propose it. The diesel line repeats the fuel figures,
// 100000 + 50000 = 150000, and the breakages line repeats the 10000 above it, so a total must
// count each of them once.
QByteArray preview(const QByteArray& section) {
    // The two sections differ only in income, which is how the section test tells their answers
    // apart.
    const QByteArray income = section == "kt" ? "90000" : "400000";
    return R"({"week":12,"year":2026,"section":")" + section +
           R"(","period":{"start":"2026-03-16","end":"2026-03-22"},
      "loading_income":)" +
           income +
           R"(,"brewery_fuel":100000,"yard_diesel":50000,"new_sino_fuel":0,
      "tripage":20000,"breakages":10000,"md_ed_salary":0,"lease_rental":0,
      "lines":[{"category":"diesel","label":"Diesel","amount":150000,"is_auto":true,"sort_order":1},
               {"category":"ticket","label":"Ticket","amount":5000,"is_auto":true,"sort_order":2},
               {"category":"breakages","label":"Breakages","amount":10000,"is_auto":true,"sort_order":100}],
      "repair_lines":[]})";
}

// The same week once saved, now with both charges and one repair line. Its lease_rental text is
// searched for and replaced in answer(), so the spelling without a space after the colon must stay
// as it is.
const QByteArray kSaved = R"({"id":3,"week":12,"year":2026,"section":"fnv","status":"draft",
  "loading_income":400000,"brewery_fuel":100000,"yard_diesel":50000,"new_sino_fuel":0,
  "tripage":20000,"breakages":10000,"md_ed_salary":25000,"lease_rental":15000,
  "lines":[{"category":"ticket","label":"Ticket","amount":5000,"is_auto":true,"sort_order":3}],
  "repair_lines":[{"id":1,"repair_category_name_id":4,"label":"Engine","amount":30000,"sort_order":1}],
  "finalizer":null,"finalized_at":null})";

// The shared screen harness, answering as the fixture's week.
struct Harness : test::ScreenHarness {
    explicit Harness(const QString& role)
        : ScreenHarness([this](const FakeService::Request& r) { return answer(r); }, role) {
        // The fixed date decides the week the screen opens on, and it has to match week 12 in the
        // canned answers and in the draft keys.
        f.services().officeClock() = frame::OfficeClock::fixedOn(kToday);
    }
    FakeService::Reply answer(const FakeService::Request& r) {
        const QList<QByteArray> parts = r.target.split('?');
        const QByteArray& path = parts.first();
        // A target without a query has only one part; value(1) then gives an empty array instead
        // of reading past the end, and the section comes out empty.
        const QUrlQuery query(QString::fromUtf8(parts.value(1)));
        const QByteArray section = query.queryItemValue("section").toUtf8();
        // An accepted save is remembered only as its lease rental, which later reads of the saved
        // week give back. It does not set the saved flag, so a week that began unsaved stays
        // unsaved for the fake service.
        if (r.method == "POST" && path.endsWith("/reports/pnl") && !failWrites)
            leaseSaved = QJsonDocument::fromJson(r.body)["lease_rental"].toInteger();
        // Saving and finalizing share this answer, so failWrites refuses both with 422 and the
        // message "Nope". Every branch below therefore deals with GET alone.
        if (r.method != "GET")
            return {failWrites ? 422 : 200,
                    failWrites ? R"({"success":false,"message":"Nope"})" : envelope("null")};
        // Because of endsWith this takes the bare week list only; longer paths such as the preview
        // go on to the branches below.
        if (path.endsWith("/reports/pnl"))
            return {200,
                    envelope(R"([{"year":2026,"week_number":12,"fnv_status":)" +
                             QByteArray(saved ? "\"draft\"" : "null") + R"(,"kt_status":null}])")};
        if (path.endsWith("/reports/pnl/preview"))
            return nothingYet ? FakeService::Reply{404, R"({"success":false,"message":"none"})"}
                              : FakeService::Reply{200, envelope(preview(section))};
        if (path.endsWith("/reports/pnl/repair-categories"))
            return {200, envelope(R"([{"id":4,"name":"Engine"}])")};
        // Only month 2 has a saved week. Its figures add up: expenses are 150000 diesel + 20000 +
        // 10000 + 5000 ticket + 30000 repairs = 215000, and 400000 - 215000 - 25000 - 15000 leaves
        // the net of 145000.
        if (path.endsWith("/reports/pnl/monthly"))
            return {200, query.queryItemValue("month") == "2"
                             ? envelope(R"({"weeks":[{"id":3,"week":9,"loading_income":400000,
                                 "total_diesel":150000,"tripage":20000,"breakages":10000,
                                 "total_expenses":215000,"md_ed_salary":25000,"lease_rental":15000,
                                 "net_profit_loss":145000,"status":"finalized"}],
                                 "totals":{"loading_income":400000,"total_diesel":150000,
                                 "tripage":20000,"breakages":10000,"total_expenses":215000,
                                 "md_ed_salary":25000,"lease_rental":15000,
                                 "net_profit_loss":145000}})")
                             : envelope(R"({"weeks":[],"totals":{}})")};
        // This catches any other path below /reports/pnl/ and so must stay after the preview,
        // category and monthly branches. A week without a saved report is a 200 with null data,
        // not an error. The replacement works on a copy, so kSaved itself is unchanged.
        if (path.contains("/reports/pnl/"))
            return saved && section == "fnv"
                       ? FakeService::Reply{200, envelope(QByteArray(kSaved).replace(
                                                     "\"lease_rental\":15000",
                                                     "\"lease_rental\":" +
                                                         QByteArray::number(leaseSaved)))}
                       : FakeService::Reply{200,
                                            R"({"success":true,"data":null,"message":"none"})"};
        return {404, "{}"};
    }
    // Refused writes are returned too, since the fake service's requests are searched whatever the
    // answer was. The path is matched at its end with the query cut off, so "/reports/pnl" does
    // not pick up "/reports/pnl/finalize".
    QList<QJsonObject> bodiesTo(const QByteArray& path) const {
        QList<QJsonObject> found;
        for (const auto& r : fake.requests()) {
            if (r.method == "POST" && r.target.split('?').first().endsWith(path))
                found.append(QJsonDocument::fromJson(r.body).object());
        }
        return found;
    }
    std::unique_ptr<PnlScreen> screen() {
        auto s = std::make_unique<PnlScreen>(context(), ReportsService(client()));
        s->resize(1400, 900);
        s->show();
        // QTRY_VERIFY leaves its function with a plain return when it fails, which would not
        // compile in one that returns a pointer. The lambda gives it a void function to leave; the
        // failure is still recorded and the screen is returned either way.
        [&]() {
            QTRY_VERIFY_WITH_TIMEOUT(
                s->weekly()->hasDocument() && s->figureField(F::LoadingIncome) != nullptr, 10000);
        }();
        return s;
    }

    bool saved = false;
    bool failWrites = false;
    // It starts at the amount in kSaved, so the saved week reads as written there until a test
    // saves another one.
    qint64 leaseSaved = 15000;
    // When set, the preview answers 404, so the week has neither a saved report nor a proposal.
    bool nothingYet = false;
};

// Selecting all first makes the typed text replace the old amount. Key events make QLineEdit emit
// textEdited, which setText does not.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace

// Each test has its own Harness, so flags, drafts, notes and recorded requests do not carry over.
// Flags that shape the first load are set before the screen is made, because it starts asking
// then. Amounts travel in the JSON as naira, while kobo() counts hundredths: 25000 becomes
// 2500000.
class TestPnlScreen : public QObject {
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
        // Without the right to remove lines the buttons are not merely hidden: the list of them is
        // empty.
        QCOMPARE(s->removeButtons().size(), superadmin ? 2 : 0);
        QVERIFY(s->saveButton()->isVisible());
        // Everyone adds repair lines.
        s->repairName()->setText(QStringLiteral("Tyres"));
        s->repairAmount()->setText(QStringLiteral("100"));
        s->addRepairButton()->click();
        QCOMPARE(s->statement().repairLines().size(), 2);
        // The saved 30000 and the new 100 make 30100 naira, or 3010000 kobo.
        QCOMPARE(s->statement().totals().totalRepairs.kobo(), qint64(3010000));
    }

    void theChargesWaitInTheLocalDraft() {
        Harness h(QStringLiteral("admin"));
        // The key is made of year, week and section, so each week of each section has a draft of
        // its own.
        const QString key = QStringLiteral("pnl_draft_2026_12_fnv");
        {
            // The inner block destroys this first screen. The draft store belongs to the harness
            // and outlives it, so the second screen can only know the amount from there.
            auto s = h.screen();
            QVERIFY(!h.f.services().drafts().load(key));
            typeInto(s->figureField(F::MdEdSalary), QStringLiteral("25000"));
            // 400000 income less 150000 diesel, 20000 tripage, 10000 breakages and 5000 ticket is
            // 215000, and less the typed 25000 it is 190000. Counting the diesel line on top of
            // the fuel figures would give 40000.
            QCOMPARE(s->netLabel()->text(), QStringLiteral("\u20a6190,000.00"));
            // The draft may be written some time after the typing, hence the wait.
            QTRY_VERIFY(h.f.services().drafts().load(key).has_value());
            QCOMPARE(h.f.services().drafts().load(key)->toObject()["md_ed_salary"].toDouble(),
                     25000.0);
        }
        auto again = h.screen();
        QCOMPARE(again->figureField(F::MdEdSalary)->text(), QStringLiteral("25000.00"));
        // Saving a draft sends the statement and lets the local draft go.
        typeInto(again->figureField(F::LeaseRental), QStringLiteral("15000"));
        again->saveButton()->click();
        QTRY_COMPARE(h.bodiesTo("/reports/pnl").size(), 1);
        const QJsonObject body = h.bodiesTo("/reports/pnl").first();
        QCOMPARE(body["section"].toString(), QStringLiteral("fnv"));
        QCOMPARE(body["md_ed_salary"].toDouble(), 25000.0);
        QCOMPARE(body["lease_rental"].toDouble(), 15000.0);
        QStringList order;
        for (const auto& l : body["lines"].toArray())
            order.append(l.toObject()["category"].toString() + QLatin1Char('/') +
                         QString::number(l.toObject()["sort_order"].toInt()));
        // The preview had no tripage line. The statement sends one in second place, which moves
        // the ticket from 2 to 3, while breakages keeps 100 and stays last.
        QCOMPARE(order, QStringList({"diesel/1", "tripage/2", "ticket/3", "breakages/100"}));
        // The request is recorded before its answer reaches the screen, so the note needs a wait
        // of its own.
        QTRY_VERIFY(!h.f.notifier.notes.isEmpty());
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("P&L report saved successfully"));
        QVERIFY(!h.f.services().drafts().load(key));
    }

    void aSavedWeekDropsItsDraftAndFinalizes() {
        Harness h(QStringLiteral("superadmin"));
        // A stale draft is planted before the screen opens, with an amount of 1 that cannot be
        // mistaken for the saved 25000.
        h.f.services().drafts().save(QStringLiteral("pnl_draft_2026_12_fnv"),
                                     QJsonObject{{"md_ed_salary", 1}});
        h.saved = true;
        auto s = h.screen();
        QTRY_VERIFY(s->hasSavedReport());
        QVERIFY(!h.f.services().drafts().load(QStringLiteral("pnl_draft_2026_12_fnv")));
        QCOMPARE(s->statement().figure(F::MdEdSalary).kobo(), qint64(2500000));
        s->finalizeButton()->click();
        QVERIFY(s->confirmation()->isVisible());
        h.failWrites = true;
        s->confirmation()->confirmButton()->click();
        // The count of one also shows that the finalize button itself sent nothing; only the
        // confirm button does.
        QTRY_COMPARE(h.bodiesTo("/reports/pnl/finalize").size(), 1);
        QTRY_VERIFY(!h.f.notifier.notes.isEmpty());
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Nope"));
        // After a refusal the confirmation stays open, so the user can try again without starting
        // over.
        QVERIFY(s->confirmation()->isVisible());
        h.failWrites = false;
        s->confirmation()->confirmButton()->click();
        QTRY_COMPARE(h.f.notifier.notes.last().text,
                     QStringLiteral("P&L report finalized successfully"));
        QVERIFY(!s->confirmation()->isVisible());
        QCOMPARE(h.bodiesTo("/reports/pnl/finalize").last()["repair_lines"].toArray().size(), 1);
    }

    // Finalizing straight after a save, before the week's answer is in again, sends the figures
    // just saved, not the ones the screen held before the save.
    void aFinalizeRightAfterASaveSendsWhatWasSaved() {
        Harness h(QStringLiteral("superadmin"));
        h.saved = true;
        auto s = h.screen();
        QTRY_VERIFY(s->hasSavedReport());
        typeInto(s->figureField(F::LeaseRental), QStringLiteral("18000"));
        // Whatever the week's answers bring in from here on.
        QList<qint64> shown;
        // The listener is connected after the typing and before the save, so it sees every
        // document change from the save onwards, including a reload that would bring back an old
        // amount.
        connect(s->weekly(), &frame::WeeklyScreen::documentChanged, s.get(),
                [&]() { shown.append(s->statement().figure(F::LeaseRental).kobo()); });
        s->saveButton()->click();
        QTRY_VERIFY(!h.f.notifier.notes.isEmpty());
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("P&L report saved successfully"));
        // The saved figure must stand as soon as the note is shown, without waiting for the week
        // to be read again.
        QCOMPARE(s->statement().figure(F::LeaseRental).kobo(), qint64(1800000));
        s->finalizeButton()->click();
        s->confirmation()->confirmButton()->click();
        QTRY_COMPARE(h.bodiesTo("/reports/pnl/finalize").size(), 1);
        QCOMPARE(h.bodiesTo("/reports/pnl/finalize").first()["lease_rental"].toDouble(), 18000.0);
        QTRY_COMPARE(h.f.notifier.notes.last().text,
                     QStringLiteral("P&L report finalized successfully"));
        QTRY_COMPARE(s->statement().figure(F::LeaseRental).kobo(), qint64(1800000));
        // An empty list would pass the comparison below, so this makes sure at least one change
        // was seen.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, QList<qint64>(shown.size(), 1800000));
    }

    // A week with nothing to show still has its switches, and the month opens from them.
    void theSwitchesStandBeforeAWeekHasAnything() {
        Harness h(QStringLiteral("admin"));
        h.nothingYet = true;
        // Harness::screen() waits for a document, which never comes while the preview answers 404,
        // so the screen is built by hand.
        PnlScreen s(h.context(), ReportsService(h.client()));
        s.resize(1400, 900);
        s.show();
        QTRY_VERIFY(s.weekly()->hasWeek());
        // The buttons are checked only after the first requests have gone out, not in the state
        // before any loading.
        QTRY_VERIFY(h.fake.requests().size() >= 3);
        QVERIFY(s.viewButton(true)->isVisible());
        QVERIFY(s.sectionButton(QStringLiteral("kt"))->isVisible());
        QVERIFY(!s.weekly()->exportButton()->isVisible());
        s.viewButton(true)->click();
        QVERIFY(s.isMonthly());
        QTRY_VERIFY(s.monthlyView()->isVisible());
    }

    void theSectionSwitchResetsAndAsksAgain() {
        Harness h(QStringLiteral("admin"));
        auto s = h.screen();
        QCOMPARE(s->statement().figure(F::LoadingIncome).kobo(), qint64(40000000));
        s->sectionButton(QStringLiteral("kt"))->click();
        // Nothing of F&V stays while the KT answers are on their way.
        QCOMPARE(s->statement().figure(F::LoadingIncome).kobo(), qint64(0));
        QTRY_COMPARE(s->statement().figure(F::LoadingIncome).kobo(), qint64(9000000));
        bool askedKt = false;
        for (const auto& r : h.fake.requests())
            askedKt = askedKt || (r.target.contains("/reports/pnl/preview") &&
                                  r.target.contains("section=kt"));
        QVERIFY(askedKt);
    }

    void theMonthlyView() {
        Harness h(QStringLiteral("admin"));
        auto s = h.screen();
        // The month in this key counts from zero: "2026-01" opens February, and the fake service
        // has data only when asked for month 2.
        s->weekly()->weekPicker()->monthActionTriggered(QStringLiteral("2026-01"));
        QVERIFY(s->isMonthly());
        PnlMonthlyView* m = s->monthlyView();
        QTRY_COMPARE(m->weeksLine()->text(), QStringLiteral("F&V Fleet — 1 week of data"));
        QCOMPARE(m->heading()->text(), QStringLiteral("Monthly P&L — February 2026"));
        QCOMPARE(m->cards().at(3)->valueText(), QStringLiteral("₦145,000.00"));
        // One saved week and the row of totals below it.
        QCOMPARE(m->model()->rowCount(), 2);
        QCOMPARE(m->model()->index(0, 9).data().toString(), QStringLiteral("Final"));
        QCOMPARE(m->model()->index(1, 0).data().toString(), QStringLiteral("Total"));
        // The current month has nothing saved yet.
        s->viewButton(true)->click();
        QTRY_COMPARE(m->emptyText()->text(),
                     QStringLiteral("No P&L reports saved for March 2026. Save weekly reports "
                                    "first."));
        // Choosing a week goes back to it.
        s->weekly()->selectWeek(11, 2026);
        QVERIFY(!s->isMonthly());
    }

    void aBlankRepairNameAddsNothing() {
        Harness h(QStringLiteral("admin"));
        auto s = h.screen();
        // The name is only spaces while the amount is valid, so the name alone must stop the line
        // from being added.
        s->repairName()->setText(QStringLiteral("   "));
        s->repairAmount()->setText(QStringLiteral("50"));
        s->addRepairButton()->click();
        QCOMPARE(s->statement().repairLines().size(), 0);
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Enter a repair category name"));
    }
};

QTEST_MAIN(TestPnlScreen)
#include "tst_pnl_screen.moc"
