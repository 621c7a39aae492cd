/*
 * Turns the service's JSON for an income week into sections and lines, and derives from them the
 * totals, the model groups, the settings list and the JSON line items. fromJson() fills the
 * report; the other methods only read it, with the user's edits passed in beside it. Amounts stay
 * whole numbers of thousandths or kobo throughout, so no binary fraction enters a sum, and halves
 * are rounded toward plus infinity. Groups and lookups refer to sections by position or pointer,
 * so they hold only while the section list is unchanged.
 */
#include "screens/reports/income_report.h"

#include "common/money_format.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"

#include <QJsonValue>

#include <algorithm>

namespace brenmoor::screens {

using common::Decimal;
using common::Money;

namespace {

// Floor division, so that rounding "half up" goes toward plus infinity for negatives too.
qint64 floorDiv(__int128 a, __int128 b) {
    // Division in C++ cuts toward zero: -7 / 10 gives 0 with a remainder, and as the signs differ
    // the result is lowered to -1. Exact quotients are left alone.
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return qint64(q);
}

// Thousandths of a naira to kobo, the exact half up.
Money koboOf(qint64 thousandths) {
    // Adding half the divisor before the floor rounds half up: 12345 thousandths become 12350 / 10
    // = 1235 kobo, while -12345 become -1234. The wide type keeps the addition from overflowing.
    return Money::from_kobo(floorDiv(__int128(thousandths) + 5, 10));
}

// Thousandths rounded to hundredths, the exact half up (kept as a Decimal).
Decimal toCent(Decimal value) {
    // The last digit is dropped and put back as zero, so the value stays in thousandths: 1235
    // gives 124 and then 1240, while 1234 gives 1230.
    return Decimal::from_thousandths(floorDiv(__int128(value.thousandths()) + 5, 10) * 10);
}

QString textOf(const QJsonValue& v) {
    return v.isString() ? v.toString() : QString();
}

IncomeSummary summaryFromJson(const QJsonObject& o) {
    IncomeSummary s;
    s.loadingIncome = moneyOf(o.value(QLatin1String("loading_income")));
    s.dieselQuantity = decimalOf(o.value(QLatin1String("diesel_quantity")));
    s.dieselValue = moneyOf(o.value(QLatin1String("diesel_value")));
    s.tripage = moneyOf(o.value(QLatin1String("tripage")));
    s.netIncome = moneyOf(o.value(QLatin1String("net_income")));
    // The percentage is kept as a whole number of hundredths: 12.345 is read as 12345 thousandths
    // and becomes 1235.
    s.dieselPctHundredths = floorDiv(
        __int128(decimalOf(o.value(QLatin1String("diesel_income_pct"))).thousandths()) + 5, 10);
    s.totalCapacity = decimalOf(o.value(QLatin1String("total_capacity")));
    return s;
}

// Keeps the whole JSON object beside the parsed fields, because the table and the print read their
// other columns straight from it.
IncomeLine lineFromJson(const QJsonObject& o) {
    IncomeLine line;
    line.tripId = qint64(o.value(QLatin1String("trip_id")).toDouble());
    line.json = o;
    const QJsonValue freight = o.value(QLatin1String("freight"));
    // Freight stays unset when it is null, missing or not a number, which keeps "none entered"
    // apart from a freight of zero. The other amounts have no such state and fall to zero.
    if (freight.isDouble() || freight.isString())
        line.freight = IncomeReport::readNumber(frame::numberText(freight.toVariant()));
    line.fuelLiters = decimalOf(o.value(QLatin1String("fuel_liters")));
    line.capacity = decimalOf(o.value(QLatin1String("capacity")));
    line.driverFeeding = moneyOf(o.value(QLatin1String("driver_feeding")));
    line.tmateFeeding = moneyOf(o.value(QLatin1String("tmate_feeding")));
    line.tmateName = textOf(o.value(QLatin1String("tmate_name")));
    return line;
}

}  // namespace

QString IncomeSummary::dieselPctText() const {
    // Rounds hundredths to tenths and then splits off the whole part: 1234 gives 123 tenths, whole
    // 12 and rest 3, shown as 12.3%.
    const qint64 tenths = floorDiv(__int128(dieselPctHundredths) + 5, 10);
    const qint64 whole = floorDiv(tenths, 10);
    return QStringLiteral("%1.%2%").arg(whole).arg(tenths - whole * 10);
}

QString IncomeSection::modelSlug() const {
    // The part of the key before its first underscore, or the whole key when it has none. Sections
    // that share it fall into one group in modelGroups().
    return key.section(QLatin1Char('_'), 0, 0);
}

// Gives the position of the first line with this trip, or -1, which callers use as the test for
// whether the section holds the trip.
int IncomeSection::lineIndexOf(qint64 tripId) const {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).tripId == tripId)
            return i;
    }
    return -1;
}

// Missing members do not stop the reading: they leave empty texts, zeros or false, so an empty
// object gives a report with week 0 and no sections.
IncomeReport IncomeReport::fromJson(const QJsonObject& data, const QStringList& order) {
    IncomeReport r;
    r.week = data.value(QLatin1String("week_number")).toInt();
    r.year = data.value(QLatin1String("year")).toInt();
    const QJsonObject period = data.value(QLatin1String("period")).toObject();
    r.periodStart = textOf(period.value(QLatin1String("start")));
    r.periodEnd = textOf(period.value(QLatin1String("end")));
    r.settings = data.value(QLatin1String("settings")).toObject();
    const QJsonObject labels = data.value(QLatin1String("section_labels")).toObject();
    const QJsonObject sections = data.value(QLatin1String("sections")).toObject();
    QStringList keys;
    // The given order decides first; keys the service did not send are skipped and repeated ones
    // count once.
    for (const QString& key : order) {
        if (sections.contains(key) && !keys.contains(key))
            keys.append(key);
    }
    // Sections that the order does not name are still shown, after the others and sorted by key,
    // as QJsonObject lists its keys.
    for (const QString& key : sections.keys()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (const QString& key : std::as_const(keys)) {
        const QJsonObject o = sections.value(key).toObject();
        IncomeSection s;
        s.key = key;
        s.label = labels.value(key).toString();
        if (s.label.isEmpty())
            s.label = key;
        for (const auto& line : o.value(QLatin1String("lines")).toArray())
            s.lines.append(lineFromJson(line.toObject()));
        s.summary = summaryFromJson(o.value(QLatin1String("summary")).toObject());
        s.fuelSource = textOf(o.value(QLatin1String("fuel_source")));
        s.fuelPrice = decimalOf(o.value(QLatin1String("fuel_price")));
        s.isOverrideRate = o.value(QLatin1String("is_override_rate")).toBool();
        s.applicableRate = decimalOf(o.value(QLatin1String("applicable_rate")));
        s.isFinalized = o.value(QLatin1String("is_finalized")).toBool();
        s.finalizedBy = textOf(o.value(QLatin1String("finalized_by")));
        s.finalizedAt = textOf(o.value(QLatin1String("finalized_at")));
        r.sections.append(s);
    }
    // Only the slug and name are taken from the model totals; trip counts come from the lines
    // themselves in chipText().
    for (const auto& m : data.value(QLatin1String("model_totals")).toArray()) {
        const QJsonObject o = m.toObject();
        r.modelNames.append({o.value(QLatin1String("model_slug")).toString(),
                             o.value(QLatin1String("model_name")).toString()});
    }
    return r;
}

int IncomeReport::indexOf(const QString& key) const {
    for (int i = 0; i < sections.size(); ++i) {
        if (sections.at(i).key == key)
            return i;
    }
    return -1;
}

// The pointer leads into this report's list, so it must not be kept once the report is replaced or
// its sections change. An unknown key gives null.
const IncomeSection* IncomeReport::section(const QString& key) const {
    const int at = indexOf(key);
    return at >= 0 ? &sections.at(at) : nullptr;
}

// Prefers this key wherever it stands in the order, then the first section; a report without
// sections gives an empty key, for which section() returns null.
QString IncomeReport::firstKey() const {
    if (indexOf(QStringLiteral("fnv")) >= 0)
        return QStringLiteral("fnv");
    return sections.isEmpty() ? QString() : sections.first().key;
}

// An entry with an empty name is passed over, so the heading falls back to the slug in capitals
// and is blank only for an empty slug.
QString IncomeReport::modelName(const QString& slug) const {
    for (const auto& [s, name] : modelNames) {
        if (s == slug && !name.isEmpty())
            return name;
    }
    return slug.toUpper();
}

// The group holds positions in this report's list, so it must come from modelGroups() of the same
// report. Sections with 3 and 4 lines read as 7 trips.
QString IncomeReport::chipText(const ModelGroup& group) const {
    qsizetype trips = 0;
    for (int at : group.sections)
        trips += sections.at(at).lines.size();
    return QStringLiteral("%1: %2 trips").arg(group.name).arg(trips);
}

// Five settings come first in fixed order, followed by one rate for each section that overrides
// the global one.
QList<QPair<QString, QString>> IncomeReport::variables() const {
    const auto naira = [this](const char* key) {
        return frame::nairaGrouped(settings.value(QLatin1String(key)).toVariant());
    };
    QList<QPair<QString, QString>> items{
        {QStringLiteral("Global Rate/km"), naira("rate_per_km")},
        {QStringLiteral("Brewery Fuel"), naira("brewery_fuel_price") + QStringLiteral("/L")},
        {QStringLiteral("Yard Fuel"), naira("yard_fuel_price") + QStringLiteral("/L")},
        {QStringLiteral("Driver Feed"), naira("driver_feeding")},
        {QStringLiteral("T-Mate Feed"), naira("tmate_feeding")}};
    for (const IncomeSection& section : sections) {
        if (section.isOverrideRate)
            items.append(
                {section.label + QStringLiteral(" Rate/km"),
                 frame::nairaGrouped(QString::fromStdString(section.applicableRate.to_string()))});
    }
    return items;
}

// Groups appear in the order in which their first section does, and sections keep their order
// inside a group even when others stand between them.
QList<ModelGroup> IncomeReport::modelGroups() const {
    QList<ModelGroup> groups;
    for (int i = 0; i < sections.size(); ++i) {
        const QString slug = sections.at(i).modelSlug();
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const ModelGroup& g) { return g.slug == slug; });
        if (found == groups.end()) {
            groups.append({slug, modelName(slug), {}});
            // Appending can move the list's storage and make the old iterator invalid, so it is
            // taken again from the end.
            found = groups.end() - 1;
        }
        found->sections.append(i);
    }
    return groups;
}

// Blank text and text that does not parse both give no value; the caller decides whether that
// means zero, as in countedFreight(), or leaving the member out, as in lineItems().
std::optional<Decimal> IncomeReport::readNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return Decimal::parse(t.toStdString());
}

// The freight a line adds to the total. An emptied field counts the line's own freight, while
// typed text that is no number, such as "abc", counts as zero.
Decimal IncomeReport::countedFreight(const IncomeLine& line, const IncomeLineEdit* edit) {
    if (edit != nullptr && edit->freight && !edit->freight->isEmpty())
        return readNumber(*edit->freight).value_or(Decimal());
    return line.freight.value_or(Decimal());
}

// Without edits the service's figures are returned untouched. A single edit, even of a T-Mate
// name, has the whole section added up again from its lines.
IncomeSummary IncomeReport::summaryOf(const IncomeSection& section, const SectionEdits& edits) {
    if (edits.isEmpty())
        return section.summary;
    Decimal freight;
    Decimal litres;
    Decimal capacity;
    Money tripage;
    for (const IncomeLine& line : section.lines) {
        const auto edit = edits.constFind(line.tripId);
        // Sums stay in thousandths and are rounded once after the loop: two lines of 0.005 make
        // 0.01, where rounding each first would give 0.02.
        freight += countedFreight(line, edit == edits.constEnd() ? nullptr : &*edit);
        litres += line.fuelLiters;
        capacity += line.capacity;
        tripage += line.driverFeeding + line.tmateFeeding;
    }
    IncomeSummary s;
    s.loadingIncome = koboOf(freight.thousandths());
    s.dieselQuantity = toCent(litres);
    s.totalCapacity = toCent(capacity);
    s.tripage = tripage;
    // litres (thousandths) × price (thousandths) is millionths of a naira; 10,000 to a kobo.
    const __int128 millionths = __int128(litres.thousandths()) * section.fuelPrice.thousandths();
    // Uses the unrounded litres, not dieselQuantity. For 12.345 L at 950.5 the product is
    // 11,733,922,500 millionths, which gives 1,173,392 kobo, or 11,733.92 naira.
    s.dieselValue = Money::from_kobo(floorDiv(millionths + 5000, 10000));
    s.netIncome = s.loadingIncome - s.dieselValue;
    // With no income, or a negative one, there is nothing to divide by and the percentage keeps
    // its initial value.
    if (s.loadingIncome.kobo() > 0) {
        // value ÷ income × 100, in hundredths of a percent.
        const __int128 scaled = __int128(s.dieselValue.kobo()) * 10000 * 2;
        // Doubling both sides adds the half without a fraction, even for an odd income: 2 kobo of
        // diesel on 3 of income give (40000 + 3) / 6 = 6667, or 66.67%.
        s.dieselPctHundredths =
            floorDiv(scaled + s.loadingIncome.kobo(), __int128(s.loadingIncome.kobo()) * 2);
    }
    return s;
}

// Every line of the section gets an item, edited or not; one without freight or a T-Mate name
// carries its trip id alone.
QJsonArray IncomeReport::lineItems(const IncomeSection& section, const SectionEdits& edits) {
    QJsonArray items;
    for (const IncomeLine& line : section.lines) {
        QJsonObject item{{QStringLiteral("trip_id"), line.tripId}};
        const auto edit = edits.constFind(line.tripId);
        const bool editedFreight = edit != edits.constEnd() && edit->freight.has_value();
        // An edited freight replaces the line's own even when it is blank or no number, and then
        // the member is left out. This differs from countedFreight(), where a blank edit falls
        // back to the line's value.
        const std::optional<Decimal> freight =
            editedFreight ? readNumber(*edit->freight) : line.freight;
        if (const std::optional<QJsonValue> number =
                freight ? frame::ExactNumber::of(*freight) : std::nullopt)
            item.insert(QStringLiteral("freight"), *number);
        const bool editedTmate = edit != edits.constEnd() && edit->tmateName.has_value();
        const QString tmate = editedTmate ? *edit->tmateName : line.tmateName;
        if (!tmate.isEmpty())
            item.insert(QStringLiteral("tmate_name"), tmate);
        items.append(item);
    }
    return items;
}

// Goes through text because the service may send an amount as a number or as a string. What does
// not parse becomes zero, so callers that must tell the two apart check the JSON value first.
Decimal decimalOf(const QJsonValue& value) {
    return Decimal::parse(frame::numberText(value.toVariant()).toStdString()).value_or(Decimal());
}

Money moneyOf(const QJsonValue& value) {
    return Money::parse(frame::numberText(value.toVariant()).toStdString()).value_or(Money());
}

QString groupedText(Money amount) {
    return QString::fromStdString(common::format_grouped(amount, 0, 2));
}

QString groupedText(Decimal value) {
    return QString::fromStdString(common::format_grouped(value, 0, 3));
}

QString wholeText(Money amount) {
    return QString::fromStdString(common::format_grouped(amount, 0, 0));
}

QString wholeText(Decimal value) {
    return QString::fromStdString(common::format_grouped(value, 0, 0));
}

}  // namespace brenmoor::screens
