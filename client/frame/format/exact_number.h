#pragma once

#include "common/decimal.h"
#include "common/money.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace brenmoor::frame {

// Typed amounts as JSON numbers that reach the service as exactly the decimal typed.
//
// The service client writes request bodies with QJsonDocument, which holds every number as a
// double and prints it in the shortest form that reads back as the same double. A decimal of at
// most 15 significant digits comes through that trip unchanged (a double always keeps 15 decimal
// digits), so the number is made from the exact text of a common::Money or common::Decimal and
// refused beyond that bound. That is every kobo amount below ₦10,000,000,000,000 (10^15 kobo,
// under 2^53) and every three-decimal quantity below 10^12. A body writer that prints numbers
// from their text would lift the bound, but it would be a second way of sending bodies for
// amounts this business never meets; the forms refuse such amounts instead of rounding them.
class ExactNumber {
public:
    static constexpr int kMaxDigits = 15;

    // Naira typed into a form ("1234.56", " 0.10 "), read by common::Money::parse: blanks around
    // it are ignored and more than two decimals are rounded half away from zero. Nothing for text
    // that is no number ("1,234.5", "abc", ""), is out of range, or has too many digits.
    static std::optional<QJsonValue> money(const QString& typed);
    // A typed rate or quantity with three decimals, read by common::Decimal::parse likewise.
    static std::optional<QJsonValue> decimal(const QString& typed);

    // The JSON number of an exact value; nothing when it has more than kMaxDigits significant
    // digits.
    static std::optional<QJsonValue> of(common::Money amount);
    static std::optional<QJsonValue> of(common::Decimal value);
};

}  // namespace brenmoor::frame
