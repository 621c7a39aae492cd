/*
 * Tests how a list screen changes a record: ask the user, run the call, report the result, fetch
 * the affected lists again. No service takes part. Each test hands over a bare reply object and
 * ends it by hand with a chosen outcome, which makes the time between start and answer visible.
 * The fixture collects the notes, and a small query that counts its fetches shows whether a list
 * was reloaded. The tables name outcomes as short words, and notes start with "+" for success or
 * "-" for failure.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "frame/cache/query_cache.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/spinner.h"
#include "frame/frame_services.h"
#include "frame/screen_context.h"
#include "frame_fixture.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::frame;
using brenmoor::test::FrameFixture;

namespace {

// What the fixture's screens are built with, for a user of `role`.
ScreenContext contextOf(FrameFixture& f, const QString& role) {
    // Access is built from the role passed in and not from the user signed in to the fixture. The
    // context points to the fixture's window, so the fixture must outlive whatever is built with
    // it.
    FrameServices& s = f.services();
    return {f.app(),         s.cache(),        s.look(),          s.downloads(), s.drafts(),
            s.officeClock(), Access(role, {}), brenmoor::Route{}, &f.window()};
}

// How a pretend call ends: "ok", a refusal with a message, one with field errors only, or no
// answer at all.
void finish(ServiceReply* reply, const QString& outcome) {
    // Ends the reply exactly once, by success or by failure. The success carries an empty data
    // object.
    if (outcome == QLatin1String("ok")) {
        reply->succeed({200, QJsonObject{{QStringLiteral("data"), QJsonObject{}}}, {}});
        return;
    }
    // The outcome "none" matches neither branch below, so the error keeps its default status and
    // an empty body, as when nothing came back.
    ServiceError error;
    if (outcome == QLatin1String("message")) {
        error.status = 403;
        error.rawBody = R"({"message":"Only superadmins may do that"})";
    } else if (outcome == QLatin1String("fields")) {
        error.status = 422;
        error.rawBody = R"({"errors":{"plate_number":["The plate is taken"],"year":["Too old"]}})";
    }
    // The parsed body is derived from the raw one and so has to follow the branches. An empty raw
    // body parses to an empty object.
    error.body = QJsonDocument::fromJson(error.rawBody).object();
    reply->fail(error);
}

// A shown list under the resource name "things" that counts its fetches.
struct ShownList {
    // The fetch function captures this object's address, so a ShownList must stay where it was
    // built and must not be copied or moved.
    explicit ShownList(QueryCache& cache) : query(&cache) {
        query.setKey({QStringLiteral("things"), 1},
                     [this](std::function<void(QVariant)> done, std::function<void()>) {
                         // Answers at once with the running number: the first load makes it 1, and
                         // each reload adds one.
                         ++fetches;
                         done(QVariant(fetches));
                     });
    }
    Query query;
    int fetches = 0;
};

}  // namespace

// The change flow of list screens: what the user is asked, told and shown, and which lists are
// fetched again.
class TestRecordActions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the description is asked for before any
    // test builds its fixture.
    void initTestCase() { FrameFixture::description(); }

    void askThenRun_data();
    void askThenRun();
    void followSave_data();
    void followSave();
    void deleteControl_data();
    void deleteControl();
};

void TestRecordActions::askThenRun_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("fetches");  // of the shown list, 1 at the start
    QTest::newRow("cancelled") << false << ""
                               << "" << 1;
    // Success is the one row in which the list is fetched again. After a refusal nothing has
    // changed, so the shown list stays valid.
    QTest::newRow("done") << true << "ok"
                          << "+Truck deleted successfully" << 2;
    QTest::newRow("refused with a message") << true << "message"
                                            << "-Only superadmins may do that" << 1;
    QTest::newRow("no answer") << true << "none"
                               << "-Failed to delete truck" << 1;
}

// Follows one deletion from the question to the reloaded list. Record id 7 ties the run to its
// busy state.
void TestRecordActions::askThenRun() {
    QFETCH(bool, confirmed);
    QFETCH(QString, outcome);
    QFETCH(QString, note);
    QFETCH(int, fetches);
    FrameFixture f;
    f.signIn(QStringLiteral("superadmin"));
    f.window().show();
    // The window owns this widget. The fixture is declared before the actions, so the actions go
    // first and never hold a deleted screen.
    auto* screen = new QWidget(&f.window());
    RecordActions actions(contextOf(f, QStringLiteral("superadmin")), screen);
    ShownList list(f.services().cache());
    QSignalSpy busy(&actions, &RecordActions::busyChanged);
    // Stays null until the start function runs, which shows whether the call was made before the
    // user agreed.
    ServiceReply* reply = nullptr;

    actions.confirmThenRun(
        7,
        RecordActions::deleteQuestion(QStringLiteral("Delete Truck"),
                                      QStringLiteral("truck KJA-1")),
        [&reply]() { return reply = new ServiceReply; },
        {QStringLiteral("Truck deleted successfully"), QStringLiteral("Failed to delete truck")},
        {QStringLiteral("things")});
    // The dialog does not block: confirmThenRun has already returned while it is open, so the test
    // can look at it and press its buttons.
    auto* dialog = f.window().findChild<ConfirmDialog*>();
    QVERIFY(dialog && dialog->isOpen());
    bool asked = false;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        asked =
            asked || l->text() == QStringLiteral("Are you sure you want to delete truck KJA-1?");
    QVERIFY(asked);
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Delete"));
    // Cancelling has to leave no trace: no call, no change of the busy state and no note.
    if (!confirmed) {
        dialog->cancelButton()->click();
        QVERIFY(!reply);
        QCOMPARE(busy.count(), 0);
        QVERIFY(f.notifier.notes.isEmpty());
        return;
    }
    dialog->confirmButton()->click();
    QVERIFY(reply);
    // Between the click and the answer the record counts as busy. The signal comes twice in all,
    // once at the start and once at the end.
    QVERIFY(actions.isBusy(7));
    QCOMPARE(busy.count(), 1);
    finish(reply, outcome);
    QVERIFY(!actions.isBusy(7));
    QCOMPARE(busy.count(), 2);
    // The size is checked first because first() may not be called on an empty list.
    QCOMPARE(f.notifier.notes.size(), 1);
    QCOMPARE((f.notifier.notes.first().success ? QStringLiteral("+") : QStringLiteral("-")) +
                 f.notifier.notes.first().text,
             note);
    // The reload may come later through the event loop, so the count is awaited instead of
    // compared once.
    QTRY_COMPARE(list.fetches, fetches);
}

// The enum values travel as int, so the table needs no registered type for them. The test casts
// them back.
void TestRecordActions::followSave_data() {
    QTest::addColumn<int>("errors");  // RecordActions::SaveErrors
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("saved");
    const int message = int(RecordActions::SaveErrors::Message);
    const int fields = int(RecordActions::SaveErrors::FirstFieldError);
    QTest::newRow("saved") << message << "ok"
                           << "+Truck created successfully!" << true;
    QTest::newRow("message") << message << "message"
                             << "-Only superadmins may do that" << false;
    // A body with field errors alone has no "message", so the message rule falls back to the
    // caller's text.
    QTest::newRow("field errors, message rule") << message << "fields"
                                                << "-Failed to save truck" << false;
    // With the same body the field rule shows the first error, the one for plate_number, and
    // leaves out the one for year.
    QTest::newRow("field errors, field rule") << fields << "fields"
                                              << "-The plate is taken" << false;
    QTest::newRow("no answer, field rule") << fields << "none"
                                           << "-Failed to save truck" << false;
}

void TestRecordActions::followSave() {
    QFETCH(int, errors);
    QFETCH(QString, outcome);
    QFETCH(QString, note);
    QFETCH(bool, saved);
    FrameFixture f;
    auto* screen = new QWidget(&f.window());
    RecordActions actions(contextOf(f, QStringLiteral("admin")), screen);
    ShownList list(f.services().cache());
    auto* reply = new ServiceReply;
    int closed = 0;
    // Unlike confirmThenRun, save takes a reply that is already running, so there is no question
    // and no start function. The closing callback is counted to show that a form stays open after
    // a failure.
    actions.save(
        reply,
        {QStringLiteral("Truck created successfully!"), QStringLiteral("Failed to save truck")},
        {QStringLiteral("things")}, [&closed]() { ++closed; }, RecordActions::SaveErrors(errors));
    finish(reply, outcome);
    QCOMPARE(f.notifier.notes.size(), 1);
    QCOMPARE((f.notifier.notes.first().success ? QStringLiteral("+") : QStringLiteral("-")) +
                 f.notifier.notes.first().text,
             note);
    QCOMPARE(closed, saved ? 1 : 0);
    QTRY_COMPARE(list.fetches, saved ? 2 : 1);
}

// An empty "shown" means that the user gets no control at all.
void TestRecordActions::deleteControl_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("look");  // RecordActions::BusyLook
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("shown");  // "", "spinner", "button", "disabled loader"
    const int none = int(RecordActions::BusyLook::None);
    const int spinner = int(RecordActions::BusyLook::Spinner);
    const int loader = int(RecordActions::BusyLook::LoaderIcon);
    // The admin role may not delete trucks, so the control is left out instead of being shown
    // disabled.
    QTest::newRow("admin") << "admin" << spinner << false << "";
    QTest::newRow("superadmin") << "superadmin" << spinner << false << "button";
    QTest::newRow("busy, spinner") << "superadmin" << spinner << true << "spinner";
    QTest::newRow("busy, loader") << "superadmin" << loader << true << "disabled loader";
    QTest::newRow("busy, unmarked") << "superadmin" << none << true << "button";
}

void TestRecordActions::deleteControl() {
    QFETCH(QString, role);
    QFETCH(int, look);
    QFETCH(bool, busy);
    QFETCH(QString, shown);
    FrameFixture f;
    auto* screen = new QWidget(&f.window());
    RecordActions actions(contextOf(f, role), screen);
    ServiceReply* running = nullptr;
    // The run uses id 3, the same as the control below, because the busy look depends on the
    // record. It is left unanswered so that the control is built while busy.
    if (busy)
        actions.run(3, [&running]() { return running = new ServiceReply; }, {}, {});
    int clicks = 0;
    // The caller owns the returned control, and a null pointer means that the role may not use it.
    std::unique_ptr<QWidget> control(
        actions.deleteControl(GuardedAction::DeleteTruck, 3, QStringLiteral("deleteTruck"),
                              RecordActions::BusyLook(look), [&clicks]() { ++clicks; }));
    if (shown.isEmpty()) {
        QVERIFY(!control);
        return;
    }
    QVERIFY(control);
    if (shown == QLatin1String("spinner")) {
        QVERIFY(qobject_cast<Spinner*>(control.get()));
        // The spinner must not carry the button's object name, or a lookup by that name would find
        // something that can't be clicked.
        QVERIFY(control->objectName() != QLatin1String("deleteTruck"));
    } else {
        auto* button = qobject_cast<QToolButton*>(control.get());
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("deleteTruck"));
        QCOMPARE(button->toolTip(), QStringLiteral("Delete"));
        QCOMPARE(button->isEnabled(), shown == QLatin1String("button"));
        // Qt ignores click() on a disabled button, so the loader look must count 0 clicks, while
        // the unmarked busy button still counts 1.
        button->click();
        QCOMPARE(clicks, shown == QLatin1String("button") ? 1 : 0);
    }
    // Answers the call while the actions are still alive, so the run does not stay open when the
    // test ends.
    if (running)
        finish(running, QStringLiteral("ok"));
}

QTEST_MAIN(TestRecordActions)
#include "tst_record_actions.moc"
