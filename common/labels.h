#pragma once

// Display labels made from stored enumeration values.

#include <string>
#include <string_view>

namespace brenmoor::common {

// The label of a user's role: for an "admin" with an admin type, the type without its leading
// "admin_" and with its first remaining "_" turned into a space ("admin_hr" → "hr"); otherwise
// the role itself ("superadmin", "admin"). An empty admin_type means none.
std::string role_label(std::string_view role, std::string_view admin_type);

// Each word's first letter in upper case, the rest as given ("logistic" → "Logistic").
std::string capitalize_words(std::string_view text);
// Only the first letter in upper case ("superadmin" → "Superadmin").
std::string capitalize_first(std::string_view text);
// Every "_" turned into a space, as status badges show values.
std::string underscores_to_spaces(std::string_view text);
// The label of an enumeration value without its own label table: "out_of_service" →
// "Out Of Service".
std::string enum_label(std::string_view value);

}  // namespace brenmoor::common
