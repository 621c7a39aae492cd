/*
 * Drives the staff, drivers, tmates and artisans screens against a fake service and checks what
 * they show and which requests they send. A StaffHarness answers the staff list with generated
 * people and the other requests with a plain success. A test builds a screen inside the harness
 * window, waits for the list to fill, acts on widgets or on the drawn row actions, then reads the
 * recorded requests. Answers arrive through the event loop, so checks that depend on them wait
 * with the QTRY macros. A screen is destroyed before its harness, which owns the window and the
 * client it works with.
 */
#include "fake_service.h"
#include "screen_harness.h"

#include "frame/controls/data_table.h"
#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/frame_services.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "frame/screen_context.h"
#include "screens/personnel/biodata_dialog.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/field_staff_screen.h"
#include "screens/personnel/staff_form.h"
#include "screens/personnel/staff_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// A page of `count` people of which the service says there are `lastPage` pages.
QByteArray staffPage(int count, int lastPage) {
    // Ids run from 1 to `count`, so the record in table row 0 has id 1. Every third person is on
    // leave: of the default three, persons 1 and 2 are active and person 3 is not.
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        rows.append(QJsonObject{{"id", i},
                                {"name", QStringLiteral("Person %1").arg(i)},
                                {"phone_number", "08031234567"},
                                {"address", "12 Marina Road"},
                                {"status", i % 3 ? "active" : "on_leave"},
                                {"employment_date", "2024-01-15"},
                                {"base_salary", 150000},
                                {"department", QJsonValue::Null},
                                {"latest_status_history", QJsonValue::Null},
                                {"current_truck", QJsonValue::Null}});
    }
    // The number of pages is given by the caller and not worked out from the total, so 15 people
    // can be said to fill one page or two with the same rows.
    const QJsonObject page{{"data", rows},
                           {"current_page", 1},
                           {"last_page", lastPage},
                           {"per_page", 20},
                           {"total", count},
                           {"status_counts", QJsonObject{{"total", count}, {"active", count}}}};
    // The page object sits inside the answer's own `data`, so the rows are found at data.data.
    return QJsonDocument(QJsonObject{{"success", true}, {"data", page}}).toJson();
}

// The staff pages answer with `rows` people over `lastPage` pages; every other request succeeds.
struct StaffHarness : test::ScreenHarness {
    // The answering function runs long after this constructor has returned, so it copies `rows`
    // and `lastPage` rather than referring to them. The admin role comes with the extra value
    // admin_hr; the other roles get an empty string there.
    explicit StaffHarness(const QString& role, int rows = 3, int lastPage = 1)
        : ScreenHarness(
              [rows, lastPage](const test::FakeService::Request& request) {
                  // The question mark in the prefix separates the list from a single person: GET
                  // /api/v1/staff?page=1 gets the page, while a PUT to /api/v1/staff/2 falls to
                  // the short success answer.
                  test::FakeService::Reply reply;
                  if (request.method == "GET" && request.target.startsWith("/api/v1/staff?"))
                      reply.body = staffPage(rows, lastPage);
                  else
                      reply.body = R"({"success": true, "data": {"id": 1}})";
                  return reply;
              },
              role, role == QLatin1String("admin") ? QStringLiteral("admin_hr") : QString()) {
        // A child widget counts as visible only once its ancestors are shown, so the window has to
        // be up before a test builds a screen and looks at what is visible in it.
        showWindow();
    }
};

// Searches all descendants and gives null when there is no list. The helpers below use the result
// unchecked, so they may be called only with a screen that contains one.
frame::ListScreen* listOf(QWidget* screen) {
    return screen->findChild<frame::ListScreen*>();
}

// The delete actions the list offers on its rows (drawn by the table, not widgets).
int deleteActions(QWidget* screen) {
    // Asks the row delegate for the actions of each record, the same source that clickAction uses.
    // An empty model gives 0, which is also the count when the role may not delete, so a caller
    // expecting 0 must first wait for rows.
    frame::ListScreen* list = listOf(screen);
    int n = 0;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        for (const frame::RowAction& a :
             list->table()->rowDelegate()->actionsOf(list->model()->record(row)))
            n += a.id == QLatin1String("delete");
    }
    return n;
}

int rowCount(QWidget* screen) {
    return listOf(screen)->model()->rowCount();
}

// Clicks the row action with this tooltip where the table draws it.
bool clickAction(QWidget* screen, int row, const QString& tip) {
    // Looks the action up by tooltip and uses its place in the action list as the slot for
    // actionRect. False means that the row has no action with this tooltip, and nothing was
    // clicked.
    frame::ListScreen* list = listOf(screen);
    frame::DataTable* table = list->table();
    // The actions are drawn in the last column, whatever the number of columns the screen has.
    const int column = list->model()->columnCount() - 1;
    const QList<frame::RowAction> actions =
        table->rowDelegate()->actionsOf(list->model()->record(row));
    for (int slot = 0; slot < actions.size(); ++slot) {
        if (actions.at(slot).toolTip != tip)
            continue;
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the table itself. The row must be laid out and in view by then.
        const QRect cell = table->visualRect(list->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          frame::RowDelegate::actionRect(cell, slot).center());
        return true;
    }
    return false;
}

// Picks the screen by the end of the path; a path that matches none of the three tests gives the
// artisans screen. No parent is passed, so the caller owns the result and must put it into the
// window, as the tests do right after the call.
QWidget* build(StaffHarness& h, const QString& path) {
    const frame::ScreenContext c = h.contextAt(path);
    const StaffService staff(h.client());
    const DepartmentService departments(h.client());
    if (path.endsWith(QLatin1String("/staff")))
        return new StaffScreen(c, staff, departments);
    if (path.endsWith(QLatin1String("/drivers")))
        return new FieldStaffScreen(c, FieldStaffKind::drivers(), staff, departments);
    if (path.endsWith(QLatin1String("/tmates")))
        return new FieldStaffScreen(c, FieldStaffKind::tmates(), staff, departments);
    return new FieldStaffScreen(c, FieldStaffKind::artisans(), staff, departments);
}

}  // namespace

// Qt Test runs the private slots in order and calls a slot with the _data ending first to get the
// rows for its namesake. Each test makes its own harness, so no recorded request or notification
// carries over from one row to the next.
class TestPersonnelScreens : public QObject {
    Q_OBJECT

private slots:
    void deleteOnlyForSuperadmin_data();
    void deleteOnlyForSuperadmin();
    void artisanPerPage_data();
    void artisanPerPage();
    void driverBiodataFromRow();
    void staffSaveSendsStatusChange();
    void filtersReachTheQuery_data();
    void filtersReachTheQuery();
    void negativeSalaryIsRefused();
    void panelsAndDialogsGoWithTheirScreen_data();
    void panelsAndDialogsGoWithTheirScreen();
};

// Four paths with two roles give eight rows. The 3 is one delete action for each person on the
// harness's default page; an admin must see none on the same page.
void TestPersonnelScreens::deleteOnlyForSuperadmin_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("buttons");
    for (const char* path :
         {"/dashboard/staff", "/dashboard/drivers", "/dashboard/tmates", "/dashboard/artisans"}) {
        // The path is part of the row's name, so a failure tells which screen and which role it
        // belongs to.
        QTest::addRow("superadmin %s", path) << "superadmin" << path << 3;
        QTest::addRow("hr admin %s", path) << "admin" << path << 0;
    }
}

void TestPersonnelScreens::deleteOnlyForSuperadmin() {
    QFETCH(QString, role);
    QFETCH(QString, path);
    QFETCH(int, buttons);
    StaffHarness h(role);
    // Declared after the harness and therefore destroyed before it. The screen then removes itself
    // from the viewport, and the window does not delete it a second time.
    std::unique_ptr<QWidget> screen(build(h, path));
    screen->setParent(h.f.window().viewport());
    screen->show();
    // Without this wait the admin rows would pass at once, because a list that is still empty also
    // offers 0 delete actions.
    QTRY_VERIFY(rowCount(screen.get()) > 0);
    QTRY_COMPARE(deleteActions(screen.get()), buttons);
}

// Both rows use 15 people and differ only in the page count, so it is the number of pages and not
// the number of rows that decides whether the page size control shows.
void TestPersonnelScreens::artisanPerPage_data() {
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<bool>("shown");
    QTest::newRow("15 artisans, one page") << 1 << false;
    QTest::newRow("two pages") << 2 << true;
}

void TestPersonnelScreens::artisanPerPage() {
    QFETCH(int, lastPage);
    QFETCH(bool, shown);
    StaffHarness h(QStringLiteral("superadmin"), 15, lastPage);
    auto* screen = new FieldStaffScreen(h.contextAt(QStringLiteral("/dashboard/artisans")),
                                        FieldStaffKind::artisans(), StaffService(h.client()),
                                        DepartmentService(h.client()), h.f.window().viewport());
    screen->show();
    QTRY_VERIFY(!h.fake.requests().isEmpty());
    // Fifteen delete actions mean that the page has arrived and is in the table. The footer check
    // below must come after this, since the page count arrives with the same answer.
    QTRY_COMPARE(deleteActions(screen), 15);
    // isVisibleTo asks whether the control would show if the screen did, so the result does not
    // depend on the window being exposed.
    QCOMPARE(screen->footerPageSize()->isVisibleTo(screen), shown);
    // The first request recorded must already carry the role; an unfiltered request followed by a
    // filtered one would fail here.
    QVERIFY(h.fake.requests().first().target.contains("role=artisan"));
    delete screen;
}

// Opens the bio data form in two ways: from a row of the screen's own list, which brings up the
// overview with the form, and from a row inside the overview. Closing the form must leave the
// overview open, so that the next person can be picked.
void TestPersonnelScreens::driverBiodataFromRow() {
    StaffHarness h(QStringLiteral("superadmin"));
    auto* screen = new FieldStaffScreen(h.contextAt(QStringLiteral("/dashboard/drivers")),
                                        FieldStaffKind::drivers(), StaffService(h.client()),
                                        DepartmentService(h.client()), h.f.window().viewport());
    screen->resize(1100, 800);
    screen->show();
    QTRY_COMPARE(deleteActions(screen), 3);
    // The click below is aimed at a rectangle the table works out from its layout, so the window
    // has to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(screen->window()));
    QVERIFY(clickAction(screen, 0, QStringLiteral("Edit Bio Data")));
    BiodataOverlay* overview = screen->biodata();
    QVERIFY(overview->isOpen());
    QVERIFY(overview->form()->isVisible());
    // Table row 0 holds the person with id 1.
    QCOMPARE(overview->form()->model().staffId(), 1);
    overview->form()->close();
    QVERIFY(!overview->form()->isVisible());
    QVERIFY(overview->isOpen());
    // Each row's form opens from the action drawn in its last column, with no widget per row.
    frame::DataTable* rows = overview->table();
    // The overview fills its table from a request of its own, so its rows have to be waited for
    // even though the screen's list is already full.
    QTRY_COMPARE(rows->model()->rowCount(), 3);
    const QModelIndex edit = rows->model()->index(1, rows->model()->columnCount() - 1);
    // indexWidget is null when a cell holds no widget, which shows that the action is only painted
    // there.
    QVERIFY(!rows->indexWidget(edit));
    // Scrolling comes before visualRect is read, because it moves the cell; a rectangle taken
    // earlier could point somewhere else.
    rows->scrollTo(edit);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      frame::RowDelegate::actionRect(rows->visualRect(edit), 0).center());
    QTRY_VERIFY(overview->form()->isVisible());
    // Index row 1 is the second person, id 2. The form had been showing id 1, so this also proves
    // that it was loaded again.
    QCOMPARE(overview->form()->model().staffId(), 2);
    overview->form()->close();
    // The overview asks for this type only, up to 500 at once.
    QTRY_VERIFY(std::any_of(h.fake.requests().begin(), h.fake.requests().end(),
                            [](const test::FakeService::Request& r) {
                                // The two parameters are matched as one piece of text, so they
                                // must stand next to each other in this order. The fake ignores
                                // per_page and still answers with three people.
                                return r.target.contains("role=driver&per_page=500");
                            }));
    overview->close();
    delete screen;
}

// Follows one edit from the open panel to the PUT request, the message and the closing of the
// panel. The record is written out by hand with id 2, and that id must come back in the request
// path.
void TestPersonnelScreens::staffSaveSendsStatusChange() {
    StaffHarness h(QStringLiteral("superadmin"));
    auto* screen =
        new StaffScreen(h.contextAt(QStringLiteral("/dashboard/staff")), StaffService(h.client()),
                        DepartmentService(h.client()), h.f.window().viewport());
    screen->show();
    QTRY_COMPARE(deleteActions(screen), 3);
    screen->openEdit(QJsonObject{{"id", 2},
                                 {"name", "Person 2"},
                                 {"phone_number", "08031234567"},
                                 {"address", "12 Marina Road"},
                                 {"status", "active"},
                                 {"employment_date", "2024-01-15"},
                                 {"base_salary", 150000}});
    QVERIFY(screen->panel()->isOpen());
    // The status is changed in the model and the form is told to load it before the name field is
    // edited. The submit then has to carry both changes.
    screen->formModel().values.status = QStringLiteral("suspended");
    screen->form()->load();
    // The name is the first line edit found in the form, so a field added ahead of it would break
    // this line. setText emits textChanged but not textEdited, so the form has to react to the
    // former.
    screen->form()->findChildren<QLineEdit*>().at(0)->setText(QStringLiteral("Person Two"));
    screen->submit();
    QTRY_VERIFY(std::any_of(h.fake.requests().begin(), h.fake.requests().end(),
                            [](const test::FakeService::Request& r) { return r.method == "PUT"; }));
    const auto it =
        std::find_if(h.fake.requests().begin(), h.fake.requests().end(),
                     [](const test::FakeService::Request& r) { return r.method == "PUT"; });
    QCOMPARE(it->target, QByteArray("/api/v1/staff/2"));
    const QJsonObject body = QJsonDocument::fromJson(it->body).object();
    QCOMPARE(body.value("name").toString(), QStringLiteral("Person Two"));
    QCOMPARE(body.value("status").toString(), QStringLiteral("suspended"));
    // The status went from active to suspended, and the body must carry changed_at with it. The
    // record opened above has neither notes nor a role, and the body must not contain them either.
    QVERIFY(body.contains("changed_at"));
    QVERIFY(!body.contains("notes"));
    QVERIFY(!body.contains("role"));
    // The size is compared before the text is read, so one save must give exactly one message and
    // first() has something to return.
    QTRY_COMPARE(h.f.notifier.notes.size(), 1);
    QCOMPARE(h.f.notifier.notes.first().text, QStringLiteral("Staff updated successfully!"));
    QTRY_VERIFY(!screen->panel()->isOpen());
    delete screen;
}

// The queries are compared as whole targets, so the order of the parameters matters: the role
// comes first on the drivers and artisans screens, and the staff screen sends none.
void TestPersonnelScreens::filtersReachTheQuery_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("staff") << "/dashboard/staff"
                           << QByteArray(
                                  "/api/v1/staff?search=Musa&status=suspended&page=1&per_page=20");
    QTest::newRow("drivers") << "/dashboard/drivers"
                             << QByteArray(
                                    "/api/v1/staff?role=driver&search=Musa&status=suspended&"
                                    "page=1&per_page=20");
    QTest::newRow("artisans") << "/dashboard/artisans"
                              << QByteArray(
                                     "/api/v1/staff?role=artisan&search=Musa&status=suspended&"
                                     "page=1&per_page=20");
}

// What is typed and chosen in the filter bar is what the list asks for.
void TestPersonnelScreens::filtersReachTheQuery() {
    QFETCH(QString, path);
    QFETCH(QByteArray, query);
    StaffHarness h(QStringLiteral("superadmin"));
    std::unique_ptr<QWidget> screen(build(h, path));
    screen->setParent(h.f.window().viewport());
    screen->show();
    // The filters are changed only after the screen has sent its first request, so the query
    // looked for below has to come from the change itself.
    QTRY_VERIFY(!h.fake.requests().isEmpty());
    QLineEdit* search = nullptr;
    for (QLineEdit* e : screen->findChildren<QLineEdit*>()) {
        if (e->placeholderText().startsWith(QLatin1String("Search")))
            search = e;
    }
    QVERIFY(search);
    search->setText(QStringLiteral("Musa"));
    // The status box is recognised by its first entry, since a screen may hold other boxes. If it
    // had no suspended entry, findData would give -1, the box would be cleared and the expected
    // query would not be sent.
    for (QComboBox* box : screen->findChildren<QComboBox*>()) {
        if (box->itemText(0) == QLatin1String("All Status"))
            box->setCurrentIndex(box->findData(QStringLiteral("suspended")));
    }
    // Changing the text and then the status may lead to a request with only one of them, so one
    // exact match anywhere in the record is enough.
    QTRY_VERIFY(
        std::any_of(h.fake.requests().begin(), h.fake.requests().end(),
                    [&query](const test::FakeService::Request& r) { return r.target == query; }));
}

// The salary field takes the minus sign as typed, and the form's rule answers; correcting the
// field takes the message away before the next submit.
void TestPersonnelScreens::negativeSalaryIsRefused() {
    StaffHarness h(QStringLiteral("superadmin"));
    auto* screen =
        new StaffScreen(h.contextAt(QStringLiteral("/dashboard/staff")), StaffService(h.client()),
                        DepartmentService(h.client()), h.f.window().viewport());
    screen->show();
    QTRY_VERIFY(!h.fake.requests().isEmpty());
    screen->openAdd();
    auto* salary = screen->form()->findChild<frame::NumberField*>();
    QVERIFY(salary);
    // The message is kept by the form field around the number field, so the number field must be
    // its direct child for this cast to work.
    auto* field = qobject_cast<frame::FormField*>(salary->parentWidget());
    QVERIFY(field);
    // The line edits are used by position: name, phone number, address. They are filled with valid
    // values so that the salary is what the form refuses.
    const QList<QLineEdit*> edits = screen->form()->findChildren<QLineEdit*>();
    QTest::keyClicks(edits.at(0), QStringLiteral("Ada Obi"));
    QTest::keyClicks(edits.at(1), QStringLiteral("08031234567"));
    QTest::keyClicks(edits.at(2), QStringLiteral("12 Marina Road"));
    QTest::keyClicks(salary, QStringLiteral("-5"));
    QCOMPARE(salary->text(), QStringLiteral("-5"));
    // Counted just before the submit, so the requests the screen made while loading do not matter
    // and any increase would come from the submit.
    const int sent = int(h.fake.requests().size());
    screen->submit();
    QCOMPARE(field->error(), QStringLiteral("Salary must be positive"));
    QCOMPARE(int(h.fake.requests().size()), sent);
    // Two key presses empty the field: "-5" becomes "-" and then nothing. The message has to be
    // gone without another submit.
    QTest::keyClick(salary, Qt::Key_Backspace);
    QTest::keyClick(salary, Qt::Key_Backspace);
    QCOMPARE(field->error(), QString());
    delete screen;
}

void TestPersonnelScreens::panelsAndDialogsGoWithTheirScreen_data() {
    QTest::addColumn<QString>("path");
    for (const char* path : {"/dashboard/staff", "/dashboard/drivers", "/dashboard/artisans"})
        QTest::newRow(path) << path;
}

// The panels and dialogs float over the window, not the screen: leaving a screen must take them
// along, or every visit leaves a set behind that still points into the gone screen.
void TestPersonnelScreens::panelsAndDialogsGoWithTheirScreen() {
    QFETCH(QString, path);
    StaffHarness h(QStringLiteral("superadmin"));
    QWidget& host = h.f.window();
    // Taken after the harness has built its window and before the first screen, so it counts the
    // window's own widgets and nothing from a visit.
    const int before = int(host.findChildren<QWidget*>().size());
    // The screen is deleted at the end of each pass. Over three visits a widget left behind each
    // time would show up as three extra ones.
    for (int visit = 0; visit < 3; ++visit) {
        std::unique_ptr<QWidget> screen(build(h, path));
        screen->setParent(h.f.window().viewport());
        screen->show();
        QTRY_VERIFY(rowCount(screen.get()) > 0);
        // Shows that side panels really are found under the window while the screen lives;
        // otherwise the zero below would prove nothing.
        QVERIFY(!host.findChildren<frame::SidePanel*>().isEmpty());
    }
    QCOMPARE(host.findChildren<frame::SidePanel*>().size(), 0);
    // The total also catches leftovers that are not side panels, such as dialogs parented to the
    // window.
    QCOMPARE(int(host.findChildren<QWidget*>().size()), before);
}

// Starts a widget application, which the screens need. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPersonnelScreens)
#include "tst_personnel_screens.moc"
