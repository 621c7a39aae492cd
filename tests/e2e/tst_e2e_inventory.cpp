/*
 * Drives the inventory screens of a running application against a live service and checks that
 * quantities and average cost agree in the tables, the service's records and the monthly report.
 * The service starts in a temporary directory, then the application signs in to it. One long test
 * follows, in which each step builds on the stock left by the one before, so the steps can't be
 * reordered. Screen results are waited for, since they arrive through the event loop, while the
 * service is read directly once the screen has caught up.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "live_service.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/inventory/stock_report_tab.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {
// Both the name typed into the form and the text by which the item's row is found later.
const QString kItem = QStringLiteral("Brake Pads");
}

// A storekeeper's path through the stores against the real service: an item with its opening
// stock, a receipt at a new price, an issue, the item's movements and the month's ledger.
class TestEndToEndInventory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void receiveIssueAndReport();

private:
    // Declared first so that it is destroyed last: the directory is removed only after the members
    // that were given paths inside it are gone.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

// The order matters: the service needs the directory, and the application needs the service's
// address. The application's local storage also goes into the directory, so nothing is carried
// over between runs.
void TestEndToEndInventory::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

// The application goes first, so that it is never left running against a stopped service.
void TestEndToEndInventory::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

void TestEndToEndInventory::receiveIssueAndReport() {
    MainWindow& window = app_->window();
    auto* screen =
        openScreen<screens::InventoryScreen>(*app_, QStringLiteral("/dashboard/inventory"));
    QVERIFY(screen);

    // The item, with four sets on the shelf at 25,000.00.
    QVERIFY(click(waitFor([&]() { return buttonWithText(screen, QStringLiteral("Add Item")); })));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Name"), kItem));
    QVERIFY(fill(panel, QStringLiteral("SKU"), QStringLiteral("BRK-001")));
    QVERIFY(fill(panel, QStringLiteral("Unit"), QStringLiteral("sets")));
    QVERIFY(fill(panel, QStringLiteral("Initial Quantity"), QStringLiteral("4")));
    QVERIFY(fill(panel, QStringLiteral("Unit Cost (NGN)"), QStringLiteral("25000")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Item"))));
    QVERIFY(successShown(window, QStringLiteral("Item created successfully!")));
    // The table is kept for the whole test, but the row is looked up by name at each use, so a
    // reload may move it.
    QTableView* items = waitFor([&]() { return shownTable(screen); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(items, kItem) >= 0, kWaitMs);

    // Six more at 28,000.00.
    QVERIFY(clickRowAction(items, kItem, QStringLiteral("Stock In")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Quantity"), QStringLiteral("6")));
    QVERIFY(fill(panel, QStringLiteral("Unit Cost (NGN)"), QStringLiteral("28000")));
    QVERIFY(fill(panel, QStringLiteral("Vendor"), QStringLiteral("Bosch Service Lagos")));
    // Searched for inside the panel, because the row action has the same caption.
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Stock In"))));
    QVERIFY(successShown(window, QStringLiteral("Stock added successfully!")));

    // Three out to a driver.
    QTRY_VERIFY_WITH_TIMEOUT(!openPanel(&window), kWaitMs);
    QVERIFY(clickRowAction(items, kItem, QStringLiteral("Stock Out")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Quantity"), QStringLiteral("3")));
    QVERIFY(fill(panel, QStringLiteral("Issued To"), QStringLiteral("Musa Bello")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Stock Out"))));
    QVERIFY(successShown(window, QStringLiteral("Stock removed successfully!")));

    // Seven left at the average of 26,800.00.
    QTRY_VERIFY_WITH_TIMEOUT(rowTexts(items, rowWith(items, kItem)).contains(QStringLiteral("7")),
                             kWaitMs);
    // (4 x 25,000 + 6 x 28,000) / 10 = 268,000 / 10 = 26,800. Taking three out lowers the quantity
    // and leaves the average as it was.
    QVERIFY2(rowTexts(items, rowWith(items, kItem)).contains(QStringLiteral("₦26,800.00")),
             qPrintable(rowTexts(items, rowWith(items, kItem)).join(" | ")));
    // The service started without items, so the first row is the one created here.
    const QJsonObject stored =
        rowsOf(service_.get(QStringLiteral("/inventory/items"))).first().toObject();
    QCOMPARE(stored.value("quantity").toDouble(), 7.0);
    QCOMPARE(stored.value("unit_cost").toDouble(), 26800.0);

    // The item's movements, newest first.
    QTRY_VERIFY_WITH_TIMEOUT(!openPanel(&window), kWaitMs);
    QVERIFY(clickRowAction(items, kItem, QStringLiteral("Movements")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QTableView* history = waitFor([&]() { return shownTable(panel); });
    QTRY_COMPARE_WITH_TIMEOUT(history->model()->rowCount(), 3, kWaitMs);
    QCOMPARE(rowTexts(history, 0).value(1), QStringLiteral("Stock Out"));
    QCOMPARE(rowTexts(history, 1).value(1), QStringLiteral("Stock In"));
    QCOMPARE(rowTexts(history, 2).value(1), QStringLiteral("Adjustment"));
    // Columns 2 to 4 hold the quantity moved, the stock before and the stock after: 10 - 3 = 7.
    QCOMPARE(rowTexts(history, 0).mid(2, 3), QStringList({"3", "10", "7"}));
    panel->close();
    QTRY_VERIFY_WITH_TIMEOUT(!openPanel(&window), kWaitMs);

    // The month's ledger and its totals; the opening stock counts in neither.
    QVERIFY(click(buttonWithText(screen, QStringLiteral("Monthly Report"))));
    screens::StockReportTab* report = screen->report();
    // Only the first card is waited for; the others are read straight after it. In order they show
    // 6 received, 6 x 28,000 = 168,000, 3 issued, and 3 x 26,800 = 80,400.
    QTRY_COMPARE_WITH_TIMEOUT(report->cards().at(0)->valueText(), QStringLiteral("6"), kWaitMs);
    QCOMPARE(report->cards().at(1)->valueText(), QStringLiteral("₦168,000.00"));
    QCOMPARE(report->cards().at(2)->valueText(), QStringLiteral("3"));
    QCOMPARE(report->cards().at(3)->valueText(), QStringLiteral("₦80,400.00"));
    QTableView* ledger = waitFor([&]() { return shownTable(report); });
    QVERIFY(ledger);
    // The ledger does list the opening stock, hence three rows although the cards count two
    // movements.
    QTRY_COMPARE_WITH_TIMEOUT(ledger->model()->rowCount(), 3, kWaitMs);
    // The issue was the last movement and comes first.
    const QStringList issue = rowTexts(ledger, 0);
    QVERIFY2(issue.contains(QStringLiteral("₦80,400.00")) &&
                 issue.contains(QStringLiteral("Musa Bello")),
             qPrintable(issue.join(" | ")));
}

QTEST_MAIN(TestEndToEndInventory)
#include "tst_e2e_inventory.moc"
