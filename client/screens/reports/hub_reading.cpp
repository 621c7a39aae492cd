/*
 * Builds the small readers, cards and filter fields from which report declarations are put
 * together. The readers are closures that copy their member names, so they can outlive the call
 * that made them and run once per row or payload. They differ in what a missing member gives: the
 * caller's `missing` text, a dash for money, or whatever numberOf makes of it for charts.
 */
#include "screens/reports/hub_reading.h"

#include "frame/analysis/analysis_reading.h"
#include "frame/format/formatters.h"

namespace brenmoor::screens::hub {

using namespace frame::analysis;
using frame::ColumnKind;
using frame::TableColumn;

TableColumn column(const QString& header, ColumnKind kind, Reader read) {
    TableColumn c;
    c.header = header;
    c.kind = kind;
    c.display = std::move(read);
    return c;
}

// A figure of a row: the first of `names` present, in the figure format.
Reader figureOf(const QStringList& names) {
    return [names](const QJsonObject& row) { return figureText(firstOf(row, names)); };
}

// Zero is still a figure and is formatted as money; just null and absent members give the dash.
// Both branches are wrapped in QVariant because the conditional needs one common type.
Reader signedMoneyAt(const QString& name) {
    return [name](const QJsonObject& row) {
        const QJsonValue v = row.value(name);
        return v.isNull() || v.isUndefined() ? QVariant(QStringLiteral("\u2014"))
                                             : QVariant(frame::nairaCurrency(v.toVariant()));
    };
}

Reader textAt(const QStringList& paths, const QString& missing) {
    return [paths, missing](const QJsonObject& row) { return textOf(row, paths, missing); };
}

Reader dateAt(const QStringList& names, const QString& missing) {
    return [names, missing](const QJsonObject& row) {
        // Asks for an empty fallback, not `missing`, so that the placeholder is never handed to
        // formatDate as if it were a date.
        const QString d = textOf(row, names, QString());
        return d.isEmpty() ? missing : frame::formatDate(d);
    };
}

// A figure card read from the answer's totals.
FigureCard totalCard(const QString& title, const QString& icon, const QString& tone,
                     const QStringList& names) {
    // The names are looked up in the payload's totals, not in the payload itself as rowsAt does.
    return {title, icon, tone, [names](const QJsonObject& payload) {
                return figureText(firstOf(totalsOf(payload), names));
            }};
}

std::function<QJsonArray(const QJsonObject&)> rowsAt(const QStringList& names) {
    return [names](const QJsonObject& payload) { return rowsOf(payload, names); };
}

// The plain number behind a chart; it searches names as figureOf does, so given the same names a
// bar and its cell read the same member.
std::function<double(const QJsonObject&)> valueAt(const QStringList& names) {
    return [names](const QJsonObject& row) { return numberOf(firstOf(row, names)); };
}

// Matching is exact and green is tested first. An empty `blue` means there is no blue state;
// without that check an empty status would equal it and turn blue instead of yellow.
QString badgeTone(const QString& status, const QString& green, const QString& blue) {
    if (status == green)
        return QStringLiteral("green");
    if (!blue.isEmpty() && status == blue)
        return QStringLiteral("blue");
    return QStringLiteral("yellow");
}

QList<FilterField> dateFilters() {
    FilterField from{QStringLiteral("start_date"), QStringLiteral("Start Date")};
    FilterField to{QStringLiteral("end_date"), QStringLiteral("End Date")};
    return {from, to};
}

// The choices are named by `lookup` and the value is marked numeric; fixedFilter does neither and
// carries its options itself.
FilterField lookupFilter(const QString& key, const QString& label, const QString& allText,
                         const QString& lookup) {
    FilterField f{key, label, FilterField::Kind::Choice, allText};
    f.lookup = lookup;
    f.numeric = true;
    return f;
}

FilterField fixedFilter(const QString& key, const QString& label, const QString& allText,
                        const frame::PickerOptions& options) {
    FilterField f{key, label, FilterField::Kind::Choice, allText};
    f.options = options;
    return f;
}

}  // namespace brenmoor::screens::hub
