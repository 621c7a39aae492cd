/*
 * Converts payroll figures between JSON, typed text and display text, and turns months and dates
 * into English words. Amounts are read through typedAmount, which amountOf also uses for JSON
 * values, so both obey the same limits and fall back to 0. Month names come from one fixed table
 * and do not change with the system's locale.
 */
#include "screens/payroll/payroll_format.h"

#include "frame/format/exact_number.h"

#include <QDate>
#include <QLocale>

#include <array>

namespace brenmoor::screens {

namespace {

const std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};

// Inserts commas from the right: 1234567 becomes 1234,567 and then 1,234,567. The number must not
// be negative, because a minus sign would count as a digit; money() passes the magnitude.
QString grouped(std::int64_t whole) {
    QString digits = QString::number(whole);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

}  // namespace

QString PayrollFormat::money(common::Money amount) {
    const std::int64_t kobo = amount.kobo();
    // Kept unsigned so the smallest amount does not overflow when its sign is taken off.
    const std::uint64_t magnitude =
        kobo < 0 ? std::uint64_t(0) - std::uint64_t(kobo) : std::uint64_t(kobo);
    const QString whole = grouped(std::int64_t(magnitude / 100));
    const QString cents =
        QStringLiteral("%1").arg(qulonglong(magnitude % 100), 2, 10, QLatin1Char('0'));
    // The sign comes from `kobo`, as the whole part alone would lose it: -5 kobo has the whole
    // part 0 and gives -0.05.
    return (kobo < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + cents;
}

common::Money PayrollFormat::amountOf(const QJsonValue& value) {
    if (value.isString())
        return typedAmount(value.toString());
    // The double is first rounded to two decimals as text, so 0.1 is parsed as 0.10 and not by its
    // binary value.
    if (value.isDouble())
        return typedAmount(QString::number(value.toDouble(), 'f', 2));
    return {};
}

common::Money PayrollFormat::typedAmount(const QString& text) {
    // Held within what a body can carry exactly, so no sum of a form's amounts can overflow.
    if (!frame::ExactNumber::money(text))
        return {};
    return common::Money::parse(text.trimmed().toStdString()).value_or(common::Money());
}

common::Decimal PayrollFormat::typedQuantity(const QString& text) {
    if (!frame::ExactNumber::decimal(text))
        return {};
    const std::optional<common::Decimal> parsed =
        common::Decimal::parse(text.trimmed().toStdString());
    return parsed.value_or(common::Decimal());
}

QJsonValue PayrollFormat::json(common::Money amount) {
    return frame::ExactNumber::of(amount).value_or(QJsonValue(0));
}

QJsonValue PayrollFormat::json(common::Decimal value) {
    return frame::ExactNumber::of(value).value_or(QJsonValue(0));
}

// JSON numbers are rounded to three decimals; text that cannot be parsed comes back trimmed but
// otherwise unchanged.
QString PayrollFormat::plainNumber(const QJsonValue& value) {
    const QString text =
        value.isString() ? value.toString().trimmed() : QString::number(value.toDouble(), 'f', 3);
    const std::optional<common::Decimal> parsed = common::Decimal::parse(text.toStdString());
    if (!parsed)
        return text;
    QString written = QString::fromStdString(parsed->to_string());
    // Zeros are stripped only after a point: 2.500 becomes 2.5 and 2.000 becomes 2, while 100
    // keeps its zeros.
    if (written.contains(QLatin1Char('.'))) {
        while (written.endsWith(QLatin1Char('0')))
            written.chop(1);
        if (written.endsWith(QLatin1Char('.')))
            written.chop(1);
    }
    return written;
}

QString PayrollFormat::monthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths.at(std::size_t(month - 1)))
                                     : QString();
}

QString PayrollFormat::shortMonth(int month) {
    return monthName(month).left(3);
}

QString PayrollFormat::period(int year, int month) {
    return QStringLiteral("%1 %2").arg(monthName(month)).arg(year);
}

// Cutting the text instead of converting a time keeps the day as written: 2025-03-05T23:30:00Z
// gives 2025-03-05 in any zone.
QString PayrollFormat::datePart(const QString& isoDate) {
    return isoDate.section(QLatin1Char('T'), 0, 0).trimmed();
}

QString PayrollFormat::longDate(const QString& isoDate) {
    const QDate date = QDate::fromString(datePart(isoDate), Qt::ISODate);
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(monthName(date.month())).arg(date.year());
}

}  // namespace brenmoor::screens
