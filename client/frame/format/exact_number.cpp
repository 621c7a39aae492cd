/*
 * Turns typed amounts into JSON numbers without losing a digit. The typed text is parsed into an
 * exact common:: value, written back as plain decimal text, and converted to a double only if its
 * significant digits fit the limit.
 */
#include "frame/format/exact_number.h"

#include <QByteArray>

#include <string>
#include <string_view>

namespace brenmoor::frame {

namespace {

// `text` is the plain decimal form common/ writes ("-1234.50"): sign, digits, one point.
std::optional<QJsonValue> fromExactText(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    // Zeros at either end do not count, wherever the point stands. "-1234.50" leaves "123450",
    // first is 0 and last is 4, so 5 digits are significant. Zero itself has no other digit and
    // counts as 0.
    const std::size_t first = digits.find_first_not_of('0');
    const std::size_t last = digits.find_last_not_of('0');
    const std::size_t significant = first == std::string::npos ? 0 : last - first + 1;
    if (significant > std::size_t(ExactNumber::kMaxDigits))
        return std::nullopt;
    // QByteArray reads with the C locale, whatever the user's locale is.
    return QJsonValue(QByteArray(text.data(), qsizetype(text.size())).toDouble());
}

}  // namespace

// Empty for two reasons the caller cannot tell apart: the text did not parse, or the parsed amount
// has too many digits.
std::optional<QJsonValue> ExactNumber::money(const QString& typed) {
    const auto amount = common::Money::parse(typed.toStdString());
    return amount ? of(*amount) : std::nullopt;
}

std::optional<QJsonValue> ExactNumber::decimal(const QString& typed) {
    const auto value = common::Decimal::parse(typed.toStdString());
    return value ? of(*value) : std::nullopt;
}

std::optional<QJsonValue> ExactNumber::of(common::Money amount) {
    return fromExactText(amount.to_string());
}

std::optional<QJsonValue> ExactNumber::of(common::Decimal value) {
    return fromExactText(value.to_string());
}

}  // namespace brenmoor::frame
