#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace brenmoor::screens {

// The field rules and choices of the account screens, apart from their widgets.
namespace account_rules {

inline constexpr int kMinPasswordLength = 8;
inline constexpr int kMinNameLength = 2;

// "Invalid email address", or empty.
QString emailError(const QString& email);
// "Password must be at least 8 characters", or empty.
QString passwordError(const QString& password);
// "Name must be at least 2 characters", or empty.
QString nameError(const QString& name);
// Under "Confirm Password": the length rule first, then "Passwords don't match".
QString confirmationError(const QString& password, const QString& confirmation);

// The roles of an invitation, and the admin types: the stand-alone card offers four, the
// panel of Admin Management all five (label, value).
QList<QPair<QString, QString>> roleChoices();
QList<QPair<QString, QString>> adminTypeChoices(bool withMaintenance);

// "Logistic", "Hr", "Maintanance": the admin type as Admin Management's "Type" column shows it
// ("admin_" dropped, the first "_" a space, each word capitalised); "N/A" when there is none.
QString adminTypeLabel(const QString& adminType);

// The invitation token in what a user pasted: a whole link (brenmoor://invite/accept?token=…,
// or any address with a token parameter) or the token alone; empty when there is none.
QString tokenFromPaste(const QString& pasted);

}  // namespace account_rules

}  // namespace brenmoor::screens
