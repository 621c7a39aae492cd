#pragma once

#include <QString>

namespace brenmoor::screens {

// The number inputs of the stores' forms: a step of 0.01 and a least value. The service keeps
// quantities to 0.001 and costs to the kobo; the forms refuse more than two decimals and values
// below the least before anything is sent.
class NumberRules {
public:
    // The message for `typed`, or empty text when it may be sent. `required` empty: blank passes.
    static QString check(const QString& typed, const QString& least, const QString& required = {});
    // Blank text reads as `blank` ("0" or nothing).
    static bool isBlank(const QString& typed) { return typed.trimmed().isEmpty(); }
};

}  // namespace brenmoor::screens
