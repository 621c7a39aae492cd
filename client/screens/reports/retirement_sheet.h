#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace brenmoor::screens {

// One week's retirement of the operations fund as the screen holds it: fund release, balance
// brought forward, the major and minor costs (each on one fleet) and the eleven standard lines,
// with the totals and closing balance worked out from them. Amounts are whole kobo.
class RetirementSheet {
public:
    struct Cost {
        QString name;
        common::Money amount;
        QString fleet = QStringLiteral("kt");  // "kt" or "fnv"
    };
    struct StandardLine {
        common::Money kt;
        common::Money fnv;
    };
    struct Totals {
        common::Money majorKt, majorFnv, minorKt, minorFnv, standardKt, standardFnv;
        common::Money totalKt, totalFnv, grandTotal, closingBalance;
    };

    static constexpr int kStandardCount = 11;
    // The standard categories in order, and their labels.
    static const QStringList& categories();
    static const QStringList& categoryLabels();
    static QString draftKey(int week, int year);
    // "1,234.50": grouped, two decimals, no currency sign.
    static QString amountText(common::Money amount);
    // KT and F&V trips from a trip report's `by_fleet`: KT is the `kt` fleet, F&V every other.
    // Nothing when the report has no such list.
    static std::optional<std::pair<int, int>> tripCounts(const QJsonObject& tripReport);

    // Loads a week from its preview (with the saved report inside, when there is one) or, when
    // none is saved, from the local draft. Returns whether a saved report was taken.
    bool load(const QJsonObject& preview, const std::optional<QJsonValue>& draft);

    common::Money fundRelease;
    common::Money balanceBf;
    QList<Cost> majorCosts;
    QList<Cost> minorCosts;
    StandardLine standard[kStandardCount];

    Totals totals() const;
    QJsonObject body(int week, int year) const;
    QJsonObject draft() const;
};

}  // namespace brenmoor::screens
