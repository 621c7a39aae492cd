/*
 * Drives the frame's controls as a user would, with keys, clicks and wheel turns on real widgets,
 * and checks the texts, geometry, signals and dynamic properties that result. A test that needs
 * the look, a window, the notifier or services makes its own FrameFixture before the controls that
 * use it, so those controls are destroyed first and a parent window never deletes one that lives
 * on the stack. Data arrives either through callbacks the test keeps and calls by hand, or over a
 * FakeService with a real ServiceClient. Checks of focus and screen position wait until the window
 * is exposed, and results that come after an animation, a deferred deletion or a request use the
 * QTRY macros.
 */
#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "fake_service.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/calendar_popup.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/date_picker_button.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/controls/week_item.h"
#include "frame/controls/week_picker.h"
#include "frame/frame_services.h"
#include "frame/output/export_button.h"
#include "frame_fixture.h"
#include "service/service_client.h"
#include "shell/main_window.h"
#include "shell/notification_overlay.h"

using namespace brenmoor;
using namespace brenmoor::frame;
using brenmoor::test::FrameFixture;

namespace {

// Ids run from 1 to n, so the option in list row 0 has the value 1.
PickerOptions options(int n) {
    PickerOptions out;
    for (int i = 1; i <= n; ++i)
        out.append({i, QStringLiteral("Option %1").arg(i)});
    return out;
}

// The point is in w's own coordinates and the click is handed to w itself, even where a child
// covers that point. The caller therefore has to name the widget that is meant to be hit.
void clickAt(QWidget* w, QPoint p) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
}

}  // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name once, before the first test.
    void initTestCase() { FrameFixture::description(); }

    void fieldMessageGoesWhenTheFieldChanges_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("text") << "text";
        QTest::newRow("number") << "number";
        QTest::newRow("date") << "date";
        QTest::newRow("select") << "select";
    }

    // "Name is required" must not stay under a name the user has since typed.
    void fieldMessageGoesWhenTheFieldChanges() {
        QFETCH(QString, input);
        FrameFixture f;
        QWidget* editor = nullptr;
        if (input == QLatin1String("text"))
            editor = new QLineEdit;
        else if (input == QLatin1String("number"))
            editor = new frame::NumberField(2);
        else if (input == QLatin1String("date"))
            editor = new frame::DateField(f.look());
        else
            editor = new QComboBox;
        // Two entries are needed: the first becomes current when they are added, and the Down key
        // below must have another one to move to.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        frame::FormField field(QStringLiteral("Name"), true, editor);
        field.show();
        QSignalSpy edited(&field, &frame::FormField::edited);
        field.setError(QStringLiteral("Name is required"));
        QCOMPARE(field.error(), QStringLiteral("Name is required"));
        // Shown values set by the form itself are no edit.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(QStringLiteral("1"));
        // setText() emits textChanged but not textEdited, so a line edit filled by code must leave
        // the message standing.
        QCOMPARE(field.error(), QStringLiteral("Name is required"));
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
        } else {
            // A single key, because edited is expected exactly once below.
            QTest::keyClicks(editor, QStringLiteral("2"));
        }
        QCOMPARE(field.error(), QString());
        QCOMPARE(edited.size(), 1);
        // The error also sits on the editor as a dynamic property, which has to go together with
        // the message.
        QCOMPARE(editor->property("invalid").toBool(), false);
    }

    // A number field takes a minus sign and decimals as typed; the form's rules judge them.
    void numberFieldTakesWhatIsTyped_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("minus") << 2 << "-5"
                               << "-5";
        QTest::newRow("decimals") << 2 << "1500.75"
                                  << "1500.75";
        // The surplus digit is refused and nothing is rounded: "1.255" stays at "1.25" and does
        // not become "1.26".
        QTest::newRow("third place dropped") << 2 << "1.255"
                                             << "1.25";
        // With no decimals only the point is refused and the digits after it still go in, so
        // "-12.5" ends as "-125".
        QTest::newRow("whole numbers") << 0 << "-12.5"
                                       << "-125";
        QTest::newRow("letters dropped") << 2 << "12a"
                                         << "12";
    }

    void numberFieldTakesWhatIsTyped() {
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        frame::NumberField field(decimals);
        // Keys arrive one at a time, so each character is taken or refused on its own. setText()
        // would put the whole string in without that check.
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), kept);
    }

    void confirmDialogAnswers_data();
    void confirmDialogAnswers();
    void confirmDialogLooksByKind();
    void sidePanelClosesFromBackgroundAndCross();
    void sidePanelPinsTheFormButtons();
    void sidePanelDimsStartsAtTheTopAndLeavesNotificationsTopRight();
    void calendarIsTheProgramsOwn();
    void datePickerButtonShowsTheDateForm();
    void wheelTurnsOnlyAFocusedSelect_data();
    void wheelTurnsOnlyAFocusedSelect();
    void overlayKeepsFocus();

    // A long register is sized from a spread of its rows, always its first and its last; a
    // short one from every row.
    void tableSizesFromASpreadOfRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("measured");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("short") << 12 << 12;
        // Every row is measured up to 300, and the number picked never passes 350 in these rows:
        // 301 gives 301, while 600 and 4000 both give 350.
        QTest::newRow("at the bound") << 300 << 300;
        QTest::newRow("past it") << 301 << 301;
        QTest::newRow("further") << 600 << 350;
        QTest::newRow("a week of trips") << 4000 << 350;
    }
    void tableSizesFromASpreadOfRows() {
        QFETCH(int, rows);
        QFETCH(int, measured);
        const QVector<int> picked = DataTable::measuredRows(rows);
        QCOMPARE(picked.size(), measured);
        // An empty list has no first or last element to read.
        if (rows == 0)
            return;
        QCOMPARE(picked.first(), 0);
        QCOMPARE(picked.last(), rows - 1);
        // Sorted and without equal neighbours means strictly rising, so no row is measured twice.
        QVERIFY(std::is_sorted(picked.begin(), picked.end()));
        QVERIFY(std::adjacent_find(picked.begin(), picked.end()) == picked.end());
    }

    void paginationButtons_data();
    void paginationButtons();
    void paginationSteps();

    void pickerDirectionRule_data();
    void pickerDirectionRule();
    void pickerOpensByRoomInWindow_data();
    void pickerOpensByRoomInWindow();
    void pickerFiltersAndChooses();
    void pickerWidth();

    void statusBadge_data();
    void statusBadge();
    void summaryCardGroupsNumbers();

    void weekPickerGroupsAndFolds();
    void weekPickerEmpty();

    void queryViewFaces();
    void refreshButtonFollowsFetch();
    void exportButton();
    void exportButtonSavesServiceFile();
    void listFedByServiceFetch();
    void tableKeepsItsActionsInView();
    void wideTableHoldsItsLeadingColumns();
};

void TestControls::confirmDialogAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("background click") << "background" << false;
    QTest::newRow("cancel") << "cancel" << false;
    // The one way in the list that must leave the dialog open and send neither signal.
    QTest::newRow("click inside the card") << "card" << false;
    QTest::newRow("confirm") << "confirm" << true;
}

void TestControls::confirmDialogAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, confirmed);
    FrameFixture f;
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    ConfirmDialog dialog(f.look(), &f.window());
    QSignalSpy yes(&dialog, &ConfirmDialog::confirmed);
    QSignalSpy no(&dialog, &ConfirmDialog::cancelled);
    dialog.open({QStringLiteral("Delete Truck"), QStringLiteral("Delete KJA-123?"),
                 QStringLiteral("Delete"), ConfirmKind::Danger});
    QVERIFY(dialog.isOpen());
    // Focus starts on Cancel, so a key pressed straight after opening does not land on the button
    // that confirms.
    QCOMPARE(QApplication::focusWidget(), dialog.cancelButton());
    // The dialog covers the whole window. That is why a click at (5, 5), away from the card,
    // counts as a click on the background.
    QCOMPARE(dialog.geometry(), f.window().rect());

    if (how == QLatin1String("escape")) {
        QTest::keyClick(dialog.cancelButton(), Qt::Key_Escape);
    } else if (how == QLatin1String("background")) {
        clickAt(&dialog, QPoint(5, 5));
    } else if (how == QLatin1String("cancel")) {
        dialog.cancelButton()->click();
    } else if (how == QLatin1String("card")) {
        // A mouse event a child ignores travels on to its parent. The card has to stop it, or a
        // click on the card would reach the dialog as a background click and cancel it.
        QWidget* card = dialog.findChild<QWidget*>(QStringLiteral("confirmCard"));
        clickAt(card, QPoint(card->width() / 2, 10));
    } else {
        dialog.confirmButton()->click();
    }
    // One answer sends one signal: confirming sends confirmed alone, and the three ways of backing
    // out send cancelled alone.
    const bool stillOpen = how == QLatin1String("card");
    QCOMPARE(dialog.isOpen(), stillOpen);
    QCOMPARE(yes.count(), confirmed ? 1 : 0);
    QCOMPARE(no.count(), (confirmed || stillOpen) ? 0 : 1);
}

void TestControls::confirmDialogLooksByKind() {
    FrameFixture f;
    ConfirmDialog dialog(f.look(), &f.window());
    // An empty request must still give a usable dialog: a general title, a general button text and
    // the danger look.
    dialog.open({});
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(),
             QStringLiteral("Confirm Action"));
    QCOMPARE(dialog.confirmButton()->text(), QStringLiteral("Confirm"));
    QCOMPARE(dialog.confirmButton()->property("variant").toString(), QStringLiteral("danger"));
    dialog.dismiss();
    // The same dialog is opened again, so the look left by the first request has to be replaced.
    dialog.open(
        {QStringLiteral("Finalize"), QString(), QStringLiteral("Finalize"), ConfirmKind::Info});
    QCOMPARE(dialog.confirmButton()->property("variant").toString(), QStringLiteral("info"));
}

void TestControls::sidePanelClosesFromBackgroundAndCross() {
    FrameFixture f;
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    SidePanel panel(f.look(), &f.window());
    panel.setTitle(QStringLiteral("Add Truck"));
    panel.setDescription(QStringLiteral("Fill in the truck's details"));
    panel.setContent(new QLineEdit);
    QSignalSpy closed(&panel, &SidePanel::closed);

    panel.open();
    QVERIFY(panel.isOpen());
    auto* body = panel.findChild<QWidget*>(QStringLiteral("sidePanel"));
    QCOMPARE(body->width(), 520);
    // The panel is anchored to the right edge, so the slide ends where its left side is 520 short
    // of the full width. The clicks wait for that end position.
    QTRY_COMPARE(body->x(), panel.width() - 520);  // slid in
    clickAt(body, QPoint(100, 200));               // inside: stays
    QVERIFY(panel.isOpen());
    // This point is left of the body, on the part of the panel that lies over the page.
    clickAt(&panel, QPoint(10, 10));
    // isOpen() turns false at once, while the widget may stay visible until it has slid out. The
    // visibility check below therefore waits.
    QVERIFY(!panel.isOpen());
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!panel.isVisible());

    panel.open();
    panel.findChild<QToolButton*>(QStringLiteral("sidePanelClose"))->click();
    QVERIFY(!panel.isOpen());
    QCOMPARE(closed.count(), 2);
}

// A form taller than the window scrolls under its buttons, which stay at the panel's foot.
void TestControls::sidePanelPinsTheFormButtons() {
    FrameFixture f;
    f.window().resize(1280, 720);
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    SidePanel panel(f.look(), &f.window());
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    for (int i = 0; i < 40; ++i)
        layout->addWidget(new QLineEdit);
    auto* footer = new QWidget(form);
    // The panel knows the button row by this object name. The footer is added to the form's own
    // layout like any other row, and the panel has to lift it out of the scrolled part.
    footer->setObjectName(QStringLiteral("panelFooter"));
    // The panel may delete the old buttons along with the old content. QPointer then turns null,
    // where a plain pointer would dangle.
    QPointer<QPushButton> save = new QPushButton(QStringLiteral("Save"), footer);
    (new QHBoxLayout(footer))->addWidget(save);
    layout->addWidget(footer);
    panel.setContent(form);
    panel.open();

    auto* body = panel.findChild<QWidget*>(QStringLiteral("sidePanel"));
    QTRY_COMPARE(body->x(), panel.width() - 520);
    auto* scroll = panel.findChild<QScrollArea*>(QStringLiteral("sidePanelScroll"));
    // Shows first that the form really is taller than the panel. If it fitted, the checks below
    // would say nothing about scrolling.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(!scroll->isAncestorOf(save));
    QVERIFY(save->isVisible());
    // The button's rectangle is carried over into the body's coordinates, so that it can be
    // compared with the body and the scroll area.
    const QRect onBody(save->mapTo(body, QPoint(0, 0)), save->size());
    QVERIFY(body->rect().contains(onBody));
    QVERIFY(onBody.top() >= scroll->geometry().bottom());

    // The next content takes the place of the old buttons.
    panel.setContent(new QLineEdit);
    // Deleted and hidden are both accepted, and the check waits because a deletion may be
    // deferred.
    QTRY_VERIFY(save.isNull() || !save->isVisible());
}

// Every side panel dims the page (whatever the screen names it), opens on its first field, and
// notifications keep their place at the window's top right, above it.
void TestControls::sidePanelDimsStartsAtTheTopAndLeavesNotificationsTopRight() {
    FrameFixture f;
    f.window().resize(1280, 720);
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    SidePanel panel(f.look(), &f.window());
    panel.setObjectName(QStringLiteral("tripFormPanel"));
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    for (int i = 0; i < 40; ++i)
        layout->addWidget(new QLineEdit);
    panel.setContent(form);
    // The body takes the rightmost 520 of 1280 and so starts at x = 760. A point at x = 10 is
    // never covered by it and can only change through the dimming.
    const QPoint page(10, 300);
    // Has to be grabbed before the panel opens, as the shade to compare with.
    const QColor before = f.window().grab().toImage().pixelColor(page);
    panel.open();
    // The page behind is dimmed by the style sheet's scrim, which goes by role.
    QTRY_VERIFY(f.window().grab().toImage().pixelColor(page).lightness() < before.lightness());
    auto* scroll = panel.findChild<QScrollArea*>(QStringLiteral("sidePanelScroll"));
    // The scroll range is known only after the layout has run. Set too early, the value would be
    // clamped to 0 and the check after reopening would pass without proving anything.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    panel.close();
    QTRY_VERIFY(!panel.isVisible());
    panel.open();
    // Left at the bottom and closed, the panel must open at the top again and not where it was.
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);

    auto* notes = f.window().findChild<NotificationOverlay*>();
    QVERIFY(notes != nullptr);
    notes->success(QStringLiteral("Trip created successfully!"));
    QTRY_VERIFY(notes->isVisible());
    // QRect::right() is the last column inside the rectangle, so flush with a 1280 wide window
    // means 1279.
    QCOMPARE(notes->geometry().right(), f.window().width() - 1);
    // Among siblings the order of children() is the stacking order and raising a widget moves it
    // to the end, so a higher index lies on top.
    const QObjectList order = f.window().children();
    QVERIFY(order.indexOf(notes) > order.indexOf(&panel));
    notes->clear();
    // The panel is already open here. A second open() followed by a new note must not move the
    // notifications from their corner.
    panel.open();
    notes->error(QStringLiteral("Failed to save trip"));
    QTRY_VERIFY(notes->isVisible());
    QCOMPARE(notes->geometry().right(), f.window().width() - 1);
}

// Date fields open the program's own month calendar: weeks from Monday headed "Mo" to "Su",
// today outlined, the chosen day marked, "Clear date" once a date is chosen.
void TestControls::calendarIsTheProgramsOwn() {
    FrameFixture f;
    DateField field(f.look());
    // A fixed today keeps the result independent of the day on which the test runs.
    field.setToday(QDate(2027, 1, 3));
    field.setText(QStringLiteral("2027-01-02"));
    field.show();
    field.openCalendar();
    auto* calendar = field.findChild<CalendarPopup*>();
    QVERIFY(calendar != nullptr);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->weekdayHeads(), QStringList({"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
    QCOMPARE(calendar->monthTitle(), QStringLiteral("January 2027"));
    // 1 January 2027 is a Friday, so the row that holds it starts on Monday 28 December 2026, and
    // the grid opens with days of the month before.
    QCOMPARE(calendar->gridDates().first(), QDate(2026, 12, 28));
    // Today and the chosen day are different dates on purpose, so the two marks can be told apart.
    QVERIFY(calendar->dayButton(QDate(2027, 1, 3))->property("today").toBool());
    QVERIFY(calendar->dayButton(QDate(2027, 1, 2))->property("chosen").toBool());
    QVERIFY(!calendar->dayButton(QDate(2027, 1, 3))->property("chosen").toBool());
    QVERIFY(calendar->clearButton()->isVisibleTo(calendar));
    // A picked day has to count as an edit by the user. Filling the field with setText() alone
    // would not emit textEdited, and whoever listens for that signal would miss the change.
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    calendar->dayButton(QDate(2027, 1, 14))->click();
    QCOMPARE(field.text(), QStringLiteral("2027-01-14"));
    QCOMPARE(edited.size(), 1);
    // The popup is deleted after a choice and not just hidden, possibly only once the event loop
    // runs, hence the wait.
    QTRY_VERIFY(field.findChild<CalendarPopup*>() == nullptr);
}

void TestControls::datePickerButtonShowsTheDateForm() {
    FrameFixture f;
    f.window().resize(1280, 720);
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    auto* picker = new DatePickerButton(f.look(), QDate(2027, 1, 3), &f.window());
    // At y = 660 in a window 720 high, at most 60 remain between the button's top and the window's
    // bottom, too little for a calendar.
    picker->move(20, 660);
    picker->show();
    QCOMPARE(picker->text(), QStringLiteral("Pick a date"));
    QSignalSpy changed(picker, &DatePickerButton::changed);
    picker->openCalendar();
    auto* calendar = picker->findChild<CalendarPopup*>();
    QTRY_VERIFY(calendar != nullptr && calendar->isVisible());
    // With no date chosen there is nothing to clear, so the button is not offered.
    QVERIFY(!calendar->clearButton()->isVisibleTo(calendar));
    // Too near the window's bottom to open below: it opens above, whole.
    QVERIFY(calendar->geometry().bottom() <= picker->mapToGlobal(QPoint(0, 0)).y());
    calendar->dayButton(QDate(2027, 1, 2))->click();
    // The value keeps the year-month-day form, while the button's text shows the same date written
    // for a reader.
    QCOMPARE(picker->value(), QStringLiteral("2027-01-02"));
    QCOMPARE(picker->text(), QStringLiteral("2 Jan 2027"));
    QCOMPARE(changed.size(), 1);
    // The first popup must be gone before the next one opens. Otherwise findChild() could return
    // the old one and the click on its clear button would go to a popup on its way out.
    QTRY_VERIFY(picker->findChild<CalendarPopup*>() == nullptr);
    picker->openCalendar();
    calendar = picker->findChild<CalendarPopup*>();
    QTRY_VERIFY(calendar != nullptr && calendar->isVisible());
    // Clearing counts as a change of its own: the value becomes empty, the prompt returns and
    // changed is sent a second time.
    calendar->clearButton()->click();
    QCOMPARE(picker->value(), QString());
    QCOMPARE(picker->text(), QStringLiteral("Pick a date"));
    QCOMPARE(changed.size(), 2);
}

void TestControls::wheelTurnsOnlyAFocusedSelect_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("select") << "select";
    QTest::newRow("spin box") << "spin";
    QTest::newRow("date edit") << "date";
}

// A select, spin box or date box the user has not focused leaves the wheel to the page around
// it (and does not take the focus from it); once focused, the wheel turns it.
void TestControls::wheelTurnsOnlyAFocusedSelect() {
    QFETCH(QString, control);
    FrameFixture f;
    QScrollArea area;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QWidget* input = nullptr;
    // Captures input by reference because the widget is made only further down. A copy taken here
    // would stay null.
    const auto value = [&input]() -> QVariant {
        if (auto* box = qobject_cast<QComboBox*>(input))
            return box->currentIndex();
        if (auto* date = qobject_cast<QDateEdit*>(input))
            return date->date();
        return qobject_cast<QSpinBox*>(input)->value();
    };
    if (control == QLatin1String("select")) {
        auto* box = new QComboBox;
        // The wheel is turned downwards below, from the first entry to the second, so there must
        // be a second one.
        box->addItems({QStringLiteral("Pending"), QStringLiteral("Confirmed")});
        input = box;
    } else if (control == QLatin1String("spin")) {
        auto* spin = new QSpinBox;
        // Away from the box's minimum of 0, so that a turn downwards has room to change the value.
        spin->setValue(5);
        input = spin;
    } else {
        input = new QDateEdit(QDate(2027, 1, 2));
    }
    auto* other = new QLineEdit;
    layout->addWidget(other);
    layout->addWidget(input);
    // Thirty lines make the page higher than the 200 of the scroll area, so there is something for
    // an unused turn to scroll.
    for (int i = 0; i < 30; ++i)
        layout->addWidget(new QLabel(QStringLiteral("line")));
    area.setWidget(page);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Focus is put somewhere else first, otherwise the input might hold it already.
    other->setFocus();
    // Qt gives these boxes WheelFocus by default, with which a wheel turn alone takes the focus.
    // StrongFocus leaves it to click and Tab.
    QVERIFY(input->focusPolicy() == Qt::StrongFocus);
    const QVariant before = value();
    // Sends one wheel step and returns whether the input kept it. The delta is in eighths of a
    // degree, so 120 is the usual 15 degree notch and a negative value turns towards the user.
    const auto turn = [input](int notch) {
        const QPoint at = input->rect().center();
        QWheelEvent event(at, input->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the mouse: only such a turn is handed on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(input, &event);
        return event.isAccepted();
    };
    // Left unaccepted: the turn is the page's to scroll.
    QVERIFY(!turn(-120));
    QCOMPARE(value(), before);
    QVERIFY(!input->hasFocus());
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    // The same turn as before, now accepted: the spin box, for one, goes from 5 to 4.
    QVERIFY(turn(-120));
    QVERIFY(value() != before);
}

void TestControls::overlayKeepsFocus() {
    FrameFixture f;
    auto* behind = new QLineEdit(&f.window());
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    ConfirmDialog dialog(f.look(), &f.window());
    dialog.open({});
    // Moves the focus to a field behind the open dialog, as Tab could. The dialog has to take it
    // back, or the user would type into the page it covers.
    behind->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(dialog.isAncestorOf(QApplication::focusWidget()));
    dialog.cancel();
    behind->setFocus(Qt::TabFocusReason);
    // Gives a late grab for the focus the chance to happen. Without it the check could pass before
    // a closed dialog that still watches the focus had acted.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), behind);
}

void TestControls::paginationButtons_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("buttons");
    // Shown are the first page, the last page and the current one with a neighbour on each side,
    // with "..." for each gap. Page 5 of 10 has a gap on both sides, while page 2 touches the
    // start and has only one.
    QTest::newRow("10 pages, 5") << 5 << 10 << QStringList{"1", "...", "4", "5", "6", "...", "10"};
    QTest::newRow("10 pages, 2") << 2 << 10 << QStringList{"1", "2", "3", "...", "10"};
    QTest::newRow("10 pages, 9") << 9 << 10 << QStringList{"1", "...", "8", "9", "10"};
    // Seven pages are listed in full. At page 4 the rule for ten pages would leave out 2 and 6.
    QTest::newRow("7 pages") << 4 << 7 << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("1 page") << 1 << 1 << QStringList{};
}

void TestControls::paginationButtons() {
    QFETCH(int, current);
    QFETCH(int, last);
    FrameFixture f;
    PaginationBar bar(f.look());
    bar.setPages(current, last);
    QTEST(bar.buttonTexts(), "buttons");
    // With one page or none there is nothing to turn to, and the whole bar goes away.
    QCOMPARE(bar.isHidden(), last <= 1);
}

void TestControls::paginationSteps() {
    FrameFixture f;
    PaginationBar bar(f.look());
    QSignalSpy asked(&bar, &PaginationBar::pageRequested);
    bar.setPages(1, 3);
    // Both step buttons carry the same object name, so they are told apart by order: previous
    // first, then next.
    auto buttons = bar.findChildren<QToolButton*>(QStringLiteral("pageButton"));
    QToolButton* previous = buttons.at(0);
    QToolButton* next = buttons.at(1);
    QVERIFY(!previous->isEnabled());
    next->click();
    QCOMPARE(asked.takeFirst().at(0).toInt(), 2);
    bar.setPages(3, 3);
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());
}

void TestControls::pickerDirectionRule_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("below");
    // The list needs 36 for each option plus 56, but never more than 150. Three options come to 3
    // * 36 + 56 = 164, so the cap decides: 149 is too little and 150 is enough.
    QTest::newRow("3 options, 149 free") << 149 << 3 << false;
    QTest::newRow("3 options, 150 free") << 150 << 3 << true;
    QTest::newRow("3 options, 164 free") << 164 << 3 << true;
    QTest::newRow("20 options, 299 free") << 299 << 20 << true;  // 150 is always enough
    QTest::newRow("1 option, 92 free") << 92 << 1 << true;       // 36 + 56
    QTest::newRow("1 option, 91 free") << 91 << 1 << false;
    QTest::newRow("none free") << 0 << 3 << false;
}

void TestControls::pickerDirectionRule() {
    QFETCH(int, space);
    QFETCH(int, count);
    QTEST(SearchablePicker::opensBelow(space, count), "below");
}

void TestControls::pickerOpensByRoomInWindow_data() {
    QTest::addColumn<int>("spaceBelow");
    QTest::addColumn<bool>("below");
    QTest::newRow("cramped") << 140 << false;
    QTest::newRow("roomy") << 170 << true;
}

void TestControls::pickerOpensByRoomInWindow() {
    QFETCH(int, spaceBelow);
    QFETCH(bool, below);
    QWidget window;
    window.resize(500, 600);
    FrameFixture f;
    SearchablePicker picker(f.look(), &window);
    // Puts the picker's lower edge exactly spaceBelow above the window's bottom: for 140 the top
    // is at 600 - 140 - 36 = 424 and the lower edge at 460.
    picker.setGeometry(20, 600 - spaceBelow - 36, 240, 36);
    picker.setOptions(options(3));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    picker.openList();
    QVERIFY(picker.isOpen());
    // The popup's geometry is in screen coordinates, so the picker's origin is mapped to the
    // screen before the two are compared.
    const QRect popup = picker.popup()->geometry();
    const QPoint origin = picker.mapToGlobal(QPoint(0, 0));
    if (below)
        QVERIFY(popup.top() >= origin.y() + picker.height());
    else
        QVERIFY(popup.bottom() < origin.y());
    picker.closeList();
}

void TestControls::pickerFiltersAndChooses() {
    FrameFixture f;
    QWidget window;
    window.resize(600, 600);
    SearchablePicker picker(f.look(), &window);
    picker.setGeometry(20, 20, 240, 36);
    picker.setOptions({{1, QStringLiteral("Coca-Cola 35cl")},
                       {2, QStringLiteral("Fanta Orange")},
                       {3, QStringLiteral("COKE Zero")}});
    // Value 2 belongs to the second option, which sits in list row 1.
    picker.setValue(2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(
        picker.findChild<QLabel*>(QStringLiteral("pickerText"))->property("placeholder").toBool(),
        false);

    picker.openList();
    // The same popup serves again after the list closes: this pointer is still used after
    // closeList() and through the second openList().
    PickerPopup* popup = picker.popup();
    QCOMPARE(QApplication::focusWidget(), popup->searchBox());
    QCOMPARE(popup->searchBox()->placeholderText(), QStringLiteral("Search..."));
    // The chosen option carries the check mark.
    QListWidget* list = popup->list();
    QVERIFY(!list->item(1)->icon().isNull());
    // QIcon has no comparison of its own, so the cache keys are compared. The chosen row must not
    // simply share the icon of the others.
    QCOMPARE(list->item(1)->icon().cacheKey() == list->item(0)->icon().cacheKey(), false);

    // "co" is found in "Coca-Cola 35cl" and "COKE Zero" but not in "Fanta Orange". The "x" typed
    // next makes it "cox", which matches none.
    QTest::keyClicks(popup->searchBox(), QStringLiteral("co"));
    QCOMPARE(popup->visibleOptionCount(), 2);  // case does not matter
    QTest::keyClicks(popup->searchBox(), QStringLiteral("x"));
    QCOMPARE(popup->visibleOptionCount(), 0);
    QVERIFY(!popup->emptyLabel()->isHidden());
    QCOMPARE(popup->emptyLabel()->text(), QStringLiteral("No results"));

    picker.closeList();
    QCOMPARE(popup->searchBox()->text(), QString());  // closing clears the search

    QSignalSpy changed(&picker, &SearchablePicker::valueChanged);
    picker.openList();
    QTest::keyClicks(popup->searchBox(), QStringLiteral("zero"));
    // Both keys go to the search box, which has the focus, and still have to work the list. "zero"
    // leaves one option, so Down and Return choose id 3.
    QTest::keyClick(popup->searchBox(), Qt::Key_Down);
    QTest::keyClick(popup->searchBox(), Qt::Key_Return);
    QVERIFY(!picker.isOpen());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(picker.value().toInt(), 3);

    picker.setPlaceholder(QStringLiteral("Select product"));
    // No option has the value 99, so the picker shows itself as unfilled.
    picker.setValue(99);
    QCOMPARE(
        picker.findChild<QLabel*>(QStringLiteral("pickerText"))->property("placeholder").toBool(),
        true);
}

void TestControls::pickerWidth() {
    FrameFixture f;
    QWidget window;
    window.resize(900, 700);
    SearchablePicker narrow(f.look(), &window);
    narrow.setGeometry(10, 10, 150, 36);
    narrow.setOptions(options(4));
    SearchablePicker wide(f.look(), &window);
    wide.setGeometry(10, 100, 400, 36);
    wide.setOptions({{1, QStringLiteral("A very long product name that will not fit in one line "
                                        "of the list and has to wrap onto a second line")}});
    wide.setWrapLabels(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    narrow.openList();
    // The popup does not go below 280, even under a picker 150 wide. Under the wider picker it
    // takes the picker's own 400.
    QCOMPARE(narrow.popup()->width(), 280);
    narrow.closeList();
    wide.openList();
    QCOMPARE(wide.popup()->width(), 400);
    QListWidgetItem* item = wide.popup()->list()->item(0);
    // 36 is the height of a row with one line, so anything above it shows that the label wrapped.
    QVERIFY(item->sizeHint().height() > 36);  // wrapped onto more lines
    wide.closeList();
}

void TestControls::statusBadge_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tone");
    // The tone ignores case, while the text keeps the case it was given. Only underscores are
    // replaced, by spaces, and a status that is not known falls back to gray.
    QTest::newRow("compliant") << "COMPLIANT"
                               << "COMPLIANT"
                               << "green";
    QTest::newRow("delivered") << "delivered"
                               << "delivered"
                               << "green";
    QTest::newRow("finalized") << "finalized"
                               << "finalized"
                               << "green";
    QTest::newRow("due") << "DUE"
                         << "DUE"
                         << "yellow";
    QTest::newRow("pending") << "pending"
                             << "pending"
                             << "yellow";
    QTest::newRow("overdue") << "OVERDUE"
                             << "OVERDUE"
                             << "red";
    QTest::newRow("draft") << "draft"
                           << "draft"
                           << "gray";
    QTest::newRow("other") << "out_of_service"
                           << "out of service"
                           << "gray";
}

void TestControls::statusBadge() {
    QFETCH(QString, status);
    StatusBadge badge(status);
    QTEST(badge.text(), "text");
    QTEST(badge.property("tone").toString(), "tone");
    // A table of its own replaces the built-in one and does not add to it: "delivered", green
    // above, is gray now. The key is the raw status with underscores and not the text shown.
    badge.setToneTable({{QStringLiteral("out_of_service"), QStringLiteral("red")}});
    QCOMPARE(badge.property("tone").toString(), status == QLatin1String("out_of_service")
                                                    ? QStringLiteral("red")
                                                    : QStringLiteral("gray"));
}

void TestControls::summaryCardGroupsNumbers() {
    FrameFixture f;
    SummaryCard card(f.look(), QStringLiteral("Total Trucks"), QStringLiteral("truck"),
                     QStringLiteral("blue"));
    card.setValue(1234567);
    QCOMPARE(card.valueText(), QStringLiteral("1,234,567"));
    // The title is given in mixed case and shown in capitals.
    QCOMPARE(card.findChild<QLabel*>(QStringLiteral("summaryTitle"))->text(),
             QStringLiteral("TOTAL TRUCKS"));
    QCOMPARE(card.property("tone").toString(), QStringLiteral("blue"));
}

void TestControls::weekPickerGroupsAndFolds() {
    FrameFixture f;
    WeekPicker picker(f.look());
    picker.setToday(QDate(2025, 3, 12));
    QList<WeekEntry> weeks;
    // Weeks 11 .. 6 of 2025, newest first: 11 and 10 fall in March, 9..6 in February.
    for (int w = 11; w >= 6; --w) {
        // Week 1 of 2025 starts on Monday 30 December 2024, and each later week seven days on.
        // Week 10 is 9 * 7 = 63 days later, Monday 3 March.
        const QDate monday = QDate(2024, 12, 30).addDays((w - 1) * 7);
        weeks.append({w, 2025, QStringLiteral("Week %1, 2025").arg(w), monday, monday.addDays(6)});
    }
    picker.setWeeks(weeks);
    picker.setSelected(7, 2025);
    QSignalSpy chosen(&picker, &WeekPicker::weekSelected);

    // The month in the key counts from 0, so "2025-01" is February. March, the month of the set
    // today, gets no header.
    QCOMPARE(picker.monthKeys(), QStringList{"2025-01"});
    QPushButton* february = picker.monthHeader(QStringLiteral("2025-01"));
    QCOMPARE(february->text(), QStringLiteral("February 2025"));
    // The items keep the order given, so index i holds week 11 - i: index 0 is week 11, index 4
    // the selected week 7 and index 5 is week 6.
    QCOMPARE(picker.weekItems().size(), 6);
    QCOMPARE(picker.weekItems().at(0)->findChild<QLabel*>(QStringLiteral("weekRange"))->text(),
             QStringLiteral("10 Mar \u2013 16 Mar"));
    QVERIFY(!picker.weekItems().at(5)->isHidden());
    // The header is marked only while it hides the selected week. Unfolded, the week shows its own
    // selection.
    QVERIFY(!february->property("marked").toBool());

    february->click();
    QVERIFY(picker.isFolded(QStringLiteral("2025-01")));
    QVERIFY(picker.weekItems().at(5)->isHidden());
    QVERIFY(!picker.weekItems().at(0)->isHidden());  // March's weeks stand alone
    QVERIFY(february->property("marked").toBool());  // the selected week is inside

    february->click();
    QVERIFY(!february->property("marked").toBool());
    QTest::mouseClick(picker.weekItems().at(1), Qt::LeftButton);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 10);
    QVERIFY(picker.weekItems().at(1)->isSelected());
    // Index 4 is week 7, selected at the start. The click on week 10 has to take its mark away, so
    // that one week is selected at a time.
    QVERIFY(!picker.weekItems().at(4)->isSelected());
}

void TestControls::weekPickerEmpty() {
    FrameFixture f;
    WeekPicker picker(f.look());
    picker.setWeeks({});
    QLabel* empty = nullptr;
    // The label is looked up by its text among all labels of the picker, and the loop leaves empty
    // null if no label carries it.
    for (QLabel* l : picker.findChildren<QLabel*>()) {
        if (l->text() == QLatin1String("No weeks available"))
            empty = l;
    }
    QVERIFY(empty && !empty->isHidden());
}

void TestControls::queryViewFaces() {
    FrameFixture f;
    ManualClock clock;
    QueryCache cache(&clock);
    // With no delay before the retry, the two calls of fail() below can follow each other without
    // a wait.
    cache.setRetryDelay(0);
    Query query(&cache);
    auto* content = new QLabel(QStringLiteral("one row of a list"));
    auto* empty = new EmptyState(f.look(), QStringLiteral("No trucks found"));
    QueryView view(f.look(), &query, content, empty);
    QCOMPARE(view.face(), QueryView::Face::Empty);  // nothing asked yet

    std::function<void(QVariant)> answer;
    std::function<void()> fail;
    // Only keeps the two callbacks, so the request stays open until the test calls answer or fail.
    // Each new fetch overwrites them, which means they belong to the latest request.
    const FetchFn fetch = [&](std::function<void(QVariant)> done, std::function<void()> failed) {
        answer = std::move(done);
        fail = std::move(failed);
    };
    query.setKey({"trucks", 1}, fetch);
    QCOMPARE(view.face(), QueryView::Face::Loading);
    answer(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}}}}.toVariantMap());
    QCOMPARE(view.face(), QueryView::Face::Content);
    // A plain stacked layout would ask for the size of its largest page. The view has to follow
    // the page on show, or a short list would be given the height of the empty state.
    QCOMPARE(view.sizeHint(), content->sizeHint());  // not the taller empty state's
    QVERIFY(view.sizeHint().height() < empty->sizeHint().height());

    query.setKey({"trucks", 2}, fetch);
    // Answered without an error but with no rows, which gives the empty face just as a request
    // that was never made does.
    answer(QJsonObject{{"data", QJsonArray{}}}.toVariantMap());
    QCOMPARE(view.face(), QueryView::Face::Empty);

    query.setKey({"trucks", 3}, fetch);
    // One failure is not final, so the view goes on showing that it is loading. Only when the
    // second try fails too does it settle on the empty face.
    fail();
    QCOMPARE(view.face(), QueryView::Face::Loading);  // the retry is running
    fail();
    QCOMPARE(view.face(), QueryView::Face::Empty);
}

void TestControls::refreshButtonFollowsFetch() {
    FrameFixture f;
    ManualClock clock;
    QueryCache cache(&clock);
    Query query(&cache);
    int calls = 0;
    std::function<void(QVariant)> answer;
    query.setKey({"staff"}, [&](std::function<void(QVariant)> done, std::function<void()>) {
        ++calls;
        answer = std::move(done);
    });
    RefreshButton refresh(f.look());
    refresh.addQuery(&query);
    // The query was already running when it was added, so the button has to take over its present
    // state and not wait for the next change.
    QVERIFY(!refresh.isEnabled());
    answer(1);
    QVERIFY(refresh.isEnabled());
    refresh.click();  // fresh or not, fetched again
    QCOMPARE(calls, 2);
    QVERIFY(!refresh.isEnabled());
    QVERIFY(refresh.isBusy());
    answer(2);
    QVERIFY(refresh.isEnabled());
}

void TestControls::exportButton() {
    FrameFixture f;
    ExportButton button(f.look(), f.notifier, f.services().downloads());
    button.setFileName(QStringLiteral("trucks.csv"));
    int runs = 0;
    std::function<void(QByteArray)> done;
    std::function<void()> failed;
    // Keeps the callbacks so that the export stays running until the test ends it. This makes the
    // busy state visible in between.
    button.setAction([&](std::function<void(QByteArray)> d, std::function<void()> fl) {
        ++runs;
        done = std::move(d);
        failed = std::move(fl);
    });
    QCOMPARE(button.text(), QStringLiteral("Export CSV"));
    button.click();
    QVERIFY(button.isBusy());
    QVERIFY(!button.isEnabled());
    // A click on a disabled button has no effect anyway, so run() is called directly to test the
    // guard inside it.
    button.run();  // a second start while the first runs does nothing
    QCOMPARE(runs, 1);
    done("a,b\r\n");
    QVERIFY(button.isEnabled());
    QCOMPARE(f.notifier.notes.size(), 1);
    QVERIFY(f.notifier.notes.at(0).success);
    QVERIFY(
        f.notifier.notes.at(0).text.startsWith(QStringLiteral("Export downloaded successfully")));
    QVERIFY(f.notifier.notes.at(0).text.contains(button.lastSavedPath()));
    // The file is read back without text mode, so the "\r\n" is compared exactly as it was
    // written.
    QFile saved(button.lastSavedPath());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("a,b\r\n"));

    button.click();
    // A failed export adds its own note and makes the button usable again, so the user can try
    // once more.
    failed();
    QCOMPARE(f.notifier.notes.size(), 2);
    QVERIFY(!f.notifier.notes.at(1).success);
    QCOMPARE(f.notifier.notes.at(1).text, QStringLiteral("Failed to export report"));
    QVERIFY(button.isEnabled());
}

void TestControls::exportButtonSavesServiceFile() {
    FrameFixture f;
    test::FakeService service;
    ServiceClient client(service.baseUrl(), f.session());
    bool fail = false;
    // The handler reads fail by reference, so setting it later switches the same service from a
    // good answer to an error.
    service.setHandler([&fail](const test::FakeService::Request&) {
        if (fail)
            return test::FakeService::Reply{500, R"({"message":"Export exploded"})"};
        return test::FakeService::Reply{200, "Plate,Brand\r\nKJA-1,MAN", "text/csv"};
    });
    ExportButton button(f.look(), f.notifier, f.services().downloads());
    button.setFileName(QStringLiteral("trucks-export.csv"));
    button.setServiceCall([&client]() {
        return client.get(QStringLiteral("/trucks/export"),
                          {{QStringLiteral("status"), QStringLiteral("active")}},
                          AnswerType::Binary);
    });
    button.click();
    // exportButton() shows that a click makes the button busy before it returns, so this wait
    // cannot end before the request has started.
    QTRY_VERIFY(!button.isBusy());
    // Shows what the client makes of the call: the base path goes in front of the given one, and
    // the parameter pair becomes the query string.
    QCOMPARE(service.requests().last().target, QByteArray("/api/v1/trucks/export?status=active"));
    QCOMPARE(f.notifier.notes.size(), 1);
    QVERIFY(f.notifier.notes.at(0).success);
    QFile saved(button.lastSavedPath());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("Plate,Brand\r\nKJA-1,MAN"));
    QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("trucks-export.csv"));

    fail = true;
    button.click();
    QTRY_VERIFY(!button.isBusy());
    QCOMPARE(f.notifier.notes.size(), 2);
    // The message in the service's answer is not passed on; the user reads the button's own fixed
    // text.
    QCOMPARE(f.notifier.notes.at(1).text, QStringLiteral("Failed to export report"));
}

void TestControls::listFedByServiceFetch() {
    FrameFixture f;
    test::FakeService service;
    ServiceClient client(service.baseUrl(), f.session());
    int status = 200;
    service.setHandler([&status](const test::FakeService::Request&) {
        // A paged answer: the rows sit in a "data" list inside the outer "data" object, beside the
        // page numbers. The model has to find them at that depth.
        return test::FakeService::Reply{
            status, R"({"data":{"data":[{"plate":"KJA-1"},{"plate":"KJA-2"}],"current_page":1,)"
                    R"("last_page":1,"per_page":20,"total":2,"from":1,"to":2}})"};
    });
    Query query(&f.services().cache());
    // A column is a title and a function that takes its value out of a record. headerData() gives
    // the title in capitals.
    RecordTableModel model({{QStringLiteral("Plate"), [](const QJsonObject& o) {
                                 return o[QStringLiteral("plate")].toVariant();
                             }}});
    // The model is the connection's context object, so the link ends when the model is destroyed.
    connect(&query, &Query::changed, &model, [&]() { model.setResult(query.data()); });
    query.setKey({"trucks", 1}, serviceFetch([&client]() {
                     return client.get(QStringLiteral("/trucks"), {{QStringLiteral("page"), 1}});
                 }));
    QTRY_VERIFY(query.hasData());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("KJA-2"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("PLATE"));

    status = 500;  // fails, is tried once more, then the list shows its empty state
    const qsizetype before = service.requests().size();
    // Page 2 is a different key, so the answer held for page 1 does not serve it and the service
    // is asked.
    query.setKey({"trucks", 2}, serviceFetch([&client]() {
                     return client.get(QStringLiteral("/trucks"), {{QStringLiteral("page"), 2}});
                 }));
    QTRY_VERIFY(query.isError());
    // The first try and one retry make two requests.
    QCOMPARE(service.requests().size() - before, 2);
    // A list that fails to load says so in its own place and sends no notification.
    QVERIFY(f.notifier.notes.isEmpty());
}

// Wide text columns give way to keep the row actions (the last column) in view, and take their
// width back when there is room again.
void TestControls::tableKeepsItsActionsInView() {
    QStandardItemModel model(2, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address"),
                                     QStringLiteral("Phone"), QStringLiteral("Actions")});
    for (int row = 0; row < 2; ++row) {
        model.setItem(row, 0, new QStandardItem(QString(40, QLatin1Char('N'))));
        model.setItem(row, 1, new QStandardItem(QString(60, QLatin1Char('A'))));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("08031234567")));
    }
    DataTable table;
    table.setModel(&model);
    auto* actions = new QPushButton(QStringLiteral("Edit and delete"));
    // The minimum width gives the last column a known need, which the check after the resize uses.
    actions->setMinimumWidth(150);
    table.setIndexWidget(model.index(0, 3), actions);
    table.resize(1600, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Sums the widths of all four columns, to be compared with the width of the visible area.
    const auto columnsTotal = [&table]() {
        int total = 0;
        for (int c = 0; c < 4; ++c)
            total += table.columnWidth(c);
        return total;
    };
    // Columns that fit fill the table exactly.
    QTRY_COMPARE(columnsTotal(), table.viewport()->width());
    const int roomyName = table.columnWidth(0);
    const int roomyAddress = table.columnWidth(1);

    table.resize(600, 200);
    QTRY_COMPARE(columnsTotal(), table.viewport()->width());
    auto* header = table.horizontalHeader();
    // The last column's left edge plus the 150 of its button has to lie within the visible area,
    // so the button is not cut off.
    QVERIFY(header->sectionViewportPosition(3) + 150 <= table.viewport()->width());
    QVERIFY(table.columnWidth(0) < roomyName);
    QVERIFY(table.columnWidth(1) < roomyAddress);
    // A text column gives way only down to 96.
    QVERIFY(table.columnWidth(0) >= 96);
    QVERIFY(!table.scrollsSideways());

    table.resize(1600, 200);
    QTRY_COMPARE(columnsTotal(), table.viewport()->width());
    // The roomy widths come back exactly, so they must be worked out from the contents again and
    // not from the narrowed columns.
    QCOMPARE(table.columnWidth(0), roomyName);
    QCOMPARE(table.columnWidth(1), roomyAddress);
}

// A table too wide for its card scrolls sideways under copies of its leading columns and its last
// column, so a row still says which record it is and keeps its actions.
void TestControls::wideTableHoldsItsLeadingColumns() {
    constexpr int kColumns = 12;
    QStandardItemModel model(3, kColumns);
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < kColumns; ++c)
            model.setItem(row, c, new QStandardItem(QString(30, QLatin1Char('a' + c))));
    }
    // Marks the last column as row actions through its header data. This mark, and not the
    // position alone, makes the table hold the column in view.
    model.setHeaderData(kColumns - 1, Qt::Horizontal, int(ColumnKind::Actions), KindRole);
    DataTable table;
    table.setModel(&model);
    table.setLeadingColumns(3);
    table.resize(700, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTRY_VERIFY(table.scrollsSideways());
    // Scrolled to the far right, the real leading columns are out of sight, which is the case the
    // copies are for.
    table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());

    QTableView* leading = nullptr;
    QTableView* trailing = nullptr;
    // The copies share one object name, so they are told apart by place: the one starting right at
    // the frame is the leading copy, and the other visible one is the trailing copy.
    for (auto* view : table.findChildren<QTableView*>(QStringLiteral("dataTableFrozen"))) {
        if (!view->isVisible())
            continue;
        (view->geometry().x() == table.frameWidth() ? leading : trailing) = view;
    }
    QVERIFY(leading != nullptr);
    QVERIFY(trailing != nullptr);
    int leadingWidth = 0;
    for (int c = 0; c < kColumns; ++c) {
        // Each copy has all twelve columns and hides those it does not hold: the leading one shows
        // 0 to 2, the trailing one only 11.
        QCOMPARE(leading->isColumnHidden(c), c >= 3);
        QCOMPARE(trailing->isColumnHidden(c), c != kColumns - 1);
        if (c < 3)
            leadingWidth += table.columnWidth(c);
    }
    QCOMPARE(leading->width(), leadingWidth);
    // The trailing copy ends flush with the visible area. The 1 is taken off because right() is
    // the last column inside the rectangle.
    QCOMPARE(trailing->geometry().right(), table.frameWidth() + table.viewport()->width() - 1);

    // A last column of figures is not actions: it scrolls with the others.
    model.setHeaderData(kColumns - 1, Qt::Horizontal, int(ColumnKind::Number), KindRole);
    table.refit();
    QTRY_VERIFY(!trailing->isVisible());
    // The leading copy hangs on setLeadingColumns() and not on the kind of the last column, so it
    // stays.
    QVERIFY(leading->isVisible());
}

// These tests create widgets, which need a full QApplication.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
