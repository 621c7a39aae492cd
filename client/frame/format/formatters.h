#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

#include "common/date.h"

namespace brenmoor::frame {

// The date and money forms of the screens, over the shared rules of common/. Dates are read as
// they arrive from the service (ISO 8601 dates or date-times) and shown in British English.

// The calendar day of a QDate in the shared rules' form; nothing for an invalid QDate.
std::optional<common::Date> commonDate(const QDate& date);
// The QDate of a calendar day of the shared rules.
QDate qtDate(common::Date date);

// "5 Mar 2025" from the date part only, whatever the time zone; empty stays empty; text whose
// date part is not a yyyy-mm-dd date is returned unchanged.
QString formatDate(const QString& text);
// "5 Mar 2025, 2:00 pm" of the moment, on office time whatever the machine's zone (a text
// without zone is office time already).
QString formatDateTime(const QString& text);
// "5 Mar".
QString formatDayMonth(const QString& text);
// "5 Mar – 11 Mar".
QString formatDayMonthRange(const QDate& first, const QDate& last);

// The three money forms. Each takes a number or a number written as text; anything unreadable
// counts as 0.
// "grouped": ₦ and the amount grouped by thousands with the decimals it has, at most three.
QString nairaGrouped(const QVariant& amount);
// "two decimals": ₦ and the amount grouped with at least two decimals.
QString nairaTwoDecimals(const QVariant& amount);
// "currency": the NGN currency form, sign first ("-₦1,234.50").
QString nairaCurrency(const QVariant& amount);
// A whole number grouped by thousands ("12,450").
QString groupedNumber(qint64 value);

// The decimal text of a number or numeric text ("" for null, invalid or non-numeric values).
QString numberText(const QVariant& value);

}  // namespace brenmoor::frame
