#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"
#include "server/api/shared/text_input.h"
#include "server/http/api_error.h"
#include "server/http/json.h"

namespace fleet::api {

// Typed reads of a form body. Each read adds the field's message to one validator, so a form
// gets every problem in one 422 answer, in the form's own order. What cannot be stored exactly
// as sent is refused with a message, never changed: text with control characters or over its
// limit, numbers with more decimals than the field keeps or beyond the largest amount anyone
// types, fractions for whole numbers, whole numbers beyond what their column holds, booleans
// other than JSON true/false, ids other than positive whole numbers, dates with extra text or
// outside 1900-2100. Numbers may arrive as JSON numbers or numeric strings (any other character
// in one, a control character included, makes it no number); text must arrive as text.
class FormReader {
public:
    explicit FormReader(const Json& body) : body_(body), validator_(&own_) {}
    // A reader of an object inside the body (a line of a voucher): its messages go to `parent`'s
    // answer, each field named `prefix` + its own name ("lines.0.debit_amount").
    FormReader(FormReader& parent, const Json& object, std::string prefix)
        : body_(object),
          prefix_(parent.prefix_ + std::move(prefix)),
          validator_(parent.validator_) {}
    FormReader(const FormReader&) = delete;
    FormReader& operator=(const FormReader&) = delete;

    const Json& body() const { return body_; }
    bool has(const std::string& field) const { return body_.contains(field); }
    // Present and neither null nor blank text.
    bool filled(const std::string& field) const;

    // Cleaned text (see cleanText); absent, null and blank give nothing.
    std::optional<std::string> text(const std::string& field, std::size_t maxLength = 255,
                                    TextShape shape = TextShape::SingleLine);
    // Text that must be filled; `message` when it is not.
    std::string requiredText(const std::string& field, const std::string& message,
                             std::size_t maxLength = 255, TextShape shape = TextShape::SingleLine);
    // Naira with at most two decimals.
    std::optional<brenmoor::common::Money> money(const std::string& field,
                                                 const std::string& missingMessage);
    // Naira, more decimals rounded to the kobo half away from zero (voucher lines).
    std::optional<brenmoor::common::Money> roundedMoney(const std::string& field,
                                                        const std::string& missingMessage);
    // A quantity or rate with at most three decimals.
    std::optional<brenmoor::common::Decimal> decimal(const std::string& field,
                                                     const std::string& missingMessage);
    // A whole number from `least` to `most`; by default what a 32-bit column holds.
    std::optional<std::int64_t> integer(const std::string& field, const std::string& missingMessage,
                                        std::int64_t least = kSmallestInteger,
                                        std::int64_t most = kLargestInteger);
    // The id of a record: a whole number from 1. Absent, null and blank give nothing (with
    // `missingMessage` when it is not empty); 0, negatives and other text add `invalidMessage`.
    std::optional<std::int64_t> id(const std::string& field, const std::string& missingMessage,
                                   const std::string& invalidMessage);
    // yyyy-mm-dd, or a whole ISO date-time whose date part is taken; blank gives nothing.
    std::optional<brenmoor::common::Date> date(const std::string& field);
    // One of `allowed`; blank gives nothing.
    std::optional<std::string> oneOf(const std::string& field,
                                     std::initializer_list<const char*> allowed,
                                     const std::string& message);
    // JSON true or false; absent gives `fallback`.
    bool boolean(const std::string& field, bool fallback);

    void add(const std::string& field, std::string message) {
        validator_->add(prefix_ + field, std::move(message));
    }
    bool failed(const std::string& field) const { return validator_->has(prefix_ + field); }
    bool valid() const { return validator_->empty(); }
    void throwIfInvalid() const { validator_->throwIfAny(); }

    // The largest page of decimals each kind keeps.
    static constexpr int kMoneyDecimals = 2;
    static constexpr int kDecimalDecimals = 3;
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;
    // The largest amount a person may type, in kobo: ₦1,000,000,000,000.00. Sums of many such
    // amounts stay far inside what 64-bit kobo hold. Quantities and rates share the bound.
    static constexpr std::int64_t kLargestAmountKobo = 100'000'000'000'000;
    static constexpr std::int64_t kLargestDecimalThousandths = 1'000'000'000'000'000;
    static constexpr std::int64_t kSmallestInteger = -2'147'483'648;
    static constexpr std::int64_t kLargestInteger = 2'147'483'647;

private:
    // The numeric text of a field, or nothing when absent/null/blank; sets `bad` for a non-number.
    std::optional<std::string> numberText(const std::string& field, bool& bad) const;
    std::optional<brenmoor::common::Money> readMoney(const std::string& field,
                                                     const std::string& missingMessage,
                                                     bool rounded);
    // Whether the number text has more than `decimals` significant decimals (adds the message).
    bool tooPrecise(const std::string& field, const std::string& text, int decimals);

    // Whether `text` is written as a number (sign, digits, fraction, exponent) however large.
    static bool numeric(const std::string& text);

    const Json& body_;
    std::string prefix_;
    http::Validator own_;
    http::Validator* validator_;
};

// Decimal places of a plain number text, trailing zeros not counted ("1.50" has 1).
int decimalPlaces(const std::string& numberText);

}  // namespace fleet::api
