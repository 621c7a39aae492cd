/*
 * Puts audit entries into words for both the screen's table and the CSV export, so the two agree
 * on who, action and changes. An entry's "changes" object maps each member to its before and after
 * values; changeLines() walks it, and changeText() joins a readable label with both values. The
 * functions keep no state and answer missing members with a fallback text.
 */
#include "screens/audit/audit_entries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace brenmoor::screens::audit {

namespace {
const QString kNothing = QStringLiteral("\u2014");

// The check is needed because an empty string has no first character to read.
QString sentence(QString text) {
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// "-1150.5" as "-1,150.5": the digits before the point in threes, the rest as written.
QString grouped(const QString& number) {
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QString digits = negative ? number.mid(1) : number;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    // Works from the right, so a comma put in doesn't shift the places still to come: "1234567"
    // gets one at 4, then at 1, giving "1,234,567". Stopping above 0 keeps "150" free of a leading
    // comma.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}
}  // namespace

QString memberLabel(const QString& member) {
    QString label = member;
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Trimmed before the capital is set, so "_rate" gives "Rate" and not a space followed by a
    // small letter.
    return sentence(label.trimmed());
}

QString valueText(const QJsonValue& value) {
    // Accepts only plain decimals, so dates, exponents and text that is already grouped are
    // returned unchanged.
    static const QRegularExpression kDecimal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            return kNothing;
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
        case QJsonValue::Double: {
            const double number = value.toDouble();
            // A number without a fraction is printed as an integer, which keeps 1200000 from
            // turning into exponent form and gives "1,200,000". 1150.5 differs from its whole part
            // 1150 and takes the other way.
            const qint64 whole = qint64(number);
            return grouped(double(whole) == number ? QString::number(whole)
                                                   : QString::number(number, 'g', 17));
        }
        case QJsonValue::String: {
            const QString text = value.toString();
            if (text.isEmpty())
                return kNothing;
            // Ids and codes with leading zeros stay as they are.
            const bool code = text.size() > 1 && text.startsWith(QLatin1Char('0')) &&
                              text.at(1) != QLatin1Char('.');
            // "0045" counts as a code and stays, while "0.50" has a point after the zero and is
            // treated as a number. Grouping works on the text itself, so "1150.000" keeps its
            // zeros as "1,150.000".
            return !code && kDecimal.match(text).hasMatch() ? grouped(text) : text;
        }
        case QJsonValue::Array:
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        case QJsonValue::Object:
            return QString::fromUtf8(
                QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return kNothing;
}

QString changeText(const QString& member, const QJsonValue& before, const QJsonValue& after) {
    // One arg() call fills all three places in a single pass, so a "%1" inside a value is not
    // taken for a placeholder.
    return QStringLiteral("%1: %2 \u2192 %3")
        .arg(memberLabel(member), valueText(before), valueText(after));
}

QStringList changeLines(const QJsonObject& entry) {
    QStringList lines;
    const QJsonObject changes = entry.value(QLatin1String("changes")).toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QJsonObject change = it.value().toObject();
        // A side missing from the change arrives as Undefined, which valueText() shows as a dash.
        lines.append(changeText(it.key(), change.value(QLatin1String("before")),
                                change.value(QLatin1String("after"))));
    }
    // An entry without changes still gets one line, so "create" reads "Create" and the cell isn't
    // blank.
    if (lines.isEmpty())
        lines.append(actionText(entry.value(QLatin1String("action")).toString()));
    return lines;
}

QString actionText(const QString& action) {
    return sentence(action);
}

QString whoText(const QJsonObject& entry) {
    const QString name = entry.value(QLatin1String("user_name")).toString();
    if (!name.isEmpty())
        return name;
    // Only a numeric id is named; a null or missing one falls through to "System".
    const QJsonValue id = entry.value(QLatin1String("user_id"));
    if (id.isDouble())
        return QStringLiteral("User #%1").arg(qint64(id.toDouble()));
    return QStringLiteral("System");
}

QStringList csvHeader() {
    return {QStringLiteral("When"),   QStringLiteral("Who"),    QStringLiteral("Kind"),
            QStringLiteral("Record"), QStringLiteral("Action"), QStringLiteral("Changes"),
            QStringLiteral("Reason")};
}

// The cells must stay in the order of csvHeader(), seven in each. The time is exported as the
// service sent it, unlike in the table, and the record id keeps its JSON type.
QVariantList csvRow(const QJsonObject& entry) {
    return {entry.value(QLatin1String("at")).toString(),
            whoText(entry),
            entry.value(QLatin1String("kind")).toString(),
            entry.value(QLatin1String("record_id")).toVariant(),
            actionText(entry.value(QLatin1String("action")).toString()),
            changeLines(entry).join(QStringLiteral("; ")),
            entry.value(QLatin1String("reason")).toVariant()};
}

}  // namespace brenmoor::screens::audit
