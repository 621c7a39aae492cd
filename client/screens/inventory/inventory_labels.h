#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace brenmoor::screens {

// How the stores' values read on screen and on paper.
class InventoryLabels {
public:
    // "Stock In" (green), "Stock Out" (red), "Adjustment" (blue); any other value as it is, grey.
    static QString movementText(const QString& type);
    static QString movementTone(const QString& type);
    // The report's type choice: "All Types", then the three movement kinds.
    static QList<QPair<QString, QVariant>> typeChoices();

    // A quantity grouped by the display locale with up to three decimals ("1,250", "2.5").
    static QString quantity(const QJsonValue& value);
    // Quantity and unit ("7 sets").
    static QString quantityWithUnit(const QJsonObject& item);
    // Nothing left (or less than nothing): the quantity shows in red.
    static bool isOutOfStock(const QJsonObject& item);
    // Naira with two decimals ("₦12,500.00").
    static QString naira(const QJsonValue& value);

    // The history's "Mar 05, 14:30", on the local clock.
    static QString historyDate(const QString& createdAt);
    // The ledger's "3.5.2025" (month, day, year), on the local clock.
    static QString ledgerDate(const QString& createdAt);
    // "March 2025".
    static QString monthLabel(int month, int year);

    // quantity × unit cost in naira, or "-" without a unit cost or with a zero one.
    static QString ledgerAmount(const QJsonObject& movement);
    // The notes, else the reference, else "-".
    static QString ledgerNotes(const QJsonObject& movement);
    // The text of `key`, or "-" when empty.
    static QString orDash(const QJsonObject& record, const char* key);

    // Σ quantity × unit cost over the items (exact, to the kobo), in naira text for the card.
    // "Total Stock Value" of an items page answer: the service's sum over every item the
    // filters keep (not only the rows of the page), in naira with two decimals.
    static QString stockValue(const QJsonObject& page);
};

}  // namespace brenmoor::screens
