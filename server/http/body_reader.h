#pragma once

#include <optional>
#include <string>

#include "server/http/api_error.h"
#include "server/http/json.h"

namespace fleet::http {

// Typed reads of a JSON body that collect field messages instead of throwing one at a time,
// so a form gets every problem in one answer.
class BodyReader {
public:
    explicit BodyReader(const Json& body) : body_(body) {}

    // A required text, trimmed; missing, null, blank or not a string adds a message.
    std::string requiredText(const std::string& field, const std::string& label,
                             std::size_t maxLength = 255);
    // An optional text: absent, null and "" are none.
    std::optional<std::string> optionalText(const std::string& field, const std::string& label,
                                            std::size_t maxLength = 255);

    bool has(const std::string& field) const { return body_.contains(field); }
    Validator& validator() { return validator_; }
    void throwIfInvalid() const { validator_.throwIfAny(); }

private:
    const Json& body_;
    Validator validator_;
};

std::string trim(const std::string& text);

}  // namespace fleet::http
