#pragma once

#include <QMap>
#include <QString>

namespace brenmoor::screens {

// The password card's own checks, in the order the profile screen makes them: each field
// required, the new ones at least 8 characters (field messages); then whether the two new
// ones match (a notification). Nothing is sent while either finds a fault.
struct PasswordChange {
    QString current;
    QString password;
    QString confirmation;

    // Field → message; empty when every field passes.
    QMap<QString, QString> fieldErrors() const;
    // "Passwords do not match", or empty.
    QString mismatch() const;
};

}  // namespace brenmoor::screens
