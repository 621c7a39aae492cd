#pragma once

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::screens {

// The card the screens outside the frame share with the sign-in screen: the company logo, a
// title and a subtitle, the red error box, and a body for the form, centred on the page.
struct CardPage {
    QFrame* card = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    QLabel* failure = nullptr;    // hidden while empty
    QVBoxLayout* top = nullptr;   // above the logo (a "Back to Dashboard" link)
    QVBoxLayout* body = nullptr;  // under the error box
};
CardPage buildCardPage(AppContext& context, QWidget* screen, const QString& title,
                       const QString& subtitle);

// Shows `text` in the error box, or hides it when empty.
void showFailure(const CardPage& page, const QString& text);

// A labelled input of a card: the label, the input and its message under it, added to `body`.
struct CardField {
    QLineEdit* input = nullptr;
    QLabel* message = nullptr;
};
CardField addCardField(QVBoxLayout* body, const QString& label, const QString& placeholder,
                       const QString& objectName, bool password = false);
// A labelled drop-down of (label, value) choices; the label is handed back so it can hide with
// the select.
QComboBox* addCardSelect(QVBoxLayout* body, const QString& label,
                         const QList<QPair<QString, QString>>& choices, const QString& objectName,
                         QLabel** labelOut = nullptr);
void showFieldMessage(const CardField& field, const QString& message);

// A link-styled button and the card's primary button.
QPushButton* cardLink(const QString& text, const QString& objectName, QWidget* parent = nullptr);
QPushButton* cardButton(const QString& text, const QString& objectName, QWidget* parent = nullptr);
// The green box of a finished request.
QLabel* successBox(const QString& text, const QString& objectName, QWidget* parent = nullptr);

}  // namespace brenmoor::screens
