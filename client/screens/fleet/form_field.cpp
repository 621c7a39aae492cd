/*
 * Stacks a label, an editor, an optional hint and an error line into one form field. The error
 * line exists from the start but stays hidden until setError gives it a text, which also marks the
 * editor as invalid.
 */
#include "screens/fleet/form_field.h"

#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::screens {

FormField::FormField(const QString& label, bool required, QWidget* editor, const QString& hint,
                     QWidget* parent)
    : QWidget(parent), editor_(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs + 2);

    auto* head = new QHBoxLayout;
    head->setSpacing(2);
    auto* text = new QLabel(label, this);
    text->setProperty("role", QStringLiteral("field-label"));
    text->setBuddy(editor);
    head->addWidget(text);
    if (required) {
        auto* mark = new QLabel(QStringLiteral("*"), this);
        mark->setProperty("role", QStringLiteral("required"));
        head->addWidget(mark);
    }
    head->addStretch(1);
    layout->addLayout(head);

    // The field becomes the editor's parent and so deletes it; callers may keep using their
    // pointer only while the field lives.
    editor->setParent(this);
    layout->addWidget(editor);

    if (!hint.isEmpty()) {
        auto* hintLabel = new QLabel(hint, this);
        hintLabel->setProperty("role", QStringLiteral("hint"));
        hintLabel->setWordWrap(true);
        layout->addWidget(hintLabel);
    }

    error_ = new QLabel(this);
    error_->setProperty("role", QStringLiteral("field-error"));
    error_->setWordWrap(true);
    // A hidden widget takes no room in a layout, so the field grows only while it shows an error.
    error_->hide();
    layout->addWidget(error_);
}

void FormField::setError(const QString& message) {
    // One message drives the text, the visibility and the editor's "invalid" property together; an
    // empty message clears all three.
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    setStyleProperty(editor_, "invalid", !message.isEmpty());
}

QString FormField::error() const {
    return error_->text();
}

}  // namespace brenmoor::screens
