#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"
#include "server/http/body_reader.h"
#include "server/http/json.h"

namespace fleet::api {

// Typed reads of a form body. Each read adds the field's message to one validator, so a form
// gets every problem in one 422 answer, in the form's own order. Numbers may arrive as JSON
// numbers or numeric strings.
class FormReader {
public:
    explicit FormReader(const Json& body) : body_(body), reader_(body) {}

    bool has(const std::string& field) const { return body_.contains(field); }
    // Present and neither null nor blank text.
    bool filled(const std::string& field) const;

    // Trimmed text; absent, null and "" give nothing.
    std::optional<std::string> text(const std::string& field, std::size_t maxLength = 255);
    // Text that must be filled; `message` when it is not.
    std::string requiredText(const std::string& field, const std::string& message,
                             std::size_t maxLength = 255);
    std::optional<brenmoor::common::Money> money(const std::string& field,
                                                 const std::string& missingMessage);
    std::optional<brenmoor::common::Decimal> decimal(const std::string& field,
                                                     const std::string& missingMessage);
    std::optional<std::int64_t> integer(const std::string& field,
                                        const std::string& missingMessage);
    // yyyy-mm-dd (the date part of a date-time is taken); blank gives nothing.
    std::optional<brenmoor::common::Date> date(const std::string& field);
    // One of `allowed`; blank gives nothing.
    std::optional<std::string> oneOf(const std::string& field,
                                     std::initializer_list<const char*> allowed,
                                     const std::string& message);
    // true/false, 1/0 and their texts; absent gives `fallback`.
    bool boolean(const std::string& field, bool fallback);

    void add(const std::string& field, std::string message) {
        reader_.validator().add(field, std::move(message));
    }
    bool failed(const std::string& field) const { return validator().has(field); }
    void throwIfInvalid() const { reader_.throwIfInvalid(); }

private:
    const http::Validator& validator() const {
        return const_cast<http::BodyReader&>(reader_).validator();
    }
    // The numeric text of a field, or nothing when absent/null/blank; sets `bad` for a non-number.
    std::optional<std::string> numberText(const std::string& field, bool& bad) const;

    const Json& body_;
    http::BodyReader reader_;
};

}  // namespace fleet::api
