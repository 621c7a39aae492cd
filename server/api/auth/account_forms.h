#pragma once

#include <string>

#include "server/api/shared/form_reader.h"
#include "server/http/json.h"

namespace fleet::api {

// Reads shared by the account calls. Passwords are taken exactly as typed (no trimming).
std::string readPassword(FormReader& form, const std::string& field,
                         const std::string& missingMessage);
// `password` of at least 8 characters and an equal `password_confirmation`.
std::string readNewPassword(FormReader& form);
// A required e-mail address, trimmed and in lower case.
std::string readEmail(FormReader& form, const std::string& field = "email");

}  // namespace fleet::api
