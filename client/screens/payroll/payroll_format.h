#pragma once

#include "common/decimal.h"
#include "common/money.h"

#include <QJsonValue>
#include <QString>

namespace brenmoor::screens {

// How the payroll screens read and write figures. Amounts arrive as JSON numbers or numeric
// strings and are held as kobo, so a total on screen equals the one the service stores.
class PayrollFormat {
public:
    // Naira grouped by commas with exactly two decimals and no currency sign ("1,234.50",
    // "-250.00").
    static QString money(common::Money amount);
    // An amount of an answer; absent, null or unreadable counts as 0.
    static common::Money amountOf(const QJsonValue& value);
    // What the user typed into an amount field; anything that is no number counts as 0.
    static common::Money typedAmount(const QString& text);
    // A typed quantity (up to three decimals); anything that is no number counts as 0.
    static common::Decimal typedQuantity(const QString& text);
    // The JSON number of an amount, written from its exact text.
    static QJsonValue json(common::Money amount);
    static QJsonValue json(common::Decimal value);
    // A quantity as a plain number: no grouping, no trailing zeros ("2", "0.5").
    static QString plainNumber(const QJsonValue& value);

    // "January" … "December"; empty outside 1 to 12.
    static QString monthName(int month);
    // "Jan" … "Dec".
    static QString shortMonth(int month);
    // "March 2025".
    static QString period(int year, int month);
    // "5 March 2025" of the date part of an ISO date or date-time, with no time-zone shift;
    // empty when there is no readable date.
    static QString longDate(const QString& isoDate);
    // The date part, before any "T".
    static QString datePart(const QString& isoDate);
};

}  // namespace brenmoor::screens
