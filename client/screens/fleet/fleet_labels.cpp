/*
 * Turns stored values into display text and checks text typed into forms. The functions keep no
 * state between calls apart from constant tables and patterns built on first use. Display helpers
 * fall back to the input or a zero value when they can't read it, while parseWhole() reports
 * failure as nullopt so that a caller can tell it from a real 0.
 */
#include "screens/fleet/fleet_labels.h"

#include "common/date_format.h"
#include "common/labels.h"
#include "frame/format/formatters.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace brenmoor::screens {

QString statusLabel(const QString& value) {
    return QString::fromStdString(common::enum_label(value.toStdString()));
}

QString fuelSourceLabel(const QString& value) {
    return QString::fromStdString(common::capitalize_first(value.toStdString()));
}

QString settingDisplayName(const QString& key) {
    static const QList<QPair<QString, QString>> known = {
        {QStringLiteral("rate_per_km"), QStringLiteral("Rate Per Kilometer")},
        {QStringLiteral("brewery_fuel_price"), QStringLiteral("Brewery Fuel Price")},
        {QStringLiteral("yard_fuel_price"), QStringLiteral("Yard Fuel Price")},
        {QStringLiteral("driver_feeding"), QStringLiteral("Driver Feeding Allowance")},
        {QStringLiteral("tmate_feeding"), QStringLiteral("T-Mate Feeding Allowance")},
        {QStringLiteral("service_interval_km"), QStringLiteral("Service Interval (KM)")},
    };
    for (const auto& [k, name] : known) {
        if (k == key)
            return name;
    }
    // Only the first letter of each part changes, and empty parts are kept, so "a__b" becomes "A
    // B" with two spaces.
    QStringList parts = key.split(QLatin1Char('_'));
    for (QString& part : parts) {
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    }
    return parts.join(QLatin1Char(' '));
}

QString slugFromName(const QString& name) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString slug = name.toLower().replace(others, QStringLiteral("_"));
    // Removing one "_" at each end is enough because the replacement has already merged every run:
    // " F&V Trucks!" becomes "_f_v_trucks_", then "f_v_trucks". A name with no usable characters
    // ends up empty.
    if (slug.startsWith(QLatin1Char('_')))
        slug.remove(0, 1);
    if (slug.endsWith(QLatin1Char('_')))
        slug.chop(1);
    return slug;
}

// An empty slug fails, so a name that slugFromName() reduced to nothing is refused here.
bool isValidSlug(const QString& slug) {
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9_]+$"));
    return allowed.match(slug).hasMatch();
}

// Cuts by position and checks nothing; text shorter than ten characters comes back whole.
QString datePart(const QString& text) {
    return text.left(10);
}

QString historyDate(const QString& text) {
    // Cuts at the first "T" or space, so both "2025-03-05T10:15:00" and "2025-03-05 10:15:00"
    // leave "2025-03-05".
    const QString part = text.section(QLatin1Char('T'), 0, 0).section(QLatin1Char(' '), 0, 0);
    const QStringList pieces = part.split(QLatin1Char('-'));
    if (pieces.size() != 3)
        return text;
    // toInt() gives 0 for a piece that is no number, and QDate has no year, month or day 0, so
    // "2025-xx-05" is returned unchanged.
    const QDate date(pieces[0].toInt(), pieces[1].toInt(), pieces[2].toInt());
    if (!date.isValid())
        return text;
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(common::month_abbreviation(date.month()).data(),
                               qsizetype(common::month_abbreviation(date.month()).size())))
        .arg(date.year());
}

QString kilometres(const QJsonValue& value) {
    // Drops any fraction, so 12450.9 shows as 12,450. A number sent as a JSON string is not a
    // double and shows as 0.
    const qint64 km = value.isDouble() ? qint64(value.toDouble()) : 0;
    return frame::groupedNumber(km) + QStringLiteral(" km");
}

std::optional<qint64> parseWhole(const QString& text) {
    // A leading "+", a decimal point or a grouping comma is refused.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    // Digits alone don't ensure a fit: 9223372036854775808 passes the pattern but overflows qint64
    // and gives nullopt.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Accepts "5.", ".5" and "-3", but not a lone ".", "1e3" or "1,000".
bool isNumberText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return number.match(text.trimmed()).hasMatch();
}

}  // namespace brenmoor::screens
