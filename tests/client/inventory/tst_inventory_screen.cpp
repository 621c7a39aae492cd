/*
 * Drives the whole inventory screen against a fake service. Each test hands the answer function
 * and a role to a ScreenHarness, builds an InventoryScreen on its context and client, waits for
 * the first data, then acts through the widgets and checks requests, notes and widget state. The
 * fake keeps no state: a write is acknowledged but changes nothing in later reads, so the tests
 * look at what was sent rather than at changed rows. Answers arrive through the event loop, hence
 * QTRY_ checks for what depends on them and plain ones for what must hold at once. Where the
 * office date is fixed, that happens before the screen is built.
 */
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include "fake_service.h"
#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/controls/data_table.h"
#include "frame/controls/form_field.h"
#include "frame/controls/named_record_editor.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "frame/frame_services.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/inventory/categories_tab.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/inventory/item_editor.h"
#include "screens/inventory/items_tab.h"
#include "screens/inventory/movement_history.h"
#include "screens/inventory/stock_dialog.h"
#include "screens/inventory/stock_report_tab.h"
#include "screens/inventory/whole_month_report.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Not a multiple of the page size 50, so the month splits into 50, 50 and 20 and the last page is
// a short one.
constexpr int kMonthMovements = 120;

// A month of kMonthMovements movements, newest (highest id) first, paged as the service pages it
// when asked to; the summary is the month's on every page.
QJsonObject reportAnswer(const QByteArray& target) {
    const QUrlQuery query(QUrl(QString::fromUtf8(target)).query());
    // These figures are fixed and do not add up from the movements below. A screen that summed its
    // rows instead of reading the summary would show something else.
    QJsonObject answer{{"summary", QJsonObject{{"total_received", 6},
                                               {"total_received_value", 168000},
                                               {"total_issued", 3},
                                               {"total_issued_value", 80400}}}};
    // Without paging parameters the whole month comes back as a single list.
    const bool paged = query.hasQueryItem("page") || query.hasQueryItem("per_page");
    const int perPage = paged ? query.queryItemValue("per_page").toInt() : kMonthMovements;
    const int page = paged ? query.queryItemValue("page").toInt() : 1;
    QJsonArray movements;
    // Page 3 at 50 per page runs from 100 up to min(150, 120), which gives the ids 20 down to 1. A
    // page past the end yields no movements.
    for (int i = (page - 1) * perPage; i < std::min(page * perPage, kMonthMovements); ++i) {
        movements.append(QJsonObject{{"id", kMonthMovements - i},
                                     {"type", "stock_in"},
                                     {"quantity", 1},
                                     {"created_at", "2025-01-05T09:00:00Z"},
                                     {"item", QJsonObject{{"id", 1}, {"name", "Front Tyre"}}}});
    }
    answer.insert("movements", movements);
    // The paging fields appear only in a paged answer; a request for the whole month gets the
    // summary and the movements alone.
    if (paged) {
        answer.insert("current_page", page);
        // Rounds up so that a partly filled page counts: (120 + 49) / 50 is 3.
        answer.insert("last_page", (kMonthMovements + perPage - 1) / perPage);
        answer.insert("per_page", perPage);
        answer.insert("total", kMonthMovements);
    }
    return answer;
}

// A small store: Tyres (active, 2 items) and Body Parts (inactive); three items on page 1 of 3.
FakeService::Reply answer(const FakeService::Request& r) {
    // The query is cut off first, because the branches below compare the end of the path.
    const QByteArray path = r.target.split('?').first();
    // Has to come before the general branches, which would acknowledge this POST like the others.
    // The refusal does not depend on the quantity sent.
    if (r.method == "POST" && path.endsWith("/items/2/stock-out"))
        return {422, R"({"success":false,"message":"Only 7 sets in stock",
                        "errors":{"quantity":["Only 7 sets in stock"]}})"};
    // A path that no branch knows still gets a successful answer, with null as its data.
    QByteArray data = "null";
    if (path.endsWith("/inventory/categories")) {
        data =
            R"([{"id":1,"name":"Tyres","description":"All sizes","is_active":true,"items_count":2},
                   {"id":6,"name":"Body Parts","description":null,"is_active":false}])";
    } else if (path.endsWith("/inventory/items")) {
        // The same three rows come back whatever page or filter is asked for. Their own value is 4
        // x 2,500 + 10 x 150 + 0 = 11,500, far from the total_stock_value given here, so the two
        // cannot be confused. 41 items at 15 per page make the 3 pages.
        data = R"({"data":[
          {"id":1,"name":"Front Tyre","category_id":1,"category":{"id":1,"name":"Tyres"},"sku":"TYR-001",
           "unit":"pieces","quantity":4,"unit_cost":2500,"description":"Steer axle","is_active":true},
          {"id":2,"name":"Brake Pads","category_id":null,"category":null,"sku":null,"unit":"sets",
           "quantity":10,"unit_cost":150,"description":null,"is_active":true},
          {"id":3,"name":"Side Mirror","category_id":6,"category":{"id":6,"name":"Body Parts"},"sku":null,
           "unit":"pieces","quantity":0,"unit_cost":18000,"description":null,"is_active":false}],
          "current_page":1,"last_page":3,"total":41,"from":1,"to":15,"per_page":15,
          "total_stock_value":"1250300.50"})";
    } else if (path.endsWith("/movements")) {
        data = R"({"data":[{"id":9,"type":"stock_out","quantity":3,"quantity_before":10,
                   "quantity_after":7,"unit_cost":26800,"reference":"JOB-1","created_at":"2025-03-05T13:30:00Z",
                   "item":{"id":2,"name":"Brake Pads"},"creator":{"id":1,"name":"Ada Okafor"}}],
                   "current_page":1,"last_page":1,"total":1,"from":1,"to":1})";
    } else if (path.endsWith("/inventory/report")) {
        // The one branch whose data depends on the query string.
        data = QJsonDocument(reportAnswer(r.target)).toJson(QJsonDocument::Compact);
    } else if (r.method == "POST" || r.method == "PATCH" || r.method == "PUT") {
        data = "{}";
    }
    // Wraps the data in the envelope used for each success; a POST counts as created, the other
    // methods as plain OK.
    return {r.method == "POST" ? 201 : 200, "{\"success\":true,\"data\":" + data + "}"};
}

// Keeps the order of the box, so comparing with a list checks the sorting as well as the entries.
QStringList choices(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Rows follow the answer above: 0 is Front Tyre, 1 is Brake Pads, 2 is Side Mirror. Call it only
// once the model has its rows, which is why the tests wait for a row count of 3 first.
QJsonObject itemRow(InventoryScreen& screen, int row) {
    return screen.items()->model()->record(row);
}

}  // namespace

class TestInventoryScreen : public QObject {
    Q_OBJECT

private slots:
    // An admin must not be offered deletion, whatever the admin type; the two admin rows differ in
    // nothing but that type.
    void deletesOnlyForSuperadmins_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("adminType");
        QTest::addColumn<bool>("offered");
        QTest::newRow("superadmin") << "superadmin"
                                    << "" << true;
        QTest::newRow("maintenance admin") << "admin"
                                           << "admin_maintanance" << false;
        QTest::newRow("hr admin") << "admin"
                                  << "admin_hr" << false;
    }
    void deletesOnlyForSuperadmins() {
        QFETCH(QString, role);
        QFETCH(QString, adminType);
        QFETCH(bool, offered);
        ScreenHarness h(answer, role, adminType);
        // The date is set before the screen exists, so that the screen starts out on this day and
        // not on the machine's.
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        QTRY_COMPARE(screen.items()->model()->rowCount(), 3);
        QStringList ids;
        // The actions are asked of the row delegate for one record, so no menu has to be opened or
        // painted.
        for (const frame::RowAction& a :
             screen.items()->table()->rowDelegate()->actionsOf(itemRow(screen, 0)))
            ids.append(a.id);
        QCOMPARE(ids.contains(QStringLiteral("delete")), offered);
        // Compares just the first four, which are the same for each role. A delete action may only
        // follow them.
        QCOMPARE(ids.mid(0, 4), QStringList({"stock-in", "stock-out", "movements", "edit"}));
        screen.showTab(InventoryScreen::Tab::Categories);
        QTRY_COMPARE(screen.categories()->cards().size(), 2);
        // Counts the delete buttons over both cards; each comparison adds 0 or 1. One per card
        // makes 2 for a superadmin.
        int bins = 0;
        for (QWidget* card : screen.categories()->cards()) {
            for (auto* b : card->findChildren<QToolButton*>())
                bins += b->toolTip() == QStringLiteral("Delete");
        }
        QCOMPARE(bins, offered ? 2 : 0);
        // Each card names its facts, "Name" first; the status switch is coloured by its state.
        for (QWidget* card : screen.categories()->cards()) {
            QStringList labels;
            for (const QLabel* l : card->findChildren<QLabel*>())
                labels.append(l->text());
            // Prints the labels that were found when "Name" is not among them.
            QVERIFY2(labels.contains(QStringLiteral("Name")), qPrintable(labels.join(" | ")));
            auto* toggle = card->findChild<QPushButton*>(QStringLiteral("categoryToggle"));
            // The two cards cover both cases: Tyres is active and expects green, Body Parts is
            // inactive and expects gray.
            QCOMPARE(toggle->property("tone").toString(), toggle->text() == QLatin1String("Active")
                                                              ? QStringLiteral("green")
                                                              : QStringLiteral("gray"));
        }
    }

    // The cards: the answer's total, every category, and the value of the whole filtered store
    // as the service counts it (the rows of this page alone come to ₦11,500.00).
    void figuresAndFilters() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        // 41 is the total from the answer, not the 3 rows on the page.
        QTRY_COMPARE(screen.cards().at(0)->valueText(), QStringLiteral("41"));
        QTRY_COMPARE(screen.cards().at(1)->valueText(), QStringLiteral("2"));
        // No waiting here: the value comes in the same answer as the total that has just been
        // seen.
        QCOMPARE(screen.cards().at(2)->valueText(), QStringLiteral("₦1,250,300.50"));
        // Inactive categories filter the list but take no items.
        QCOMPARE(choices(screen.items()->categorySelect()),
                 QStringList({"All Categories", "Body Parts", "Tyres"}));
        QCOMPARE(choices(screen.itemEditor()->categoryChoice()),
                 QStringList({"No category", "Tyres"}));
        QCOMPARE(choices(screen.items()->pageSizeSelect()),
                 QStringList({"15 / page", "25 / page", "50 / page", "100 / page"}));
        // isHidden tells whether the widget itself was hidden, so it works although this test
        // never shows the screen; isVisible would be false there.
        QVERIFY(!screen.items()->pagingBar()->isHidden());
        const frame::RecordTableModel* model = screen.items()->model();
        QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("Uncategorized"));
        QCOMPARE(model->index(1, 1).data(frame::ToneRole).toString(),
                 QStringLiteral("muted italic"));
        QCOMPARE(model->data(model->index(1, 2)).toString(), QStringLiteral("-"));
        QCOMPARE(model->data(model->index(0, 5)).toString(), QStringLiteral("₦2,500.00"));

        // A filter change goes back to page 1 and asks at once with the chosen values.
        screen.items()->params()->setPage(2);
        // Index 2 is Tyres in the sorted box, which is why category_id=1 is expected below.
        screen.items()->categorySelect()->setCurrentIndex(2);
        screen.items()->statusSelect()->setCurrentIndex(2);
        // The two changes may go out as separate requests, so this waits for the one that carries
        // the second change and then checks that it holds the first as well. The isEmpty test
        // guards last(), which needs a non-empty list.
        QTRY_VERIFY(!h.requestsTo("/inventory/items").isEmpty() &&
                    h.requestsTo("/inventory/items").last().target.contains("is_active=false"));
        const QByteArray last = h.requestsTo("/inventory/items").last().target;
        QVERIFY(last.contains("category_id=1"));
        QVERIFY(last.contains("page=1"));
        QVERIFY(last.contains("per_page=15"));

        // The search goes once typing pauses, with the whole text, in one request.
        const qsizetype asked = h.requestsTo("/inventory/items").size();
        // Typed key by key, so that a request per letter would show up in the count.
        QTest::keyClicks(screen.items()->searchBox(), QStringLiteral("tyre"));
        // Checked right after typing, before the pause has run out: nothing may have been sent
        // yet.
        QCOMPARE(h.requestsTo("/inventory/items").size(), asked);
        QTRY_COMPARE(h.requestsTo("/inventory/items").size(), asked + 1);
        // The ampersand marks the end of the value, so this matches the search text exactly and
        // not just its beginning.
        QVERIFY(h.requestsTo("/inventory/items").last().target.contains("search=tyre&"));
    }

    // The service decides a stock-out beyond the stock; its message is shown and the dialog
    // stays open with what was typed.
    void stockOutRefusedByTheService() {
        // Runs as a maintenance admin, which shows that this role can take stock out although it
        // cannot delete.
        ScreenHarness h(answer, QStringLiteral("admin"), QStringLiteral("admin_maintanance"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        QTRY_COMPARE(screen.items()->model()->rowCount(), 3);
        // Row 1 has id 2, the item whose stock-out the fake refuses.
        screen.runItemAction(QStringLiteral("stock-out"), itemRow(screen, 1));
        StockDialog* dialog = screen.stockDialog();
        QVERIFY(dialog->panel()->isOpen());
        QCOMPARE(dialog->submitText(), QStringLiteral("Stock Out"));
        QVERIFY(!dialog->field(QStringLiteral("issued_to"))->isHidden());
        // The cost is prefilled from the item's own unit_cost.
        QCOMPARE(dialog->input(QStringLiteral("unit_cost"))->text(), QStringLiteral("150"));
        // 8 passes the form's own checks, so the refusal has to come from the service.
        dialog->input(QStringLiteral("quantity"))->setText(QStringLiteral("8"));
        dialog->input(QStringLiteral("issued_to"))->setText(QStringLiteral("Musa Bello"));
        dialog->submit();
        // A note is recorded as its kind and its text. Comparing the whole list also rules out a
        // success note beside the error.
        QTRY_COMPARE(h.notes(), QStringList({"error: Only 7 sets in stock"}));
        const auto sent = h.requestsTo("/inventory/items/2/stock-out");
        // One submit makes one request; the refusal does not lead to a second try.
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        QCOMPARE(body.value(QStringLiteral("quantity")).toDouble(), 8.0);
        QCOMPARE(body.value(QStringLiteral("issued_to")).toString(), QStringLiteral("Musa Bello"));
        QVERIFY(dialog->panel()->isOpen());
        QCOMPARE(dialog->input(QStringLiteral("quantity"))->text(), QStringLiteral("8"));
    }

    // A quantity below the minimum stops at the form with an error under its field; the corrected
    // one is sent and closes the dialog.
    void stockInValidatesBeforeSending() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        QTRY_COMPARE(screen.items()->model()->rowCount(), 3);
        screen.runItemAction(QStringLiteral("stock-in"), itemRow(screen, 0));
        StockDialog* dialog = screen.stockDialog();
        QVERIFY(dialog->field(QStringLiteral("issued_to"))->isHidden());
        dialog->input(QStringLiteral("quantity"))->setText(QStringLiteral("0"));
        dialog->submit();
        // Read without waiting, because validation runs inside submit().
        QCOMPARE(dialog->field(QStringLiteral("quantity"))->error(),
                 QStringLiteral("Must be at least 0.01"));
        dialog->input(QStringLiteral("quantity"))->setText(QStringLiteral("0.01"));
        // The cost was prefilled from the item, so it has to be emptied for the body below to hold
        // the quantity alone.
        dialog->input(QStringLiteral("unit_cost"))->clear();
        dialog->submit();
        QTRY_COMPARE(h.notes(), QStringList({"ok: Stock added successfully!"}));
        const auto sent = h.requestsTo("/inventory/items/1/stock-in");
        // Two submits but one request: the refused one never reached the service.
        QCOMPARE(sent.size(), 1);
        // Compares the raw body, which shows that the empty optional fields are left out and not
        // sent as null or empty text.
        QCOMPARE(QString::fromUtf8(sent.first().body), QStringLiteral(R"({"quantity":0.01})"));
        QVERIFY(!dialog->panel()->isOpen());
    }

    // Flips an item's status and then saves an unchanged edit of the same item, checking what each
    // of them sends.
    void switchesAndDeletes() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        QTRY_COMPARE(screen.items()->model()->rowCount(), 3);
        // The status switch flips at once, without a question.
        screen.runItemAction(QStringLiteral("toggle"), itemRow(screen, 0));
        // Waiting for this note also separates the two steps, so the edit starts after the switch
        // has been answered.
        QTRY_COMPARE(h.notes(), QStringList({"ok: Item status updated"}));
        QCOMPARE(h.requestsTo("/inventory/items/1/toggle").first().method, QByteArray("PATCH"));
        // The edit form holds no quantity.
        screen.runItemAction(QStringLiteral("edit"), itemRow(screen, 0));
        QVERIFY(screen.itemEditor()->field(QStringLiteral("quantity"))->isHidden());
        // Submitting without touching a field shows that the values filled in from the record pass
        // validation by themselves.
        screen.itemEditor()->submit();
        QTRY_COMPARE(h.requestsTo("/inventory/items/1").size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(h.requestsTo("/inventory/items/1").first().body).object();
        QVERIFY(!body.contains(QStringLiteral("quantity")));
        // Tyres is active and so is among the editor's choices; the category survives the edit.
        QCOMPARE(body.value(QStringLiteral("category_id")).toInt(), 1);
        // Looks at the last note, since the one from the status switch is still in the list.
        QTRY_COMPARE(h.notes().last(), QStringLiteral("ok: Item updated successfully!"));
    }

    // A category's card opens its form filled in; a blank name is refused under its field
    // without a call; the update sends the name and description and closes the panel.
    void editsACategory() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        screen.showTab(InventoryScreen::Tab::Categories);
        // The cards are built from the categories answer, so they have to be waited for before one
        // is picked.
        QTRY_COMPARE(screen.categories()->cards().size(), 2);
        QWidget* tyres = screen.categories()->cards().first();
        // The buttons are told apart by their tooltips, the same way the delete buttons are
        // counted above.
        for (auto* b : tyres->findChildren<QToolButton*>()) {
            if (b->toolTip() == QStringLiteral("Edit"))
                b->click();
        }
        frame::NamedRecordEditor* editor = screen.categories()->editor();
        QVERIFY(editor->panel()->isOpen());
        QCOMPARE(editor->panel()->title(), QStringLiteral("Edit Category"));
        QCOMPARE(editor->nameInput()->text(), QStringLiteral("Tyres"));
        // Two spaces, not an empty field: the name has to be trimmed before it is checked.
        editor->nameInput()->setText(QStringLiteral("  "));
        editor->submit();
        QCOMPARE(editor->field(QStringLiteral("name"))->error(),
                 QStringLiteral("Name is required"));
        // Asks by method as well as path, so only an update of this category would count.
        QVERIFY(h.requestsTo("PUT", "/inventory/categories/1").isEmpty());
        editor->nameInput()->setText(QStringLiteral("Tyres & Tubes"));
        editor->submit();
        // The single note shows that the refused attempt reported nothing besides the field error.
        QTRY_COMPARE(h.notes(), QStringList({"ok: Category updated successfully!"}));
        const QJsonObject body =
            QJsonDocument::fromJson(h.requestsTo("PUT", "/inventory/categories/1").first().body)
                .object();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Tyres & Tubes"));
        // The description was never touched. It comes from the record the form was filled with, so
        // an edit of the name does not wipe it.
        QCOMPARE(body.value(QStringLiteral("description")).toString(), QStringLiteral("All sizes"));
        QVERIFY(!editor->panel()->isOpen());
    }

    void historyOpensOnPageOne() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        QTRY_COMPARE(screen.items()->model()->rowCount(), 3);
        // Puts the history on a later page, as if another item had been paged through before.
        screen.history()->setPage(3);
        screen.runItemAction(QStringLiteral("movements"), itemRow(screen, 1));
        // Read at once: the page is reset when the history opens, not when the answer arrives.
        // Otherwise page 3 would be asked for, which an item with few movements does not have.
        QCOMPARE(screen.history()->page(), 1);
        QTRY_COMPARE(screen.history()->model()->rowCount(), 1);
        const QByteArray target = h.requestsTo("/inventory/items/2/movements").last().target;
        QVERIFY(target.contains("page=1"));
        QVERIFY(target.contains("per_page=20"));
        const frame::RecordTableModel* model = screen.history()->model();
        // Column 1 shows the label for stock_out and column 6 the name taken from the nested
        // creator object.
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("Stock Out"));
        QCOMPARE(model->data(model->index(0, 6)).toString(), QStringLiteral("Ada Okafor"));
    }

    // The report is asked for only while its tab is open, per month.
    void reportFollowsItsTabAndMonth() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        // A day in January, so that one step back also has to change the year.
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 1, 20));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        QTRY_COMPARE(screen.items()->model()->rowCount(), 3);
        // The items have arrived by now, so a report request made along with them would already be
        // counted.
        QCOMPARE(h.requestsTo("/inventory/report").size(), 0);
        screen.showTab(InventoryScreen::Tab::Report);
        QTRY_COMPARE(h.requestsTo("/inventory/report").size(), 1);
        QCOMPARE(screen.report()->monthLabel()->text(), QStringLiteral("January 2025"));
        // The fourth card is the value issued, taken from the summary; the movements in this
        // answer are stock in and carry no cost.
        QTRY_COMPARE(screen.report()->cards().at(3)->valueText(), QStringLiteral("₦80,400.00"));
        screen.report()->setMonth(screen.report()->month().previous());
        QCOMPARE(screen.report()->monthLabel()->text(), QStringLiteral("December 2024"));
        // The change of month adds exactly one request to the first.
        QTRY_COMPARE(h.requestsTo("/inventory/report").size(), 2);
        const QByteArray target = h.requestsTo("/inventory/report").last().target;
        QVERIFY(target.contains("month=12"));
        QVERIFY(target.contains("year=2024"));
    }

    // The ledger shows a page of the month; print and export read every page of it.
    void reportPagesTheMonthAndReadsItWholeForFiles() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 1, 20));
        InventoryScreen screen(h.context(), InventoryService(h.client()));
        StockReportTab* report = screen.report();
        screen.showTab(InventoryScreen::Tab::Report);
        // The first page is full, 50 of the 120 movements.
        QTRY_COMPARE(report->model()->rowCount(), StockReportTab::kPerPage);
        QVERIFY(h.requestsTo("/inventory/report").last().target.contains("page=1&per_page=50"));
        QCOMPARE(report->pages()->lastPage(), 3);
        report->setPage(3);
        // What is left for the third page: 120 - 2 x 50 = 20 rows.
        QTRY_COMPARE(report->model()->rowCount(), kMonthMovements - 2 * StockReportTab::kPerPage);
        QCOMPARE(report->pages()->currentPage(), 3);
        // The card still shows the month's figure on the last page, because the service sends the
        // same summary with each page.
        QTRY_COMPARE(report->cards().at(3)->valueText(), QStringLiteral("₦80,400.00"));
        // A new search starts from page 1 at once, since page 3 of the old list may not exist in
        // the new one.
        report->searchBox()->setText(QStringLiteral("tyre"));
        QCOMPARE(report->page(), 1);

        // The query is built afresh with an empty type and search, so the text just typed into the
        // search box does not narrow the files' data. The 50 is the size of the pages it reads.
        auto* whole = new WholeMonthReport(InventoryService(h.client()),
                                           MonthlyReport::query(report->month(), {}, {}), 50);
        // Both spies are attached before start(), or a signal sent early would be lost.
        QSignalSpy progress(whole, &WholeMonthReport::progress);
        QSignalSpy finished(whole, &WholeMonthReport::finished);
        whole->start();
        QTRY_COMPARE(finished.size(), 1);
        // One progress signal per page, the last one carrying the number read so far, 120.
        QCOMPARE(progress.size(), 3);
        QCOMPARE(progress.last().at(0).toInt(), kMonthMovements);
        const QJsonObject answer = finished.first().at(0).toJsonObject();
        const QJsonArray movements = answer.value("movements").toArray();
        QCOMPARE(movements.size(), kMonthMovements);
        // Ids run from 120 down to 1 without a gap, so a page that was skipped, read twice or
        // joined in the wrong order breaks the sequence.
        for (int i = 0; i < kMonthMovements; ++i)
            QCOMPARE(movements.at(i).toObject().value("id").toInt(), kMonthMovements - i);
        // The summary covers the month on each page, so it is taken once; adding it up over three
        // pages would give 241,200.
        QCOMPARE(answer.value("summary").toObject().value("total_issued_value").toInt(), 80400);
    }
};

// Creates the application object that the widgets need before it runs the tests.
QTEST_MAIN(TestInventoryScreen)
#include "tst_inventory_screen.moc"
