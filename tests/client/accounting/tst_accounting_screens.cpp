/*
 * Drives the chart of accounts, voucher and mapping screens against a fake service, and checks
 * both what they show and what they send. A test builds a harness with a role, constructs the
 * screen on the harness's context and client, and waits for the loaded rows or pickers before
 * acting. The canned replies keep no state: a write changes nothing in later reads, so saves are
 * judged by the recorded request and the note shown. Where a date matters, the clock is fixed
 * before the screen exists.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "fake_service.h"
#include "frame/cache/query_cache.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/frame_services.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/accounting/chart_screen.h"
#include "screens/accounting/mappings_screen.h"
#include "screens/accounting/voucher_form.h"
#include "screens/accounting/vouchers_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Picks the reply by the end of the path. The groups and ledgers branches ignore the method, while
// vouchers and mappings match GET only, so their writes fall through to the empty object. A GET
// that matches no branch gets null data.
FakeService::Reply answer(const FakeService::Request& r) {
    // The query is cut off so that "/accounting/vouchers?page=2" still ends with
    // "/accounting/vouchers"; the second page therefore gets the same reply as the first.
    const QByteArray path = r.target.split('?').first();
    QByteArray data = "null";
    if (path.endsWith("/accounting/groups")) {
        // Two groups and two ledgers pair every kind of row with is_system true and false, which
        // is what the rights checks need: Assets and Cash at Hand are system rows, Petty Cash and
        // Vehicle Costs are not.
        data = R"([{"id":1,"name":"Assets","nature":"asset","parent_id":null,"is_system":true,
                    "children":[],"ledger_accounts":[
                      {"id":10,"name":"Cash at Hand","code":"1101","is_system":true,"is_active":true,
                       "opening_balance":0,"opening_balance_type":"Dr"},
                      {"id":11,"name":"Petty Cash","code":null,"is_system":false,"is_active":false,
                       "opening_balance":250.5,"opening_balance_type":"Cr"}]},
                   {"id":2,"name":"Vehicle Costs","nature":"expense","parent_id":null,"is_system":false,
                    "children":[],"ledger_accounts":[]}])";
    } else if (path.endsWith("/accounting/ledgers")) {
        // Each ledger has a different nature, so a picker narrowed by nature offers fewer than
        // three, while the voucher form offers all of them.
        data =
            R"([{"id":10,"code":"1101","name":"Cash at Hand","account_group":{"name":"Cash","nature":"asset"}},
                   {"id":12,"code":"5201","name":"Diesel","account_group":{"name":"Fuel","nature":"expense"}},
                   {"id":13,"code":"2101","name":"Payables","account_group":{"name":"Pay","nature":"liability"}}])";
    } else if (path.endsWith("/accounting/vouchers") && r.method == "GET") {
        // The paging fields stand apart from the rows: one voucher is sent, but 213 in total at 50
        // per page makes 5 pages.
        data =
            R"({"data":[{"id":3,"voucher_number":"JV-0003","voucher_type":"journal","date":"2026-03-05",
                   "narration":null,"status":"posted","is_auto_posted":true,"lines":[
                   {"ledger_account_id":12,"debit_amount":0,"credit_amount":0},
                   {"ledger_account_id":10,"debit_amount":0,"credit_amount":0}]}],
                   "current_page":1,"last_page":5,"total":213,"from":1,"to":50,"per_page":50})";
    } else if (path.endsWith("/accounting/mappings") && r.method == "GET") {
        // Two keys have a ledger and three have none. The key "cash" has no prefix before a dot,
        // unlike the other four.
        data = R"([{"mapping_key":"system.cash","label":"Cash","ledger_account_id":10},
                   {"mapping_key":"retirement.diesel","label":"Diesel","ledger_account_id":12},
                   {"mapping_key":"invoice.payable","label":"Payable","ledger_account_id":null},
                   {"mapping_key":"salary.paye","label":"PAYE","ledger_account_id":null},
                   {"mapping_key":"cash","label":"Odd","ledger_account_id":null}])";
    } else if (r.method != "GET") {
        // Reached by voucher posts and deletes and by the saving of mappings.
        data = "{}";
    }
    // The data is pasted in as JSON text, so each branch above must leave valid JSON in it.
    return {r.method == "POST" ? 201 : 200, "{\"success\":true,\"data\":" + data + "}"};
}

// Asks the row delegate which actions it grants the record in this row. The ids keep the
// delegate's order, so comparisons with the result check order as well as content.
QStringList actionIds(frame::DataTable* table, int row) {
    QStringList ids;
    const QJsonObject record = table->model()->index(row, 0).data(frame::RecordRole).toJsonObject();
    for (const frame::RowAction& a : table->rowDelegate()->actionsOf(record))
        ids.append(a.id);
    return ids;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot with the same name and
// "_data" supplies rows. Harness and screen are locals of the test, so every row starts with new
// ones.
class TestAccountingScreens : public QObject {
    Q_OBJECT

private slots:
    void chartRights_data();
    void chartRights();
    void chartWithoutAccounts_data();
    void chartWithoutAccounts();
    void voucherLines();
    void voucherDelete_data();
    void voucherDelete();
    void mappingsSave();
};

// Only the superadmin may change the chart; the accounting admin sees the same rows without any
// actions.
void TestAccountingScreens::chartRights_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("adminType");
    QTest::addColumn<bool>("changes");
    QTest::newRow("superadmin") << "superadmin"
                                << "" << true;
    QTest::newRow("accounting admin") << "admin"
                                      << "admin_accounting" << false;
}

// Checks rights, cell texts, row marks and folding on one loaded chart. The fixed row numbers
// below hold only while the canned groups keep their order.
void TestAccountingScreens::chartRights() {
    QFETCH(QString, role);
    QFETCH(QString, adminType);
    QFETCH(bool, changes);
    ScreenHarness h(answer, role, adminType);
    ChartScreen screen(h.context(), AccountingService(h.client()));
    // Groups and ledgers share one flat list, each group followed by its ledgers: 0 Assets, 1 Cash
    // at Hand, 2 Petty Cash, 3 Vehicle Costs.
    QTRY_COMPARE(screen.model()->rowCount(), 4);
    // Without the right, the button must not exist at all; a disabled one would fail here.
    QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("newGroup")) != nullptr, changes);
    // A system group may take ledgers and sub-groups but is not edited or deleted; a system
    // ledger is edited but not deleted.
    QCOMPARE(actionIds(screen.table(), 0),
             changes ? QStringList({"add-ledger", "add-group"}) : QStringList());
    QCOMPARE(actionIds(screen.table(), 1), changes ? QStringList({"edit"}) : QStringList());
    QCOMPARE(actionIds(screen.table(), 2),
             changes ? QStringList({"edit", "delete"}) : QStringList());
    QCOMPARE(actionIds(screen.table(), 3),
             changes ? QStringList({"add-ledger", "add-group", "edit", "delete"}) : QStringList());
    // The inactive ledger stays in the tree, greyed, tagged and with its opening balance.
    const auto cell = [&](int column) {
        return screen.model()->index(2, column).data().toString();
    };
    // The amount 250.5 with type "Cr" is shown with the side first and two decimals.
    QCOMPARE(cell(3), QStringLiteral("Cr ₦250.50"));
    QCOMPARE(cell(4), QStringLiteral("inactive"));
    // Petty Cash has a null code, which shows as a dash rather than an empty cell.
    QCOMPARE(cell(1), QStringLiteral("—"));
    // Struck through and greyed; a group row leads with its expand mark and folder mark, and a
    // row's actions show only under the mouse.
    const auto tone = [&](int row) {
        // The tone is one string of marks parted by spaces. Splitting it makes contains() match a
        // whole mark and not a part of one.
        return screen.model()->index(row, 0).data(frame::ToneRole).toString().split(' ');
    };
    QVERIFY(tone(2).contains("struck") && tone(2).contains("muted"));
    QVERIFY(!tone(1).contains("struck"));
    QVERIFY(tone(0).contains("icon:folder-open") && tone(0).contains("icon:chevron-down"));
    QCOMPARE(screen.model()->index(0, 0).data().toString(), QStringLiteral("Assets"));
    // A click on a group folds it.
    screen.tree().toggle(1);
    screen.tree().setGroups(screen.tree().groups());
    emit screen.query()->changed();
    // The 1 passed to toggle is the id of Assets. Folding it takes away its two ledgers, 4 - 2 =
    // 2, and leaves the two group rows.
    QCOMPARE(screen.model()->rowCount(), 2);
}

// Follows one voucher from the list through the form to the post, then turns the page. The role is
// an HR admin, so the test also shows that this admin type can enter vouchers.
void TestAccountingScreens::voucherLines() {
    ScreenHarness h(answer, QStringLiteral("admin"), QStringLiteral("admin_hr"));
    // Must come before the screen is built: the form's date is never typed in, yet the posted body
    // is checked for this day.
    h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2026, 3, 5));
    VouchersScreen screen(h.context(), AccountingService(h.client()));
    QTRY_COMPARE(screen.list()->model()->rowCount(), 1);
    // The range comes from the reply's from, to and total, not from the single row loaded.
    QCOMPARE(screen.list()->rangeLabel()->text(), QStringLiteral("1–50 of 213 vouchers"));
    // An auto-posted voucher whose sums are 0 shows dashes.
    QCOMPARE(screen.list()->model()->index(0, 4).data().toString(), QStringLiteral("—"));
    // An empty record opens the form for a new voucher, which is why the save further down is a
    // POST. The form pointer is not used again once the panel has closed.
    screen.openVoucher({});
    VoucherForm* form = screen.form();
    // A voucher starts with two lines and may not drop below two, so the remove buttons stay
    // hidden until a third line exists.
    QCOMPARE(form->lineCount(), 2);
    // isHidden() reads the button's own flag, so it gives an answer even when the widgets around
    // it are not on display.
    QVERIFY(form->removeButton(0)->isHidden());
    form->addLine();
    QCOMPARE(form->lineCount(), 3);
    QVERIFY(!form->removeButton(0)->isHidden());
    form->removeLine(2);
    QCOMPARE(form->lineCount(), 2);
    QVERIFY(form->removeButton(1)->isHidden());
    // The ledgers arrive later than the form, so wait until the picker has all three before
    // choosing.
    QTRY_COMPARE(form->ledgerPicker(0)->options().size(), 3);
    form->ledgerPicker(0)->setValue(QStringLiteral("12"));
    form->ledgerPicker(1)->setValue(QStringLiteral("10"));
    // Sent by hand so that the form hears of a choice after both pickers hold their value,
    // whatever setValue() itself signals.
    emit form->ledgerPicker(1)->valueChanged(QStringLiteral("10"));
    // 100.00 against 99.99 leaves 0.01, the smallest gap two decimals can show, and even that must
    // block the submit button.
    form->debitField(0)->setText(QStringLiteral("100.00"));
    form->creditField(1)->setText(QStringLiteral("99.99"));
    QVERIFY(form->balanceBar()->text().endsWith(QStringLiteral("Difference: ₦0.01")));
    QVERIFY(!form->submitButton()->isEnabled());
    // "100" balances "100.00" because the amounts are compared, not the texts.
    form->creditField(1)->setText(QStringLiteral("100"));
    QCOMPARE(form->balanceBar()->text(), QStringLiteral("Balanced — Debit = Credit"));
    QVERIFY(form->submitButton()->isEnabled());
    // A real mouse click goes through the button, so a disabled one would send nothing and the
    // next check would fail.
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(h.requestsTo("POST", "/accounting/vouchers").size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(h.requestsTo("POST", "/accounting/vouchers").first().body).object();
    QCOMPARE(body.value("date").toString(), QStringLiteral("2026-03-05"));
    // The third line that was added and removed must leave no trace in the body.
    QCOMPARE(body.value("lines").toArray().size(), 2);
    QTRY_VERIFY(!screen.panel()->isOpen());  // The pager: "25 / page" sizes, then previous,
                                             // "current / last" and next, both always there.
    QComboBox* sizes = screen.list()->pageSizeSelect();
    QCOMPARE(sizes->itemText(0), QStringLiteral("25 / page"));
    QCOMPARE(sizes->currentText(), QStringLiteral("50 / page"));
    auto* pager = screen.list()->findChild<frame::PaginationBar*>();
    QVERIFY(pager->isVisibleTo(&screen));
    QCOMPARE(pager->findChild<QLabel*>(QStringLiteral("pageCounter"))->text(),
             QStringLiteral("1 / 5"));
    const QList<QToolButton*> ends = pager->findChildren<QToolButton*>();
    QCOMPARE(ends.size(), 2);
    // The first button is previous and the second is next, so on page 1 of 5 only the second can
    // be used.
    QVERIFY(!ends.at(0)->isEnabled());
    QVERIFY(ends.at(1)->isEnabled());
    ends.at(1)->click();
    // The canned reply reports page 1 whatever was asked, so the turn of the page can be seen only
    // in the request.
    QTRY_VERIFY(h.requestsTo("GET", "/accounting/vouchers").last().target.contains("page=2"));
}

void TestAccountingScreens::voucherDelete_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Runs the delete action with both answers to the question: yes must send the request and report
// it, no must send nothing.
void TestAccountingScreens::voucherDelete() {
    QFETCH(bool, yes);
    ScreenHarness h(answer, QStringLiteral("superadmin"));
    h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2026, 3, 5));
    VouchersScreen screen(h.context(), AccountingService(h.client()));
    QTRY_COMPARE(screen.list()->model()->rowCount(), 1);
    QString asked;
    // Stands in for the question box, which would otherwise wait for a user, and keeps the
    // question for checking.
    screen.prompt().setAsk([&](QWidget*, const QString& q) {
        asked = q;
        return yes;
    });
    // The record supplies both names of the voucher: its number JV-0003 goes into the question,
    // its id 3 into the request path.
    screen.runAction(QStringLiteral("delete"), screen.list()->model()->record(0));
    QCOMPARE(asked, QStringLiteral("Reverse and delete voucher JV-0003?"));
    if (yes) {
        QTRY_COMPARE(h.requestsTo("DELETE", "/accounting/vouchers/3").size(), 1);
        // Waited for on its own, since the note may come after the request was recorded, and
        // last() needs a list that is not empty.
        QTRY_VERIFY(!h.f.notifier.notes.isEmpty());
        QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Voucher reversed & deleted"));
    } else {
        // There is nothing to wait for when no request is due, so pending events are run once to
        // let an unwanted one show up.
        QCoreApplication::processEvents();
        QCOMPARE(h.requestsTo("DELETE", "/accounting/vouchers/3").size(), 0);
    }
}

// Loads the mappings, fills one empty key and checks which entries the save sends.
void TestAccountingScreens::mappingsSave() {
    ScreenHarness h(answer, QStringLiteral("superadmin"));
    MappingsScreen screen(h.context(), AccountingService(h.client()));
    // The pickers are made from the loaded mappings, so there is none for this key until the reply
    // is in.
    QTRY_VERIFY(screen.picker(QStringLiteral("invoice.payable")) != nullptr);
    // Only one of the three ledgers is offered for this key. Ledger 13, chosen below, is the
    // liability among them.
    QTRY_COMPARE(screen.picker(QStringLiteral("invoice.payable"))->options().size(), 1);
    // The reply holds the number 12, while the picker's value is compared as text.
    QCOMPARE(screen.picker(QStringLiteral("retirement.diesel"))->value().toString(),
             QStringLiteral("12"));
    screen.choose(QStringLiteral("invoice.payable"), QStringLiteral("13"));
    screen.save();
    QTRY_COMPARE(h.requestsTo("PUT", "/accounting/mappings").size(), 1);
    const QJsonArray sent =
        QJsonDocument::fromJson(h.requestsTo("PUT", "/accounting/mappings").first().body)
            .object()
            .value("mappings")
            .toArray();
    // Five keys were loaded but three are sent, matching the number that now have a ledger: 10, 12
    // and the new 13.
    QCOMPARE(sent.size(), 3);
    QTRY_VERIFY(!h.f.notifier.notes.isEmpty());
    QCOMPARE(h.f.notifier.notes.last().text, QStringLiteral("Mappings saved"));
}

void TestAccountingScreens::chartWithoutAccounts_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("advice");
    QTest::newRow("superadmin") << "superadmin"
                                << "Start the chart with \"New Group\", then add its ledgers.";
    QTest::newRow("admin") << "admin"
                           << "A superadmin sets up the chart of accounts.";
}

// An empty chart must tell the user what to do next, and the advice depends on whether the role
// may create groups.
void TestAccountingScreens::chartWithoutAccounts() {
    QFETCH(QString, role);
    QFETCH(QString, advice);
    ScreenHarness h(answer, role, QStringLiteral("accountant"));
    // Replaces the canned replies before the screen is built, so that its first load already finds
    // an empty list.
    h.fake.setHandler([](const FakeService::Request&) {
        return FakeService::Reply{200, R"({"success":true,"data":[]})"};
    });
    // With the clock at February 1, 2031, opening balances belong to the last day of the year
    // before, December 31, 2030.
    h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2031, 2, 1));
    ChartScreen screen(h.context(), AccountingService(h.client()));
    // Collects the label texts afresh on each call, so the waiting check below sees labels that
    // appear later.
    const auto texts = [&screen]() {
        QStringList all;
        for (const QLabel* label : screen.findChildren<QLabel*>())
            all.append(label->text());
        return all;
    };
    QTRY_VERIFY(texts().contains(QStringLiteral("No accounts found.")));
    QVERIFY2(texts().contains(advice), qPrintable(texts().join(" | ")));
    QVERIFY(texts().filter(QStringLiteral("Seeder")).isEmpty());
    // The ledger form (floating over the window) dates opening balances by the clock, not by a
    // year written in.
    QStringList formTexts;
    // Searched from the window, because the form is not found among the children of the screen
    // itself.
    for (const QLabel* label : h.f.window().findChildren<QLabel*>())
        formTexts.append(label->text());
    QVERIFY2(!formTexts.filter(QStringLiteral("Opening Balance as at Dec 31, 2030")).isEmpty(),
             qPrintable(formTexts.join(" | ")));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAccountingScreens)
#include "tst_accounting_screens.moc"
