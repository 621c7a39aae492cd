#pragma once

#include "screens/breakages/breakage_figures.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace brenmoor::screens {

// The working values of a grid row: read from the stored entry, from what is typed, and sent
// back as the body of a save.
class BreakageEntryValues {
public:
    // A typed cell: the text read as a decimal number, 0 when it is empty or no number.
    static common::Decimal typedCount(const QString& text);
    static common::Money typedAmount(const QString& text);

    // The stored entry's six fields (each missing one 0); a can row's empties shortage is
    // then the missing units.
    static BreakageFigures::Values fromEntry(const QJsonObject& breakage,
                                             const std::optional<BreakageFigures::Prices>& prices);

    // The products' prices from a product record of the product list.
    static std::optional<BreakageFigures::Prices> pricesOf(const QJsonObject& product);

    // PUT /breakages/weekly/{trip}: the product and the six fields as exact numbers.
    static QJsonObject saveBody(qint64 productId, const BreakageFigures::Values& values);
};

}  // namespace brenmoor::screens
