#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace brenmoor::screens {

// One week's operational budget as the screen holds it: the expected and actual pair of each
// budget row, the trucks repaired per fleet, the week's trip counts and the extra items, with
// the totals and the variance worked out from them. Amounts are whole kobo.
class BudgetSheet {
public:
    enum Row {
        RepairFnv,
        RepairKt,
        Tyres,
        ServicingOil,
        ServicingParts,
        Miscellaneous,
        TripageFnv,
        TripageKt,
        Ticket,
        RowCount
    };
    struct Pair {
        common::Money expected;
        common::Money actual;
    };
    struct ExtraItem {
        QString name;
        Pair amounts;
    };
    struct Totals {
        Pair operations, budget, extras, grand;
        common::Money variance;  // actual grand total less expected
    };

    // The stem of a row's two members ("repair_fnv" → repair_fnv_expected, _actual).
    static const char* rowName(Row row);
    static QString draftKey(int week, int year);

    // Loads a week from its preview (the saved report inside when there is one) or, when none is
    // saved, from the local draft. Returns whether a saved report was taken.
    bool load(const QJsonObject& preview, const std::optional<QJsonValue>& draft);

    Pair rows[RowCount];
    int repairFnvTrucks = 0;
    int repairKtTrucks = 0;
    int fnvTrips = 0;
    int ktTrips = 0;
    QList<ExtraItem> extras;

    Totals totals() const;
    QJsonObject body(int week, int year) const;
    QJsonObject draft() const;
};

}  // namespace brenmoor::screens
