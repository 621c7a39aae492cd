/*
 * Turns the loosely typed fields of a JSON form into text, money, decimals, whole numbers, dates
 * and booleans. The date and choice reads go through text(), and the numeric ones through
 * numberText(), so trimming and blank handling stay in two places. A failed read records a message
 * and returns nothing or the fallback, and the caller ends with throwIfInvalid(). An empty result
 * alone can therefore mean blank or refused; failed() tells the two apart.
 */
#include "server/api/personnel/form_reader.h"

#include <cstdlib>

namespace fleet::api {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

// Numbers, booleans, arrays and objects count as filled whatever they hold, 0 and false included.
bool FormReader::filled(const std::string& field) const {
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return false;
    }
    if (it->is_string()) {
        return !http::trim(it->get<std::string>()).empty();
    }
    return true;
}

std::optional<std::string> FormReader::text(const std::string& field, std::size_t maxLength) {
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return std::nullopt;
    }
    std::string value;
    if (it->is_string()) {
        value = http::trim(it->get<std::string>());
    } else if (it->is_number()) {
        value = it->dump();  // a code or phone number typed as a number
    } else {
        add(field, "This field must be text.");
        return std::nullopt;
    }
    if (value.empty()) {
        return std::nullopt;
    }
    if (value.size() > maxLength) {
        add(field,
            "This field may not be longer than " + std::to_string(maxLength) + " characters.");
        return std::nullopt;
    }
    return value;
}

std::string FormReader::requiredText(const std::string& field, const std::string& message,
                                     std::size_t maxLength) {
    auto value = text(field, maxLength);
    // text() may already have refused the value, for instance as too long; the check keeps the
    // "missing" message from being added on top.
    if (!value && !failed(field)) {
        add(field, message);
    }
    return value.value_or("");
}

// Returns nothing both for a blank and for a wrong type, and `bad` is true only for the latter.
// Whether the text really is a number is left to the caller's parse.
std::optional<std::string> FormReader::numberText(const std::string& field, bool& bad) const {
    bad = false;
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_number()) {
        return it->dump();
    }
    if (it->is_string()) {
        std::string value = http::trim(it->get<std::string>());
        if (value.empty()) {
            return std::nullopt;
        }
        return value;
    }
    bad = true;
    return std::nullopt;
}

// A missing amount is always recorded as an error here, unlike in decimal() and integer().
std::optional<Money> FormReader::money(const std::string& field,
                                       const std::string& missingMessage) {
    bool bad = false;
    auto text = numberText(field, bad);
    if (!text) {
        add(field, bad ? "This field must be a number." : missingMessage);
        return std::nullopt;
    }
    auto value = Money::parse(*text);
    if (!value) {
        add(field, "This field must be a number.");
    }
    return value;
}

std::optional<Decimal> FormReader::decimal(const std::string& field,
                                           const std::string& missingMessage) {
    bool bad = false;
    auto text = numberText(field, bad);
    if (!text) {
        // An empty missingMessage makes the field optional: a blank then passes silently, while a
        // wrong type is still reported.
        if (bad || !missingMessage.empty()) {
            add(field, bad ? "This field must be a number." : missingMessage);
        }
        return std::nullopt;
    }
    auto value = Decimal::parse(*text);
    if (!value) {
        add(field, "This field must be a number.");
    }
    return value;
}

std::optional<std::int64_t> FormReader::integer(const std::string& field,
                                                const std::string& missingMessage) {
    bool bad = false;
    auto text = numberText(field, bad);
    if (!text) {
        if (bad || !missingMessage.empty()) {
            add(field, bad ? "This field must be a whole number." : missingMessage);
        }
        return std::nullopt;
    }
    auto value = Decimal::parse(*text);
    // Decimals count in thousandths, so "2.5" is 2500, leaves 500 and is refused, while "3.0" is
    // 3000 and gives 3.
    if (!value || value->thousandths() % 1000 != 0) {
        add(field, "This field must be a whole number.");
        return std::nullopt;
    }
    return value->thousandths() / 1000;
}

std::optional<Date> FormReader::date(const std::string& field) {
    // The limit of 40 leaves room for a time after the ten characters of the date.
    auto value = text(field, 40);
    if (!value) {
        return std::nullopt;
    }
    auto parsed = Date::parse(value->substr(0, 10));
    // After the date only a 'T' or a space may follow, so yyyy-mm-ddT10:30 passes and yyyy-mm-dd5
    // does not. The time itself is not checked.
    if (!parsed || (value->size() > 10 && (*value)[10] != 'T' && (*value)[10] != ' ')) {
        add(field, "This field must be a date (yyyy-mm-dd).");
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> FormReader::oneOf(const std::string& field,
                                             std::initializer_list<const char*> allowed,
                                             const std::string& message) {
    auto value = text(field, 64);
    if (!value) {
        return std::nullopt;
    }
    for (const char* candidate : allowed) {
        // The comparison is exact, upper and lower case included.
        if (*value == candidate) {
            return value;
        }
    }
    add(field, message);
    return std::nullopt;
}

bool FormReader::boolean(const std::string& field, bool fallback) {
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return fallback;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    // Any whole number other than 0 is true; a fraction falls through to the error.
    if (it->is_number_integer()) {
        return it->get<long long>() != 0;
    }
    if (it->is_string()) {
        const std::string value = it->get<std::string>();
        if (value == "true" || value == "1") {
            return true;
        }
        if (value == "false" || value == "0") {
            return false;
        }
    }
    add(field, "This field must be true or false.");
    return fallback;
}

}  // namespace fleet::api
