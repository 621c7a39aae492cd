/*
 * Turns filter input into query parameters, compliance rows into display texts and tones, and the
 * service form into a checked request body. Money is converted to whole kobo first, so that net
 * profit is an integer subtraction, and then back to naira text for grouping. The form's check has
 * to pass before body is used.
 */
#include "screens/compliance/compliance_rows.h"

#include "frame/format/formatters.h"

#include <QDate>
#include <QRegularExpression>

namespace brenmoor::screens {

namespace {

// Kobo of an amount sent as a number with at most two decimals, or as numeric text.
qint64 koboOf(const QJsonValue& value) {
    const QString text = frame::numberText(value.toVariant());
    if (text.isEmpty())
        return 0;
    // Splits the text into sign, naira and up to two decimals, so the usual amounts never go
    // through floating point. Digits after the second decimal are matched but dropped.
    static const QRegularExpression kShape(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d{1,2})\\d*)?$"));
    const auto match = kShape.match(text);
    // Other numeric forms, such as an exponent, go through a double and are rounded to the nearest
    // kobo. Text that is no number counts as 0.
    if (!match.hasMatch())
        return qRound64(text.toDouble() * 100);
    // A single decimal is padded on the right, because it stands for tenths: "1234.5" gives 1234 *
    // 100 + 50 = 123450, and a missing fraction becomes "00".
    const qint64 kobo = match.captured(2).toLongLong() * 100 +
                        match.captured(3).leftJustified(2, QLatin1Char('0')).toLongLong();
    return match.captured(1).isEmpty() ? kobo : -kobo;
}

// Works on the absolute value and puts the sign in front at the end, so -5 kobo becomes "-0.05"
// and does not lose its sign with the whole part 0.
QString nairaText(qint64 kobo) {
    const qint64 whole = qAbs(kobo) / 100;
    const qint64 cents = qAbs(kobo) % 100;
    QString text = QString::number(whole);
    // The trimming stays inside this branch, where the text has a fraction that is not zero.
    // 123450 gives "1234.50" and then "1234.5", while 10000 stays "100".
    if (cents != 0) {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return kobo < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace

const QStringList& ComplianceFilters::names() {
    static const QStringList kNames{QStringLiteral("make"),
                                    QStringLiteral("truck_no"),
                                    QStringLiteral("status"),
                                    QStringLiteral("min_km"),
                                    QStringLiteral("max_km"),
                                    QStringLiteral("last_service_date_start"),
                                    QStringLiteral("last_service_date_end")};
    return kNames;
}

const QList<QPair<QString, QString>>& ComplianceFilters::statusChoices() {
    static const QList<QPair<QString, QString>> kChoices{
        {QStringLiteral("All"), QString()},
        {QStringLiteral("Compliant"), QStringLiteral("COMPLIANT")},
        {QStringLiteral("Due"), QStringLiteral("DUE")},
        {QStringLiteral("Overdue"), QStringLiteral("OVERDUE")}};
    return kChoices;
}

void ComplianceFilters::set(const QString& name, const QString& value) {
    // Blank text counts as empty, so spaces alone set no filter. Other values are stored as typed,
    // with their outer spaces.
    if (value.trimmed().isEmpty())
        values_.remove(name);
    else
        values_.insert(name, value);
}

// Goes through names() and not the map, so the parameters come in one fixed order and a name
// outside that list is not sent.
QueryParams ComplianceFilters::exportQuery() const {
    QueryParams query;
    for (const QString& name : names()) {
        if (values_.contains(name))
            query.append({name, values_.value(name)});
    }
    return query;
}

QueryParams ComplianceFilters::listQuery(int page) const {
    QueryParams query = exportQuery();
    query.append({QStringLiteral("page"), page});
    return query;
}

QString ComplianceRows::km(const QJsonValue& value) {
    // Null, missing and boolean values give an empty text rather than a zero. Numbers and numeric
    // text are rounded to whole kilometres, so 1234.6 reads "1,235".
    if (!value.isDouble() && !value.isString())
        return {};
    const QString text = frame::numberText(value.toVariant());
    return text.isEmpty() ? QString() : frame::groupedNumber(qRound64(text.toDouble()));
}

QString ComplianceRows::naira(const QJsonValue& value) {
    return frame::nairaGrouped(QVariant(nairaText(koboOf(value))));
}

// The result is negative when maintenance cost more than the truck earned.
qint64 ComplianceRows::netProfitKobo(const QJsonObject& row) {
    return koboOf(row.value(QLatin1String("total_income"))) -
           koboOf(row.value(QLatin1String("total_maintenance_cost")));
}

QString ComplianceRows::netProfit(const QJsonObject& row) {
    return frame::nairaGrouped(QVariant(nairaText(netProfitKobo(row))));
}

QString ComplianceRows::statusTone(const QString& status) {
    if (status == QLatin1String("COMPLIANT"))
        return QStringLiteral("green");
    if (status == QLatin1String("DUE"))
        return QStringLiteral("yellow");
    if (status == QLatin1String("OVERDUE"))
        return QStringLiteral("red");
    return QStringLiteral("gray");
}

QString ComplianceRows::statusText(const QString& status) {
    return QString(status).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Returns the first problem found, in the order empty, odometer, date.
QString RecordServiceForm::check(const QString& odometer, const QString& serviceDate) {
    if (odometer.trimmed().isEmpty() || serviceDate.trimmed().isEmpty())
        return QStringLiteral("Please fill in all fields");
    bool whole = false;
    // Text such as "12.5" or "12 km", or a number too large for 64 bits, leaves the flag false.
    const qint64 km = odometer.trimmed().toLongLong(&whole);
    if (!whole || km < 0)
        return QStringLiteral("Enter the odometer as a whole number of kilometres");
    // The date must exist as well as fit the pattern: "2026-02-30" is refused.
    if (!QDate::fromString(serviceDate.trimmed(), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("Enter the service date as YYYY-MM-DD");
    return {};
}

// Relies on a passed check, since toLongLong gives 0 for text it can't read. Both values are
// trimmed just as check trims them.
QJsonObject RecordServiceForm::body(const QString& odometer, const QString& serviceDate) {
    return {{QStringLiteral("last_service_odometer"), odometer.trimmed().toLongLong()},
            {QStringLiteral("last_service_date"), serviceDate.trimmed()}};
}

}  // namespace brenmoor::screens
