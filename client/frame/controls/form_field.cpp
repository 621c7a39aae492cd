/*
 * Wraps an input in a label, hint and error line, and ties the error to the user's next edit. The
 * constructor builds the column from top to bottom, then watchInput() picks the signals that suit
 * the input's type. An edit clears the message through setError() and then emits edited(), so a
 * form can validate again in response.
 */
#include "frame/controls/form_field.h"

#include "shell/metrics.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brenmoor::frame {

FormField::FormField(const QString& label, QWidget* input, Mark mark, const QString& hint,
                     QWidget* parent)
    : QWidget(parent), input_(input) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs + 2);

    auto* head = new QHBoxLayout;
    head->setSpacing(2);
    auto* text = new QLabel(label, this);
    text->setProperty("role", QStringLiteral("field-label"));
    // The buddy link lets a mnemonic in the label move focus to the input.
    text->setBuddy(input);
    head->addWidget(text);
    if (mark == Mark::Required) {
        auto* star = new QLabel(QStringLiteral("*"), this);
        star->setProperty("role", QStringLiteral("required"));
        head->addWidget(star);
    } else if (mark == Mark::Optional) {
        auto* note = new QLabel(QStringLiteral("(optional)"), this);
        note->setProperty("role", QStringLiteral("muted"));
        head->addSpacing(metrics::kSpaceXs);
        head->addWidget(note);
    }
    head->addStretch(1);
    layout->addLayout(head);

    // The field becomes the input's parent, so the input is destroyed with it.
    input->setParent(this);
    layout->addWidget(input);

    if (!hint.isEmpty()) {
        auto* hintLabel = new QLabel(hint, this);
        hintLabel->setProperty("role", QStringLiteral("hint"));
        hintLabel->setWordWrap(true);
        layout->addWidget(hintLabel);
    }

    error_ = new QLabel(this);
    error_->setProperty("role", QStringLiteral("field-error"));
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_);
    // A field keeps its height whatever its neighbours do: a pair stays in line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Child inputs are looked up once, here, so a composite must have built its line edits and
    // selects before it is passed in.
    watchInput(input);
}

void FormField::watchInput(QWidget* input) {
    // A message describes what was there at the last check: once the field changes it no
    // longer holds, so it goes, and the form may check again.
    const auto changed = [this]() {
        // Cleared before the signal: an error set by a handler of edited() would otherwise be
        // wiped at once.
        setError(QString());
        emit edited();
    };
    // textEdited and activated come from the user, not from setText() or setCurrentIndex(), so
    // filling a form in code keeps its messages. A DateField is a QLineEdit and takes this branch.
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        connect(line, &QLineEdit::textEdited, this, changed);
    } else if (auto* box = qobject_cast<QComboBox*>(input)) {
        connect(box, &QComboBox::activated, this, changed);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(input)) {
        // QPlainTextEdit has no signal for user edits alone; having focus stands in for that.
        connect(text, &QPlainTextEdit::textChanged, this, [this, text, changed]() {
            if (text->hasFocus())
                changed();
        });
    } else {
        // A composite input (a picker, a date with its buttons): its own line edits and selects.
        for (QLineEdit* line : input->findChildren<QLineEdit*>())
            connect(line, &QLineEdit::textEdited, this, changed);
        for (QComboBox* box : input->findChildren<QComboBox*>())
            connect(box, &QComboBox::activated, this, changed);
        // The input is known only as a QWidget, so its signal is looked up by name; the index is
        // -1 when it has none.
        const int index = input->metaObject()->indexOfSignal("valueChanged(QVariant)");
        if (index >= 0)
            connect(input, SIGNAL(valueChanged(QVariant)), this, SLOT(clearOnEdit()));
    }
}

void FormField::clearOnEdit() {
    setError(QString());
    emit edited();
}

// The row has no parent yet: the caller adds it to a layout, which then owns it.
QHBoxLayout* FormField::pair(FormField* left, FormField* right) {
    auto* row = new QHBoxLayout;
    row->setSpacing(metrics::kSpaceLg);
    // Both from the top: an error under one must not move the other.
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return row;
}

// False means no mark at all, not "(optional)".
FormField::FormField(const QString& label, bool required, QWidget* input, const QString& hint,
                     QWidget* parent)
    : FormField(label, input, required ? Mark::Required : Mark::None, hint, parent) {}

// The text, its visibility and the input's "invalid" property change together; an empty error()
// therefore means no error is shown.
void FormField::setError(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    setStyleProperty(input_, "invalid", !message.isEmpty());
}

QString FormField::error() const {
    return error_->text();
}

}  // namespace brenmoor::frame
