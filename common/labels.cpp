/*
 * Turns stored values into display text by changing copies character by character. Letters are
 * raised only within ASCII, so other bytes pass through unchanged and no locale is involved.
 */
#include "common/labels.h"

namespace brenmoor::common {

namespace {

bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string role_label(std::string_view role, std::string_view admin_type) {
    if (role != "admin" || admin_type.empty()) {
        return std::string(role);
    }
    constexpr std::string_view kPrefix = "admin_";
    // substr stops at the end of the text, so a type shorter than the prefix simply fails to
    // match.
    if (admin_type.substr(0, kPrefix.size()) == kPrefix) {
        admin_type.remove_prefix(kPrefix.size());
    }
    std::string label(admin_type);
    if (const auto underscore = label.find('_'); underscore != std::string::npos) {
        label[underscore] = ' ';
    }
    return label;
}

std::string capitalize_words(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || !is_word_char(out[i - 1])) {
            out[i] = to_upper(out[i]);
        }
    }
    return out;
}

std::string capitalize_first(std::string_view text) {
    std::string out(text);
    if (!out.empty()) {
        out[0] = to_upper(out[0]);
    }
    return out;
}

std::string underscores_to_spaces(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
        }
    }
    return out;
}

std::string enum_label(std::string_view value) {
    // Underscores must go first: is_word_char counts "_" as part of a word, so the other order
    // would turn "out_of_service" into "Out of service".
    return capitalize_words(underscores_to_spaces(value));
}

}  // namespace brenmoor::common
