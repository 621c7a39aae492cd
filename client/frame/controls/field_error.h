#pragma once

#include <QList>
#include <QString>

namespace brenmoor::frame {

// One refused field of a form: the field's name as the service knows it and the message shown
// under it. Lists of them keep the form's field order, so the first is the first failing field.
struct FieldError {
    QString field;
    QString message;

    friend bool operator==(const FieldError&, const FieldError&) = default;
};

using FieldErrors = QList<FieldError>;

// The message of `field`, or empty text.
inline QString messageFor(const FieldErrors& errors, const QString& field) {
    for (const FieldError& e : errors) {
        if (e.field == field)
            return e.message;
    }
    return {};
}

}  // namespace brenmoor::frame
