/*
 * Checks the text of a number input and returns the first message that applies, or empty text when
 * it passes. The checks run from shape to least value, decimals and size.
 */
#include "screens/inventory/number_rules.h"

#include "common/decimal.h"
#include "frame/format/exact_number.h"

#include <QRegularExpression>

namespace brenmoor::screens {

QString NumberRules::check(const QString& typed, const QString& least, const QString& required) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return required;
    // Accepts "5", "5.", ".5" and "-5", but no exponent, plus sign or grouping.
    static const QRegularExpression shape(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!shape.match(text).hasMatch())
        return QStringLiteral("Must be a number");
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString decimals = dot < 0 ? QString() : text.mid(dot + 1);
    // Trailing zeros do not count as decimals: "1.500" passes, "1.505" does not.
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // The least value is checked before the decimals, so "0.001" against 0.01 is reported as too
    // small.
    const auto value = common::Decimal::parse(text.toStdString());
    const auto floor = common::Decimal::parse(least.toStdString());
    if (value && floor && *value < *floor)
        return QStringLiteral("Must be at least %1").arg(least);
    if (decimals.size() > 2)
        return QStringLiteral("Use at most two decimals");
    if (!value || !frame::ExactNumber::of(*value))
        return QStringLiteral("Number is too large");
    return {};
}

}  // namespace brenmoor::screens
