/*
 * Reads figures, rows and texts out of JSON answers whose member names and value types vary. The
 * lookups try names in order and pass over unusable values, while the number readers go through
 * one decimal parser, so a JSON number and a numeric text give the same figure. Missing or
 * malformed input yields a default instead of an error.
 */
#include "frame/analysis/analysis_reading.h"

#include "common/decimal.h"
#include "common/money_format.h"
#include "frame/format/formatters.h"

namespace brenmoor::frame::analysis {

namespace {

// Splits at the first dot only, so one level of nesting is supported. For "truck.plate_number" a
// missing or non-object truck becomes an empty object and the result is undefined, which lets
// textOf() go on to its next path.
QJsonValue atPath(const QJsonObject& record, const QString& path) {
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return record.value(path);
    return record.value(path.left(dot)).toObject().value(path.mid(dot + 1));
}

std::optional<common::Decimal> decimalOf(const QJsonValue& value) {
    if (!value.isDouble() && !value.isString())
        return std::nullopt;
    return common::Decimal::parse(frame::numberText(value.toVariant()).trimmed().toStdString());
}

}  // namespace

QJsonValue firstOf(const QJsonObject& object, const QStringList& names) {
    for (const QString& name : names) {
        const QJsonValue v = object.value(name);
        // Only absence and null are skipped; a 0 or an empty text counts as found and ends the
        // search.
        if (!v.isUndefined() && !v.isNull())
            return v;
    }
    return QJsonValue(QJsonValue::Undefined);
}

QJsonArray rowsOf(const QJsonObject& object, const QStringList& names) {
    for (const QString& name : names) {
        const QJsonValue v = object.value(name);
        if (v.isArray())
            return v.toArray();
    }
    return {};
}

QJsonObject totalsOf(const QJsonObject& payload) {
    for (const QLatin1String name : {QLatin1String("summary"), QLatin1String("totals")}) {
        const QJsonValue v = payload.value(name);
        // A summary that is null or a list is passed over as if it were absent.
        if (v.isObject())
            return v.toObject();
    }
    return payload;
}

QString textOf(const QJsonObject& record, const QStringList& paths, const QString& missing) {
    for (const QString& path : paths) {
        const QJsonValue v = atPath(record, path);
        // An empty text does not count as found, so a later path or the fallback can still supply
        // one.
        if (v.isString() && !v.toString().isEmpty())
            return v.toString();
        if (v.isDouble())
            return frame::numberText(v.toVariant());
    }
    return missing;
}

double numberOf(const QJsonValue& value) {
    const std::optional<common::Decimal> d = decimalOf(value);
    return d ? double(d->thousandths()) / 1000.0 : 0.0;
}

QString figureText(const QJsonValue& value) {
    const std::optional<common::Decimal> d = decimalOf(value);
    if (!d)
        return QStringLiteral("0");
    // Rounding comes first, then trailing zeros are dropped because no decimals are required:
    // 1234.5 reads "1,234.5" and 1234 reads "1,234".
    return QString::fromStdString(common::format_grouped(d->rounded(2), 0, 2));
}

QString statusText(const QString& status) {
    QString text = status;
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString titleCase(const QString& status) {
    QStringList words = statusText(status).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Skipping empty parts guarantees each word a first character, so doubled underscores do no
    // harm. Only that character changes: "in_transit" becomes "In Transit", and "PAID" stays as it
    // is.
    for (QString& w : words)
        w[0] = w.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

}  // namespace brenmoor::frame::analysis
