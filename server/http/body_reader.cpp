/*
 * Turns members of a JSON body into trimmed, length-checked strings, noting problems in the shared
 * validator instead of throwing. The required read builds on the optional one, so callers finish
 * their reads and then call throwIfInvalid before using the values.
 */
#include "server/http/body_reader.h"

namespace fleet::http {

std::string trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r\n");
    // Both positions are inclusive, hence the + 1: " ab " gives begin 1, end 2 and length 2.
    return text.substr(begin, end - begin + 1);
}

std::string BodyReader::requiredText(const std::string& field, const std::string& label,
                                     std::size_t maxLength) {
    auto value = optionalText(field, label, maxLength);
    // A wrong type or excess length has already left a message here, so only a silent nullopt gets
    // this one.
    if (!value && !validator_.has(field)) {
        validator_.add(field, "The " + label + " field is required.");
    }
    return value.value_or("");
}

std::optional<std::string> BodyReader::optionalText(const std::string& field,
                                                    const std::string& label,
                                                    std::size_t maxLength) {
    auto it = body_.find(field);
    if (it == body_.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        validator_.add(field, "The " + label + " must be text.");
        return std::nullopt;
    }
    std::string value = trim(it->get<std::string>());
    if (value.empty()) {
        return std::nullopt;
    }
    // Limits count characters: UTF-8 continuation bytes are no characters of their own.
    std::size_t characters = 0;
    for (const char c : value) {
        // "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and doesn't, giving one.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    if (characters > maxLength) {
        validator_.add(field, "The " + label + " may not be longer than " +
                                  std::to_string(maxLength) + " characters.");
        return std::nullopt;
    }
    return value;
}

}  // namespace fleet::http
