/*
 * Checks the three password texts without touching widgets or the service, giving at most one
 * message per field and a separate result for the comparison.
 */
#include "screens/accounts/password_change.h"

#include "screens/accounts/account_rules.h"

namespace brenmoor::screens {

QMap<QString, QString> PasswordChange::fieldErrors() const {
    QMap<QString, QString> errors;
    const QString required = QStringLiteral("This field is required");
    if (current.isEmpty())
        errors.insert(QStringLiteral("current_password"), required);
    const std::pair<QString, const QString*> fresh[] = {
        {QStringLiteral("password"), &password},
        {QStringLiteral("password_confirmation"), &confirmation}};
    for (const auto& [name, value] : fresh) {
        // Emptiness is tested first, so an empty text gets "required" and not the length message.
        if (value->isEmpty())
            errors.insert(name, required);
        else if (const QString length = account_rules::passwordError(*value); !length.isEmpty())
            errors.insert(name, length);
    }
    return errors;
}

// Two empty texts match, so fieldErrors() has to run first.
QString PasswordChange::mismatch() const {
    return password == confirmation ? QString() : QStringLiteral("Passwords do not match");
}

}  // namespace brenmoor::screens
