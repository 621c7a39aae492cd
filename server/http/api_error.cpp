/*
 * Gathers field messages in a Validator and throws them together as one ValidationError, whose
 * headline is the first message unless the caller gives one.
 */
#include "server/http/api_error.h"

#include <algorithm>

namespace fleet::http {

namespace {
std::string firstMessage(const ValidationError::FieldMessages& errors) {
    // Skips fields with an empty list; the fixed text remains when no field has a message.
    for (const auto& [field, messages] : errors) {
        if (!messages.empty()) {
            return messages.front();
        }
    }
    return "The given data was invalid.";
}
}  // namespace

// The base is built before errors_, so firstMessage() reads the errors before they are moved.
ValidationError::ValidationError(FieldMessages errors, std::string message)
    : ApiError(422, message.empty() ? firstMessage(errors) : std::move(message)),
      errors_(std::move(errors)) {}

ValidationError ValidationError::withMessage(std::string message) {
    return ValidationError({}, std::move(message));
}

void Validator::add(const std::string& field, std::string message) {
    auto it = std::find_if(errors_.begin(), errors_.end(),
                           [&](const auto& entry) { return entry.first == field; });
    if (it == errors_.end()) {
        // A new field goes to the end; a known one keeps its place.
        errors_.emplace_back(field, std::vector<std::string>{std::move(message)});
    } else {
        it->second.push_back(std::move(message));
    }
}

bool Validator::has(const std::string& field) const {
    return std::any_of(errors_.begin(), errors_.end(),
                       [&](const auto& entry) { return entry.first == field; });
}

void Validator::throwIfAny() const {
    if (!errors_.empty()) {
        throw ValidationError(errors_);
    }
}

}  // namespace fleet::http
