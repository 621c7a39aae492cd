/*
 * Carries out a user's steps in the running program: finds widgets by their text, label,
 * placeholder or tooltip and sends them mouse and key events. The finders return null when nothing
 * matches, and click(), typeInto(), choose() and pick() take null and return false, so a finder
 * can be nested in an action without a check between them. The plain finders look once; where
 * something appears later, waitFor() polls for it. startSignedIn() joins these steps to an
 * Application set to the service's day.
 */
#include "ui_steps.h"

#include "frame/controls/picker_popup.h"
#include "frame/controls/searchable_picker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/list/row_delegate.h"

#include "frame/controls/side_panel.h"
#include "live_service.h"
#include "service/session.h"
#include "shell/app_description.h"
#include "shell/notification_card.h"
#include "shell/notification_overlay.h"

namespace brenmoor::e2e {

namespace {

// Button texts mark their shortcut key with an ampersand, so "&Save" becomes "Save". All
// ampersands go, so the text to look for must be given without any.
QString plain(QString text) {
    return text.remove(QLatin1Char('&')).trimmed();
}

}  // namespace

bool signInThroughCard(Application& app, const QString& email, const QString& password) {
    if (!waitFor([&]() { return app.router().currentLocation() == QLatin1String("/login"); }))
        return false;
    // Taken only after the location is /login; before that the current screen is another one,
    // without these fields.
    QWidget* card = app.router().currentScreen();
    auto* emailBox = card->findChild<QLineEdit*>(QStringLiteral("loginEmail"));
    auto* passwordBox = card->findChild<QLineEdit*>(QStringLiteral("loginPassword"));
    if (!emailBox || !passwordBox)
        return false;
    QTest::keyClicks(emailBox, email);
    QTest::keyClicks(passwordBox, password);
    if (!click(card->findChild<QPushButton*>(QStringLiteral("loginSubmit"))))
        return false;
    // Waits for both, as the session may be signed in before the router has moved. The prefix also
    // accepts routes below /dashboard.
    return waitFor([&]() {
        return app.session().isAuthenticated() &&
               app.router().currentRoute().path.startsWith(QLatin1String("/dashboard"));
    });
}

// The storage file must not hold a session: with one the program goes to the dashboard by itself,
// and the wait for /login runs out.
std::unique_ptr<Application> startSignedIn(const QUrl& serviceUrl, const QString& storageFile,
                                           QString* error) {
    // Fonts, icons and theme go to the application once per process.
    static const std::optional<AppDescription> description = [error]() {
        // Runs on the first call only, and its result, a failure included, is kept for later
        // calls.
        auto built = AppDescription::build(ResourceTable::embedded(), error);
        if (built)
            Application::applyToApplication(*built);
        return built;
    }();
    if (!description)
        return nullptr;
    // Gives the program the same day that the service receives as --today.
    auto app = std::make_unique<Application>(
        *description, Application::Options{storageFile, serviceUrl, testDay()});
    app->window().resize(1600, 1000);
    app->start();
    if (!signInThroughCard(*app, Admin::email(), Admin::password())) {
        *error = QStringLiteral("signing in through the card failed");
        return nullptr;
    }
    return app;
}

// Only visible buttons count, so one with the same text in a hidden part of the window isn't
// taken. The first match wins; pass a narrower root where a text occurs twice.
QAbstractButton* buttonWithText(QWidget* root, const QString& text) {
    if (!root)
        return nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && plain(b->text()) == text)
            return b;
    }
    return nullptr;
}

QAbstractButton* buttonWithTip(QWidget* root, const QString& tip) {
    if (!root)
        return nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->toolTip() == tip)
            return b;
    }
    return nullptr;
}

// Here the window must not be null, unlike the root of the other finders.
frame::SidePanel* openPanel(QWidget* window) {
    for (frame::SidePanel* panel : window->findChildren<frame::SidePanel*>()) {
        if (panel->isOpen() && panel->isVisible())
            return panel;
    }
    return nullptr;
}

// Goes from the label to its input through the buddy, so a form label without a buddy isn't found.
// The text must match exactly; ampersands are not removed as they are for buttons.
QWidget* fieldInput(QWidget* root, const QString& label) {
    if (!root)
        return nullptr;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (l->isVisible() && l->text() == label && l->buddy())
            return l->buddy();
    }
    return nullptr;
}

QLineEdit* inputWithPlaceholder(QWidget* root, const QString& placeholder) {
    if (!root)
        return nullptr;
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (e->isVisible() && e->placeholderText() == placeholder)
            return e;
    }
    return nullptr;
}

// Compares the whole text of each label and looks just once. Wrap it in waitFor() for text that
// comes with an answer.
bool showsText(QWidget* root, const QString& text) {
    if (!root)
        return false;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (l->isVisible() && l->text() == text)
            return true;
    }
    return false;
}

// QtTest sends events to whatever widget it is given, so the state is checked first and an
// impossible click is reported as false. True means the click was sent, not that it had an effect.
bool click(QAbstractButton* button) {
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    // A check box takes clicks on its box and text only, which sit at its left end.
    const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    // In a check box 400 pixels wide with a short text, the centre at x = 200 lies beyond the text
    // and the click would do nothing. With a height of 20 the point used is (8, 10), on the box
    // itself.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      box ? QPoint(8, button->height() / 2) : button->rect().center());
    return true;
}

bool typeInto(QWidget* input, const QString& text) {
    if (!input || !input->isVisible() || !input->isEnabled())
        return false;
    input->setFocus(Qt::MouseFocusReason);
    // Selects the old text so that typing replaces it. Typing an empty string sends no keys and
    // would leave the old text standing, hence the Delete key below.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(input, Qt::Key_Delete);
    else
        QTest::keyClicks(input, text);
    return true;
}

bool fill(QWidget* root, const QString& label, const QString& text) {
    return typeInto(fieldInput(root, label), text);
}

// A missing field, or an input of another kind, gives a marker text instead of an empty string, so
// a comparison fails with the label in its message and can't be mistaken for an empty field.
QString fieldText(QWidget* root, const QString& label) {
    QWidget* input = fieldInput(root, label);
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->text();
    if (auto* box = qobject_cast<QComboBox*>(input))
        return box->currentText();
    if (auto* text = qobject_cast<QPlainTextEdit*>(input))
        return text->toPlainText();
    return QStringLiteral("<no field \"%1\">").arg(label);
}

bool choose(QComboBox* box, const QString& text) {
    if (!box)
        return false;
    // findText() gives -1 for no match, which would count as true, so the index is shifted by one
    // while waiting: -1 becomes 0 and polling goes on, and the first entry becomes 1 and ends it.
    // Taking the one off again gives the real index, or -1 when the time ran out.
    const int index = waitFor([&]() { return box->findText(text) + 1; }) - 1;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // setCurrentIndex() doesn't emit activated(), which stands for a choice by the user, so it is
    // emitted here for the slots that listen to it.
    emit box->activated(index);
    return true;
}

QTableView* shownTable(QWidget* root) {
    if (!root)
        return nullptr;
    for (QTableView* table : root->findChildren<QTableView*>()) {
        // The columns a wide table holds in view are views of their own; the table is the one.
        if (table->isVisible() && table->objectName() != QLatin1String("dataTableFrozen"))
            return table;
    }
    return nullptr;
}

// Gives the first row in which some column's display text equals the whole text. A null view means
// a null model, which the loop condition catches, so the answer is -1.
int rowWith(QAbstractItemView* view, const QString& text) {
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->index(r, c).data().toString() == text)
                return r;
        }
    }
    return -1;
}

// Covers tables whose cells hold real widgets. Visibility isn't checked here; click() does that.
QAbstractButton* rowButton(QTableView* table, const QString& rowText, const QString& tip) {
    const int row = rowWith(table, rowText);  // -1 without a table
    if (row < 0)
        return nullptr;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        QWidget* cell = table->indexWidget(table->model()->index(row, c));
        if (!cell)
            continue;
        for (QAbstractButton* b : cell->findChildren<QAbstractButton*>()) {
            if (b->toolTip() == tip)
                return b;
        }
    }
    return nullptr;
}

bool pick(frame::SearchablePicker* picker, const QString& search, const QString& label) {
    if (!picker || !click(picker) || !waitFor([&]() { return picker->isOpen(); }))
        return false;
    if (!typeInto(picker->popup()->searchBox(), search))
        return false;
    QListWidget* list = picker->popup()->list();
    // The entries may arrive or be filtered some time after the typing, so the list is read again
    // on each poll. Hidden entries are skipped, and an entry may have more text after the label.
    QListWidgetItem* item = waitFor([&]() -> QListWidgetItem* {
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->isHidden() && list->item(i)->text().startsWith(label))
                return list->item(i);
        }
        return nullptr;
    });
    if (!item)
        return false;
    // Item views take mouse events on their viewport, and visualItemRect() is in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}

// Handles both kinds of table: one with buttons in its cells goes through rowButton(), one whose
// delegate draws the actions is clicked by position.
bool clickRowAction(QTableView* table, const QString& rowText, const QString& tip) {
    const int row = rowWith(table, rowText);  // -1 without a table
    if (row < 0)
        return false;
    auto* dataTable = qobject_cast<frame::DataTable*>(table);
    if (dataTable == nullptr || dataTable->rowDelegate() == nullptr)
        return click(rowButton(table, rowText, tip));
    // The actions are drawn by the table: click where it draws the one with this tooltip.
    const QModelIndex cell = table->model()->index(row, table->model()->columnCount() - 1);
    // The delegate is asked which actions this record has, because an action's place depends on
    // that list: the second one is slot 1.
    const QList<frame::RowAction> actions =
        dataTable->rowDelegate()->actionsOf(cell.data(frame::RecordRole).toJsonObject());
    for (int slot = 0; slot < actions.size(); ++slot) {
        if (actions.at(slot).toolTip != tip)
            continue;
        // Scrolling has to come before visualRect(), which depends on the scroll position; a click
        // outside the viewport would miss the cell.
        table->scrollTo(cell);
        const QRect rect = frame::RowDelegate::actionRect(table->visualRect(cell), slot);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }
    return false;
}

// Gives one entry per column, so an index in the list is the column number. For a cell with a
// widget the label texts replace the model's text: labels "Active" and "2 days" give "Active 2
// days".
QStringList rowTexts(QTableView* table, int row) {
    QStringList texts;
    if (!table || row < 0)
        return texts;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        const QModelIndex index = table->model()->index(row, c);
        QString text = index.data().toString();
        if (QWidget* cell = table->indexWidget(index)) {
            QStringList shown;
            // findChildren() leaves out the widget it is called on, so a cell that is itself a
            // label is added here.
            if (auto* own = qobject_cast<QLabel*>(cell))
                shown << own->text();
            for (QLabel* l : cell->findChildren<QLabel*>())
                shown << l->text();
            text = shown.join(QLatin1Char(' '));
        }
        texts << text;
    }
    return texts;
}

// The leading mark tells success from failure, so successShown() can't be satisfied by an error
// card with the same words.
QStringList notices(MainWindow& window) {
    QStringList texts;
    for (NotificationCard* card : window.notifications()->cards())
        texts << (card->isSuccess() ? QStringLiteral("\u2713 ") : QStringLiteral("\u2717 ")) +
                     card->text();
    return texts;
}

// Waits for a card with exactly this text. If none comes, the warning lists the cards shown at
// that moment, which often tells why the step failed.
bool successShown(MainWindow& window, const QString& text) {
    const QString wanted = QStringLiteral("\u2713 ") + text;
    const bool shown = waitFor([&]() { return notices(window).contains(wanted); });
    if (!shown)
        qWarning("no notification \"%s\"; shown: %s", qPrintable(text),
                 qPrintable(notices(window).join(QStringLiteral(" | "))));
    return shown;
}

}  // namespace brenmoor::e2e
