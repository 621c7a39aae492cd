/*
 * Converts between Qt values and the types of common/, which does the actual formatting. Amounts
 * pass through numberText and are parsed into a Decimal or Money, with zero standing in for what
 * does not parse. Dates go over as text or as calendar days; where a clock time matters, the local
 * UTC offset is worked out here and passed along.
 */
#include "frame/format/formatters.h"

#include "common/date_format.h"
#include "common/date_time.h"
#include "common/decimal.h"
#include "common/money.h"
#include "common/money_format.h"

#include <QLocale>

#include <chrono>

namespace brenmoor::frame {

namespace {

// The offset in force at that moment, which can differ from today's where clocks change during the
// year.
std::chrono::seconds offsetAt(const QDateTime& moment) {
    return std::chrono::seconds(moment.toLocalTime().offsetFromUtc());
}

common::Decimal decimalOf(const QVariant& v) {
    return common::Decimal::parse(numberText(v).toStdString()).value_or(common::Decimal());
}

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
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        // toString would yield "true" or "false", which is no number, so a bool counts as having
        // no text.
        case QMetaType::Bool:
            return {};
        default:
            return value.toString().trimmed();
    }
}

// The instant is in UTC and the offset moves it to the local day: 23:30 UTC on 5 March at one hour
// ahead is already 6 March.
QString todayText(const QDateTime& now) {
    const auto instant = std::chrono::sys_seconds(std::chrono::seconds(now.toSecsSinceEpoch()));
    return QString::fromStdString(common::today_text(instant, offsetAt(now)));
}

QString formatDate(const QString& text) {
    return QString::fromStdString(common::format_date_text(text.toStdString()));
}

QString formatDateTime(const QString& text) {
    // instant() wants an offset before the moment is known, so the current one serves as a first
    // value. The instant it gives then supplies the offset for display: read in July, a January
    // time in a zone with summer time is shown with the winter offset. Text that does not parse is
    // passed on with the current offset.
    const std::string raw = text.toStdString();
    // The local offset of the moment itself, not of now, in case the zone's offset changed.
    auto offset = offsetAt(QDateTime::currentDateTime());
    if (const auto parsed = common::parse_iso_date_time(raw)) {
        const auto instant = parsed->instant(offset);
        offset = offsetAt(QDateTime::fromSecsSinceEpoch(instant.time_since_epoch().count()));
    }
    return QString::fromStdString(common::format_date_time_text(raw, offset));
}

QString formatDayMonth(const QString& text) {
    return QString::fromStdString(common::format_day_month_text(text.toStdString()));
}

std::optional<common::Date> commonDate(const QDate& date) {
    if (!date.isValid())
        return std::nullopt;
    return common::Date::from_ymd(date.year(), date.month(), date.day());
}

QDate qtDate(common::Date date) {
    return {date.year(), date.month(), date.day()};
}

// One invalid end is enough to make the whole range empty.
QString formatDayMonthRange(const QDate& first, const QDate& last) {
    const auto a = commonDate(first);
    const auto b = commonDate(last);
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

// Goes through Money, unlike the two forms above, so surplus decimals are already rounded when the
// text is parsed: "1234.505" becomes 1234.51.
QString nairaCurrency(const QVariant& amount) {
    return QString::fromStdString(common::format_naira_currency(moneyOf(amount)));
}

QString groupedNumber(qint64 value) {
    return QString::fromStdString(
        common::format_grouped(common::Decimal::from_integer(value), 0, 0));
}

}  // namespace brenmoor::frame
