/*
 * Turns dates and amounts from the service into display text by converting Qt types to the shared
 * value types, calling the shared formatter and converting back. Amounts first become plain
 * decimal text in numberText, which is then parsed as a Decimal or a Money. No state is kept
 * between calls.
 */
#include "frame/format/formatters.h"

#include "common/date_format.h"
#include "common/date_time.h"
#include "common/decimal.h"
#include "common/money.h"
#include "common/money_format.h"
#include "common/office_zone.h"

#include <QLocale>

namespace brenmoor::frame {

namespace {

// Text that does not parse, including the empty text numberText gives for null, falls back to a
// default Decimal.
common::Decimal decimalOf(const QVariant& v) {
    return common::Decimal::parse(numberText(v).toStdString()).value_or(common::Decimal());
}

// Used for the currency form only. Money holds two decimals, so a third decimal is rounded away
// here, while decimalOf keeps it.
common::Money moneyOf(const QVariant& v) {
    return common::Money::parse(numberText(v).toStdString()).value_or(common::Money());
}

}  // namespace

QString numberText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest text that reads back as the same double, so 0.1 gives "0.1" and not a
            // long binary tail.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::Bool:
            // Without this case a bool would come out of toString as "true" or "false".
            return {};
        default:
            // Text is only trimmed, not checked: "abc" passes through and is turned down by the
            // parse in decimalOf or moneyOf.
            return value.toString().trimmed();
    }
}

QString formatDate(const QString& text) {
    return QString::fromStdString(common::format_date_text(text.toStdString()));
}

QString formatDateTime(const QString& text) {
    return QString::fromStdString(
        common::format_date_time_text(text.toStdString(), common::kOfficeUtcOffset));
}

QString formatDayMonth(const QString& text) {
    return QString::fromStdString(common::format_day_month_text(text.toStdString()));
}

std::optional<common::Date> commonDate(const QDate& date) {
    // An invalid QDate reports 0 for year, month and day, so it is stopped before from_ymd.
    if (!date.isValid())
        return std::nullopt;
    return common::Date::from_ymd(date.year(), date.month(), date.day());
}

QDate qtDate(common::Date date) {
    return {date.year(), date.month(), date.day()};
}

QString formatDayMonthRange(const QDate& first, const QDate& last) {
    const auto a = commonDate(first);
    const auto b = commonDate(last);
    // One invalid end empties the whole range, so half a range is not shown.
    if (!a || !b)
        return {};
    return QString::fromStdString(common::format_day_month_range(*a, *b));
}

QString nairaGrouped(const QVariant& amount) {
    return QString::fromStdString(common::format_naira_grouped(decimalOf(amount)));
}

QString nairaTwoDecimals(const QVariant& amount) {
    return QString::fromStdString(common::format_naira_two_decimals(decimalOf(amount)));
}

QString nairaCurrency(const QVariant& amount) {
    return QString::fromStdString(common::format_naira_currency(moneyOf(amount)));
}

QString groupedNumber(qint64 value) {
    return QString::fromStdString(
        common::format_grouped(common::Decimal::from_integer(value), 0, 0));
}

}  // namespace brenmoor::frame
