#pragma once

#include "common/decimal.h"
#include "common/money.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brenmoor::screens {

// A section's figures. The service sends them; with edits the screen works them out itself
// (IncomeReport::summaryOf), every figure to the cent.
struct IncomeSummary {
    common::Money loadingIncome;
    common::Decimal dieselQuantity;  // litres
    common::Money dieselValue;
    common::Money tripage;
    common::Money netIncome;
    qint64 dieselPctHundredths = 0;  // 45.45 % is 4545
    common::Decimal totalCapacity;

    // "45.5%": one decimal, the half up.
    QString dieselPctText() const;
};

// What the user typed on one line; a field never touched is nothing.
struct IncomeLineEdit {
    std::optional<QString> freight = std::nullopt;
    std::optional<QString> tmateName = std::nullopt;
};
// Edits of one section by trip id.
using SectionEdits = QHash<qint64, IncomeLineEdit>;

// One trip of a section, as the service priced it.
struct IncomeLine {
    qint64 tripId = 0;
    QJsonObject json;                        // every member, for the table and the print
    std::optional<common::Decimal> freight;  // none for a hand-priced trip not yet priced
    common::Decimal fuelLiters;
    common::Decimal capacity;
    common::Money driverFeeding;
    common::Money tmateFeeding;
    QString tmateName;
};

struct IncomeSection {
    QString key;
    QString label;
    QList<IncomeLine> lines;
    IncomeSummary summary;  // the service's
    QString fuelSource;
    common::Decimal fuelPrice;
    bool isOverrideRate = false;
    common::Decimal applicableRate;
    bool isFinalized = false;
    QString finalizedBy;
    QString finalizedAt;

    // The part of the key before its first underscore: "kt" of "kt_yard".
    QString modelSlug() const;
    // Hand-priced sections: their freight is typed, never computed.
    bool isManualFreight() const { return key.startsWith(QLatin1String("kt")); }
    int lineIndexOf(qint64 tripId) const;
};

// Sections of one model that the accumulation adds together.
struct ModelGroup {
    QString slug;
    QString name;
    QList<int> sections;  // indexes into IncomeReport::sections, in tab order
};

// The income preview of a week: its sections in tab order with their lines, and the rules the
// screen applies on top of it (summaries with edits, the finalize items, the model groups).
class IncomeReport {
public:
    // `order` is the members of `sections` as written (the tab order), which a JSON object
    // does not keep; members missing from it follow in key order.
    static IncomeReport fromJson(const QJsonObject& data, const QStringList& order = {});

    int week = 0;
    int year = 0;
    QString periodStart;
    QString periodEnd;
    QList<IncomeSection> sections;
    QJsonObject settings;                       // rate_per_km, brewery_fuel_price, ... as numbers
    QList<QPair<QString, QString>> modelNames;  // slug, name

    int indexOf(const QString& key) const;
    const IncomeSection* section(const QString& key) const;
    // The section the screen opens on: "fnv", else the first.
    QString firstKey() const;
    QList<ModelGroup> modelGroups() const;
    // The model's display name: from the preview, else the slug in capitals.
    QString modelName(const QString& slug) const;
    // "F&V: 32 trips": the group's name and the lines of all its sections.
    QString chipText(const ModelGroup& group) const;
    // "Variables Used for This Report": name and value, the override rates last.
    QList<QPair<QString, QString>> variables() const;

    // The service's summary when the section has no edit; otherwise recomputed over its lines.
    static IncomeSummary summaryOf(const IncomeSection& section, const SectionEdits& edits);
    // The freight a line counts with: a non-empty edit (0 when it is no number), else its own.
    static common::Decimal countedFreight(const IncomeLine& line, const IncomeLineEdit* edit);
    // `line_items` of a finalize: one per line in line order.
    static QJsonArray lineItems(const IncomeSection& section, const SectionEdits& edits);
    // A typed amount read as a decimal number; nothing when it is not one.
    static std::optional<common::Decimal> readNumber(const QString& text);
};

// A number from the service (a JSON number or numeric text) as an exact decimal; 0 when it is
// neither.
common::Decimal decimalOf(const QJsonValue& value);
common::Money moneyOf(const QJsonValue& value);
// Grouped by thousands with the decimals the value has (at most two for money, three else).
QString groupedText(common::Money amount);
QString groupedText(common::Decimal value);
// Rounded to a whole number and grouped: the accumulation's "₦1,100,000".
QString wholeText(common::Money amount);
QString wholeText(common::Decimal value);

}  // namespace brenmoor::screens
