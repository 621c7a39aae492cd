// The weekly breakage entry screen: a week without rows shows none of the last week's, the entry
// cells are typed in place and saved when left, and a trip's rows end on a heavier rule.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/summary_card.h"
#include "frame/frame_services.h"
#include "frame/list/text_cell_delegate.h"
#include "screen_harness.h"
#include "screens/breakages/breakage_entry_screen.h"
#include "screens/breakages/breakage_grid_model.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Week 10 runs from Monday 3 to Sunday 9 March, so it also holds the date the rows carry.
const QDate kToday(2025, 3, 5);  // ISO week 10 of 2025; week 9 has no trips

// Wraps a payload as the service's success answer. A paged list has a second "data" inside this
// one, as in the products answer below.
QByteArray envelope(const QJsonValue& data) {
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson();
}

// The two numbers differ in use: the trip id groups rows and names the path of a save, while the
// trip product id tells apart two rows of one trip. A null breakage means that nothing has been
// entered yet.
QJsonObject row(int trip, int tripProduct) {
    return {{"id", trip},
            {"trip_product_id", tripProduct},
            {"product_id", 1},
            {"product_name", "Star Lager 60cl"},
            {"quantity", 120},
            {"date", "2025-03-04"},
            {"truck_no", "LAG-101"},
            {"driver_name", "Musa Bello"},
            {"customer", "Shoprite Lekki"},
            {"location", "Lekki"},
            {"waybill_number", QString("W-%1").arg(trip)},
            {"breakage", QJsonValue::Null}};
}

// The query is cut off first so that the path can be matched by its ending. Any PUT succeeds,
// whatever its path or body.
FakeService::Reply answer(const FakeService::Request& r) {
    const QByteArray path = r.target.split('?').first();
    if (r.method == "PUT")
        return {200, envelope(QJsonObject{})};
    // The price list has to answer for the grid to show anything in bottle mode: it is the bottle
    // price of 60 that makes the rows of product 1 bottle rows. With last_page at 1, the first
    // page is the whole list.
    if (path.endsWith("/products"))
        return {200,
                envelope(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1},
                                                                     {"quantity_per_crate", 12},
                                                                     {"product_price", 9600},
                                                                     {"crate_price", 1500},
                                                                     {"bottle_price", 60}}}},
                                     {"current_page", 1},
                                     {"last_page", 1}})};
    // Week 10 gives three rows, two of trip 1 and one of trip 2; any other week gives an empty
    // list, not an error.
    if (path.endsWith("/breakages/weekly")) {
        const bool week10 = ScreenHarness::queryOf(r).queryItemValue("week") == "10";
        return {
            200,
            envelope(QJsonObject{{"trips", week10 ? QJsonArray{row(1, 11), row(1, 12), row(2, 21)}
                                                  : QJsonArray{}}})};
    }
    return {200, envelope(QJsonObject{})};
}

struct Screen {
    // The comma expression pins the office clock to kToday before it yields the context, so the
    // clock is set by the time the screen's constructor runs. The tests rely on this: they expect
    // the rows of week 10 without choosing a week first.
    Screen()
        : screen((h.f.services().officeClock() = frame::OfficeClock::fixedOn(kToday), h.context()),
                 BreakagesService(h.client())) {}
    // Must stay above the screen: members are built in the order of their declaration, and the
    // screen's initialiser already uses h.
    ScreenHarness h{answer, QStringLiteral("admin"), QStringLiteral("admin_logistic")};
    BreakageEntryScreen screen;
};

// Finds an entry field by its place in the mode's own column list, so the tests hold no fixed
// numbers for it; -1 means the mode has no such column.
int entryColumn(BreakageMode mode, EntryField field) {
    const auto& columns = BreakageGrid::columns(mode);
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).entry == field)
            return c;
    }
    return -1;
}

}  // namespace

class TestBreakageEntryScreen : public QObject {
    Q_OBJECT

private slots:
    // Moving to a week without rows empties the grid at once, tells so, and leaves nothing to
    // export; the week with rows brings them back.
    void emptyWeekEmptiesTheGrid() {
        Screen s;
        BreakageEntryScreen& screen = s.screen;
        QTRY_COMPARE(screen.model()->rowCount(), 3);
        QVERIFY(screen.exportButton()->isEnabled());
        auto* empty = screen.findChild<QLabel*>(QStringLiteral("breakageEmpty"));
        QVERIFY(empty != nullptr);

        // The next two checks are not retried on purpose: the old rows and the export must be gone
        // when the call returns, before the reply for week 9 has arrived.
        screen.selectWeek(9, 2025);
        QCOMPARE(screen.model()->rowCount(), 0);
        QVERIFY(!screen.exportButton()->isEnabled());
        // The screen is never shown in this test, so isVisible() would be false throughout;
        // isVisibleTo asks whether the label would show if the screen did.
        QTRY_VERIFY(empty->isVisibleTo(&screen));
        QCOMPARE(empty->text(), QStringLiteral("No trips found for this week (Bottles)"));
        QCOMPARE(screen.cards().at(0)->valueText(), QStringLiteral("0"));

        screen.selectWeek(10, 2025);
        QTRY_COMPARE(screen.model()->rowCount(), 3);
        QVERIFY(screen.exportButton()->isEnabled());
        QVERIFY(!empty->isVisibleTo(&screen));
    }

    // A typed count saves its row as soon as the cell is left with Tab, which goes on to the
    // row's next entry cell; the figures follow the typing.
    void typedCellSavesWhenLeft() {
        Screen s;
        BreakageEntryScreen& screen = s.screen;
        screen.resize(1200, 700);
        screen.show();
        // Unlike the other tests here, this one needs a window on screen, as Tab has to move the
        // focus from one cell editor to the next.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTRY_COMPARE(screen.model()->rowCount(), 3);
        QLineEdit* reject = screen.entryCell(0, EntryField::CustomerReject);
        QVERIFY(reject != nullptr);
        // Selects the cell's present text so that the 3 replaces it instead of being added to it.
        QTest::keyClick(reject, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(reject, QStringLiteral("3"));
        // Typing alone marks the row as waiting to be saved; the request itself is looked for
        // after the Tab.
        QCOMPARE(screen.pendingSaves(), 1);
        // The figure two columns to the right of the entry cell counts bottles: 3 crates of 12
        // make 36. It is read before any save, so it comes from the typed text.
        QCOMPARE(screen.model()
                     ->index(0, entryColumn(BreakageMode::Bottle, EntryField::CustomerReject) + 2)
                     .data()
                     .toString(),
                 QStringLiteral("36"));
        QTest::keyClick(reject, Qt::Key_Tab);
        // The path ends on the trip id, 1, not on the trip product id, 11.
        QTRY_COMPARE(s.h.requestsTo("PUT", "/breakages/weekly/1").size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(s.h.requestsTo("PUT", "/breakages/weekly/1").first().body)
                .object();
        QCOMPARE(body.value("customer_reject").toDouble(), 3.0);
        QCOMPARE(body.value("product_id").toInt(), 1);
        auto* cells = qobject_cast<frame::TextCellDelegate*>(screen.table()->itemDelegateForColumn(
            entryColumn(BreakageMode::Bottle, EntryField::FullBottleReturn)));
        QVERIFY(cells != nullptr);
        // Retried, since the next editor may open a little after the key press; the row is checked
        // as well, because Tab must not drop to the line below.
        QTRY_COMPARE(cells->editedIndex().column(),
                     entryColumn(BreakageMode::Bottle, EntryField::FullBottleReturn));
        QCOMPARE(cells->editedIndex().row(), 0);
    }

    // The last row of each trip carries the heavier rule, the last row of the grid none.
    void tripsEndOnAHeavierRule() {
        Screen s;
        QTRY_COMPARE(s.screen.model()->rowCount(), 3);
        QList<bool> rules;
        for (int r = 0; r < 3; ++r)
            rules.append(s.screen.model()->index(r, 0).data(frame::HeavyRuleRole).toBool());
        // Rows 0 and 1 belong to trip 1 and row 2 to trip 2, so the rule falls under row 1 alone.
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(rules, (QList<bool>{false, true, false}));
    }
};

QTEST_MAIN(TestBreakageEntryScreen)
#include "tst_breakage_entry_screen.moc"
