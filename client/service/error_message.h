#pragma once

#include <QString>

namespace brenmoor {

struct ServiceError;

// The one rule that turns a failed call into the text the user sees:
//   1. the answer's non-empty "message";
//   2. otherwise the action's own fallback text (always so when there was no answer).
QString errorMessage(const ServiceError& error, const QString& fallback);

// What a save form that receives field errors shows when the first field error has no text.
enum class FieldErrorFallback {
    ValidationFailed,   // "Validation failed" (trucks, products)
    MessageOrFallback,  // the answer's "message", then the fallback text (trips)
};

// The same rule for save forms that receive field errors: when the answer has "errors", the
// first message found there, taking the fields in the order the answer lists them; when that
// has no text, per `whenEmpty`. Without "errors" it is errorMessage().
QString fieldErrorMessage(const ServiceError& error, const QString& fallback,
                          FieldErrorFallback whenEmpty);

}  // namespace brenmoor
