#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <memory>

#include "app/application.h"
#include "shell/main_window.h"
#include "shell/router.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace brenmoor::frame {
class SearchablePicker;
class SidePanel;
}  // namespace brenmoor::frame

// The steps of a user at the program's window: find what is on screen by its visible text,
// label or tooltip, then click and type into it.

namespace brenmoor::e2e {

// Long enough for a round trip to the local service on a busy build machine.
constexpr int kWaitMs = 20000;

// Waits, handling events, until `find` yields something that converts to true, and returns
// the last thing it yielded.
template <typename Find>
auto waitFor(Find find, int timeoutMs = kWaitMs) -> decltype(find()) {
    decltype(find()) found{};
    (void)QTest::qWaitFor(
        [&]() {
            found = find();
            return static_cast<bool>(found);
        },
        timeoutMs);
    return found;
}

// Signs in through the card and waits for the dashboard.
bool signInThroughCard(Application& app, const QString& email, const QString& password);

// The program in a 1600×1000 window over `storageFile`, talking to `serviceUrl`, signed in as
// the superadmin through the card; null with `error` set when that fails.
std::unique_ptr<Application> startSignedIn(const QUrl& serviceUrl, const QString& storageFile,
                                           QString* error);

// Opens `route` as a link would and waits for its screen (of type Screen) to be shown.
template <typename Screen>
Screen* openScreen(Application& app, const QString& route) {
    app.router().navigate(route);
    return waitFor([&]() -> Screen* {
        if (app.router().currentRoute().path != route)
            return nullptr;
        for (Screen* screen : app.window().findChildren<Screen*>()) {
            if (screen->isVisible())
                return screen;
        }
        return nullptr;
    });
}

// The shown button (push or tool button) whose text, without mnemonics and outer spaces, is
// `text`; null when there is none.
QAbstractButton* buttonWithText(QWidget* root, const QString& text);
// The shown button with the tooltip `tip`.
QAbstractButton* buttonWithTip(QWidget* root, const QString& tip);
// The side panel that is open in `window`.
frame::SidePanel* openPanel(QWidget* window);
// The input of the shown form field labelled `label` (the label's buddy).
QWidget* fieldInput(QWidget* root, const QString& label);
template <typename Input>
Input* field(QWidget* root, const QString& label) {
    return qobject_cast<Input*>(fieldInput(root, label));
}
// The shown line edit whose placeholder is `placeholder` (search boxes have no label).
QLineEdit* inputWithPlaceholder(QWidget* root, const QString& placeholder);
// Whether a shown label in `root` reads exactly `text`.
bool showsText(QWidget* root, const QString& text);

// A left click on the button's middle; false when it is missing, hidden or disabled.
bool click(QAbstractButton* button);
// Replaces the input's text the way a user does: select everything, then type. False when
// the input is missing, hidden or disabled.
bool typeInto(QWidget* input, const QString& text);
// Types `text` into the shown field labelled `label`; false when there is no such field.
bool fill(QWidget* root, const QString& label, const QString& text);
// What the field labelled `label` shows (line edit, select or text box).
QString fieldText(QWidget* root, const QString& label);
// Picks the entry reading `text` once it is offered; false when it never is.
bool choose(QComboBox* box, const QString& text);
// Opens a searchable picker, types `search` and clicks the first shown option whose label starts
// with `label`; false when any step cannot be taken.
bool pick(frame::SearchablePicker* picker, const QString& search, const QString& label);

// The shown table in `root` (the first, when there are several).
QTableView* shownTable(QWidget* root);
// The row holding a cell that reads `text`, or -1.
int rowWith(QAbstractItemView* view, const QString& text);
// The button with tooltip `tip` among the widgets of the row holding `rowText`.
QAbstractButton* rowButton(QTableView* table, const QString& rowText, const QString& tip);
// Clicks the row action with this tooltip on the row showing `rowText`, where the table draws it
// (or its button, in a table of cell widgets).
bool clickRowAction(QTableView* table, const QString& rowText, const QString& tip);
// The texts of one row's cells, display text or the shown label of a cell widget.
QStringList rowTexts(QTableView* table, int row);

// The notifications on screen, newest first ("✓ text" for success, "✗ text" for errors).
QStringList notices(MainWindow& window);
// Waits for the success notification `text`.
bool successShown(MainWindow& window, const QString& text);

}  // namespace brenmoor::e2e
