#include "frame/controls/form_field.h"

#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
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
}

FormField::FormField(const QString& label, bool required, QWidget* input, const QString& hint,
                     QWidget* parent)
    : FormField(label, input, required ? Mark::Required : Mark::None, hint, parent) {}

void FormField::setError(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    setStyleProperty(input_, "invalid", !message.isEmpty());
}

QString FormField::error() const {
    return error_->text();
}

}  // namespace brenmoor::frame
