/*
 * Checks the text typed into the account forms, supplies the role and type choices, and turns
 * stored or pasted strings into usable ones. The functions keep no state between calls and touch
 * no widget. Each check returns the message to show, and an empty string means the input passed,
 * so callers test for emptiness rather than for a flag. The choice lists pair a label with the
 * value sent to the service.
 */
#include "screens/accounts/account_rules.h"

#include "frame/session/login_form.h"

#include <QRegularExpression>
#include <QUrl>

namespace brenmoor::screens::account_rules {

QString emailError(const QString& email) {
    return LoginForm::emailError(email);
}

// Counts UTF-16 units of the text as given, with no trimming: seven characters give the message,
// eight pass, and spaces count.
QString passwordError(const QString& password) {
    return password.size() < kMinPasswordLength
               ? QStringLiteral("Password must be at least 8 characters")
               : QString();
}

QString nameError(const QString& name) {
    return name.size() < kMinNameLength ? QStringLiteral("Name must be at least 2 characters")
                                        : QString();
}

QString confirmationError(const QString& password, const QString& confirmation) {
    // An empty or short confirmation gets the length message even when it equals the password.
    // Once it has passed, equality implies that the password is long enough too.
    if (QString length = passwordError(confirmation); !length.isEmpty())
        return length;
    return password == confirmation ? QString() : QStringLiteral("Passwords don't match");
}

QList<QPair<QString, QString>> roleChoices() {
    return {{QStringLiteral("Admin"), QStringLiteral("admin")},
            {QStringLiteral("Superadmin"), QStringLiteral("superadmin")}};
}

// The order matters to forms that preselect nothing, since the first entry is then the current
// one. Labels are independent of values: "Human Resources" is sent as admin_hr, which
// adminTypeLabel shows as "Hr".
QList<QPair<QString, QString>> adminTypeChoices(bool withMaintenance) {
    QList<QPair<QString, QString>> choices{
        {QStringLiteral("Logistic"), QStringLiteral("admin_logistic")},
        {QStringLiteral("Accounting"), QStringLiteral("admin_accounting")},
        {QStringLiteral("Manager"), QStringLiteral("admin_manager")},
        {QStringLiteral("Human Resources"), QStringLiteral("admin_hr")}};
    if (withMaintenance)
        choices.append({QStringLiteral("Maintenance"), QStringLiteral("admin_maintanance")});
    return choices;
}

QString adminTypeLabel(const QString& adminType) {
    if (adminType.isEmpty())
        return QStringLiteral("N/A");
    // The prefix "admin_" is six characters long, hence mid(6). A value without it is kept whole.
    QString text = adminType.startsWith(QLatin1String("admin_")) ? adminType.mid(6) : adminType;
    // Replaces a single underscore: "admin_night_shift_lead" becomes "night shift_lead" and ends
    // as "Night Shift_lead".
    if (const qsizetype us = text.indexOf(QLatin1Char('_')); us >= 0)
        text[us] = QLatin1Char(' ');
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        // Splitting can yield empty words, for instance from two spaces in a row, and word[0]
        // needs at least one character.
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QString tokenFromPaste(const QString& pasted) {
    const QString text = pasted.trimmed();
    if (text.isEmpty())
        return {};
    // A link, alone or amid other pasted text: the token runs to the first character that
    // cannot be in one.
    static const QRegularExpression inLink(QStringLiteral("token=([A-Za-z0-9_\\-%]+)"));
    // Percent escapes are decoded after matching, so "token=ab%2Dcd&x=1" captures "ab%2Dcd" and
    // returns "ab-cd". This branch sets no minimum length.
    if (const auto match = inLink.match(text); match.hasMatch())
        return QUrl::fromPercentEncoding(match.captured(1).toLatin1());
    // Without "token=" the whole text must look like a token. The minimum of 16 keeps a stray word
    // such as "hello" from being taken for one.
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9_\\-]{16,}$"));
    return bare.match(text).hasMatch() ? text : QString();
}

}  // namespace brenmoor::screens::account_rules
