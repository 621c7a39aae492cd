/*
 * Turns the fields of a JSON form body into typed values and files a message under the field for
 * each value it refuses. The number readers fetch their text through numberText(), parse it, and
 * then check decimals and range; date() and oneOf() build on text(). An empty result can mean
 * either a blank field or a refused one, so callers tell the two apart with failed(), or end the
 * request with throwIfInvalid() once their reads are done. Reading goes on after a refusal, which
 * lets one answer carry the messages of several fields.
 */
#include "server/api/shared/form_reader.h"

#include "server/http/json_body.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace fleet::api {

using brenmoor::common::Date;
using brenmoor::common::Decimal;
using brenmoor::common::Money;

namespace {
const char* kNotANumber = "This field must be a number.";
const char* kNotWhole = "This field must be a whole number.";
const char* kTooLarge = "This field may not be more than 1,000,000,000,000.";
const char* kAmountTooLarge = "This amount may not be more than 1,000,000,000,000.00.";

// Strips only spaces, tabs and line ends. Any other character stays in the text and makes it fail
// as a number later.
std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The length is checked before any character is read, so callers may ask about a position near or
// past the end and simply get false.
bool digits(const std::string& text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

// hh:mm, optionally :ss and a fraction, then optionally Z or ±hh:mm: nothing else.
bool timeOfDay(const std::string& text, std::size_t pos) {
    if (!digits(text, pos, 2) || text.size() < pos + 5 || text[pos + 2] != ':' ||
        !digits(text, pos + 3, 2)) {
        return false;
    }
    pos += 5;
    if (pos < text.size() && text[pos] == ':') {
        if (!digits(text, pos + 1, 2)) {
            return false;
        }
        pos += 3;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            const std::size_t start = pos;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                ++pos;
            }
            // A point needs at least one digit after it: "12:30:15.5" passes, "12:30:15." does
            // not.
            if (pos == start) {
                return false;
            }
        }
    }
    if (pos == text.size()) {
        return true;
    }
    if (text[pos] == 'Z') {
        return pos + 1 == text.size();
    }
    // An offset is exactly six characters, sign, two digits, colon, two digits. The size test
    // comes before the fixed positions are read and also rules out trailing text.
    return (text[pos] == '+' || text[pos] == '-') && text.size() == pos + 6 &&
           digits(text, pos + 1, 2) && text[pos + 3] == ':' && digits(text, pos + 4, 2);
}
}  // namespace

int decimalPlaces(const std::string& numberText) {
    const auto point = numberText.find('.');
    if (point == std::string::npos) {
        return 0;
    }
    // Counting stops at the first character that is no digit, so an exponent is not applied:
    // "1.50e3" counts the digits "50", drops the zero and gives 1.
    auto end = numberText.find_first_not_of("0123456789", point + 1);
    if (end == std::string::npos) {
        end = numberText.size();
    }
    while (end > point + 1 && numberText[end - 1] == '0') {
        --end;
    }
    return static_cast<int>(end - point - 1);
}

bool FormReader::filled(const std::string& field) const {
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return false;
    }
    if (it->is_string()) {
        // Text that cannot be used is something sent, for its reader to refuse, never a blank.
        const CleanText clean = cleanText(it->get<std::string>(), TextShape::MultiLine);
        return !clean.problem.empty() || !clean.text.empty();
    }
    // Numbers, booleans, arrays and objects all count as filled, 0 and false included.
    return true;
}

// Walks the text once, with run() eating digits and telling how many there were. The readers call
// it only after a parse has failed, to choose between "too large" and "not a number".
bool FormReader::numeric(const std::string& text) {
    std::size_t pos = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const auto run = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        }
        return pos - start;
    };
    std::size_t count = run();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        count += run();
    }
    // Digits on either side of the point will do: ".5" and "5." pass, while "." and "-" have none
    // and fail.
    if (count == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
            ++pos;
        }
        if (run() == 0) {
            return false;
        }
    }
    return pos == text.size();
}

std::optional<std::string> FormReader::text(const std::string& field, std::size_t maxLength,
                                            TextShape shape) {
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        add(field, "This field must be text.");
        return std::nullopt;
    }
    CleanText clean = cleanText(it->get<std::string>(), shape);
    if (!clean.problem.empty()) {
        add(field, clean.problem);
        return std::nullopt;
    }
    // Blank text adds no message here; requiredText() decides whether a blank is a problem.
    if (clean.text.empty()) {
        return std::nullopt;
    }
    if (characterCount(clean.text) > maxLength) {
        add(field,
            "This field may not be longer than " + std::to_string(maxLength) + " characters.");
        return std::nullopt;
    }
    // The move is written out because a member of a local object is not moved by a plain return.
    return std::move(clean.text);
}

std::string FormReader::requiredText(const std::string& field, const std::string& message,
                                     std::size_t maxLength, TextShape shape) {
    auto value = text(field, maxLength, shape);
    // text() has already filed a message when it refused the value, so the failed() test keeps a
    // second, misleading "required" message off the same field.
    if (!value && !failed(field)) {
        add(field, message);
    }
    // A missing or refused field comes back as an empty string, so the result means something only
    // once the form is known to be valid.
    return value.value_or("");
}

std::optional<std::string> FormReader::numberText(const std::string& field, bool& bad) const {
    bad = false;
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_number()) {
        // The text the sender wrote, so an amount never passes through a double.
        return fleet::numberText(*it);
    }
    if (it->is_string()) {
        std::string value = trimmed(it->get<std::string>());
        if (value.empty()) {
            return std::nullopt;
        }
        return value;
    }
    // Booleans, arrays and objects end up here. The flag lets the caller tell them from a blank,
    // which also returns nothing.
    bad = true;
    return std::nullopt;
}

// With two decimals allowed, "2.500" passes because its trailing zeros are not counted, and
// "2.505" is refused.
bool FormReader::tooPrecise(const std::string& field, const std::string& text, int decimals) {
    if (decimalPlaces(text) <= decimals) {
        return false;
    }
    add(field, "This field may have at most " + std::to_string(decimals) +
                   (decimals == 1 ? " decimal." : " decimals."));
    return true;
}

std::optional<Money> FormReader::money(const std::string& field,
                                       const std::string& missingMessage) {
    return readMoney(field, missingMessage, false);
}

std::optional<Money> FormReader::roundedMoney(const std::string& field,
                                              const std::string& missingMessage) {
    return readMoney(field, missingMessage, true);
}

std::optional<Money> FormReader::readMoney(const std::string& field,
                                           const std::string& missingMessage, bool rounded) {
    bool bad = false;
    auto text = numberText(field, bad);
    if (!text) {
        // A blank amount adds its message in every case, whereas decimal() and integer() treat an
        // empty missingMessage as permission to leave the field out.
        add(field, bad ? kNotANumber : missingMessage);
        return std::nullopt;
    }
    auto value = Money::parse(*text);
    if (!value) {
        // numeric() picks the message after a failed parse: "1e30" is written as a number and is
        // reported as too large, "12abc" as no number.
        add(field, numeric(*text) ? kAmountTooLarge : kNotANumber);
        return std::nullopt;
    }
    // "10.005" has three decimals, so money() refuses it here, while roundedMoney() skips the test
    // and keeps the parsed value.
    if (!rounded && tooPrecise(field, *text, kMoneyDecimals)) {
        return std::nullopt;
    }
    // Both signs are bounded and the bound itself is accepted: 100,000,000,000,000 kobo is
    // 1,000,000,000,000.00.
    if (value->kobo() > kLargestAmountKobo || value->kobo() < -kLargestAmountKobo) {
        add(field, kAmountTooLarge);
        return std::nullopt;
    }
    return value;
}

std::optional<Decimal> FormReader::decimal(const std::string& field,
                                           const std::string& missingMessage) {
    bool bad = false;
    auto text = numberText(field, bad);
    if (!text) {
        // An empty missingMessage makes the field optional, but a value of the wrong type is still
        // reported.
        if (bad || !missingMessage.empty()) {
            add(field, bad ? kNotANumber : missingMessage);
        }
        return std::nullopt;
    }
    auto value = Decimal::parse(*text);
    if (!value) {
        add(field, numeric(*text) ? kTooLarge : kNotANumber);
        return std::nullopt;
    }
    if (tooPrecise(field, *text, kDecimalDecimals)) {
        return std::nullopt;
    }
    // The bound is in thousandths: 1,000,000,000,000,000 of them make 1,000,000,000,000, which is
    // still accepted.
    if (value->thousandths() > kLargestDecimalThousandths ||
        value->thousandths() < -kLargestDecimalThousandths) {
        add(field, kTooLarge);
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> FormReader::integer(const std::string& field,
                                                const std::string& missingMessage,
                                                std::int64_t least, std::int64_t most) {
    bool bad = false;
    auto text = numberText(field, bad);
    if (!text) {
        if (bad || !missingMessage.empty()) {
            add(field, bad ? kNotWhole : missingMessage);
        }
        return std::nullopt;
    }
    // Whole numbers are read as such, so 64-bit ids keep every digit (a Decimal holds less).
    const std::string& digitsText = *text;
    std::int64_t value = 0;
    // A leading + is taken before digits only ("+-5" is no number).
    const bool plus = digitsText[0] == '+' && digitsText.size() > 1 &&
                      std::isdigit(static_cast<unsigned char>(digitsText[1]));
    // from_chars takes a leading minus but no plus, so the plus is stepped over here.
    const char* first = digitsText.data() + (plus ? 1 : 0);
    const char* end = digitsText.data() + digitsText.size();
    auto [ptr, ec] = std::from_chars(first, end, value);
    // A run of digits too long for 64 bits is still consumed to its end with result_out_of_range,
    // so it skips this block and gets the range message below.
    if (ptr != end || ec == std::errc::invalid_argument) {
        // Not plain digits: 1e3 and 12.000 are whole numbers too; 1.5 and 12abc are not.
        auto decimal = Decimal::parse(digitsText);
        if (!decimal) {
            // Text that Decimal cannot hold but that is written as a number without decimals, such
            // as "1e30", is treated as out of range rather than as not whole.
            if (!numeric(digitsText) || decimalPlaces(digitsText) > 0) {
                add(field, kNotWhole);
                return std::nullopt;
            }
            ec = std::errc::result_out_of_range;
        } else if (decimalPlaces(digitsText) > 0 || decimal->thousandths() % 1000 != 0) {
            add(field, kNotWhole);
            return std::nullopt;
        } else {
            // from_chars may have read only the leading digits, the 1 of "1e3", so the value is
            // replaced: 1,000,000 thousandths divided by 1000 gives 1000.
            value = decimal->thousandths() / 1000;
            ec = std::errc{};
        }
    }
    // The error code is tested as well as the value, because from_chars leaves value at 0 on
    // overflow and 0 may lie within the limits.
    if (ec == std::errc::result_out_of_range || value < least || value > most) {
        add(field, "This field must be a whole number from " + std::to_string(least) + " to " +
                       std::to_string(most) + ".");
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> FormReader::id(const std::string& field,
                                           const std::string& missingMessage,
                                           const std::string& invalidMessage) {
    if (!filled(field)) {
        if (!missingMessage.empty()) {
            add(field, missingMessage);
        }
        return std::nullopt;
    }
    // The probe has a validator of its own, so the range message from integer() is dropped with it
    // and the sender sees only invalidMessage. Without it, an id of 0 would collect both.
    FormReader probe(body_);
    auto value = probe.integer(field, "", 1, std::numeric_limits<std::int64_t>::max());
    if (!value) {
        add(field, invalidMessage);
    }
    return value;
}

std::optional<Date> FormReader::date(const std::string& field) {
    // Forty characters leave room for a full date-time: "2024-05-01T12:30:15.123456+01:00" has 32.
    auto value = text(field, 40);
    if (!value) {
        return std::nullopt;
    }
    auto parsed = Date::parse(value->substr(0, 10));
    const bool whole = value->size() == 10 ||
                       (((*value)[10] == 'T' || (*value)[10] == ' ') && timeOfDay(*value, 11));
    if (!parsed || !whole) {
        add(field, "This field must be a date (yyyy-mm-dd).");
        return std::nullopt;
    }
    // The first and last year are both accepted.
    if (parsed->year() < kFirstYear || parsed->year() > kLastYear) {
        add(field, "The date must fall between the years " + std::to_string(kFirstYear) + " and " +
                       std::to_string(kLastYear) + ".");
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
    // The match is exact, upper and lower case included, and is made on the cleaned text.
    for (const char* candidate : allowed) {
        if (*value == candidate) {
            return value;
        }
    }
    add(field, message);
    return std::nullopt;
}

bool FormReader::boolean(const std::string& field, bool fallback) {
    auto it = body_.find(field);
    // Only an absent field takes the fallback. An explicit null is present without being a
    // boolean, so it is refused, unlike in the other readers, where null counts as blank.
    if (it == body_.end()) {
        return fallback;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    // 0, 1 and "true" are refused rather than guessed at, the same on every form.
    add(field, "This field must be true or false.");
    return fallback;
}

}  // namespace fleet::api
