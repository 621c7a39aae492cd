/*
 * Reads passwords and e-mail addresses from a request body for the account calls. Problems are
 * noted on the form rather than thrown, and a value is returned either way, so callers must check
 * the form before they use it. Later checks run only on fields that have not failed, which leaves
 * one message for each mistake.
 */
#include "server/api/auth/account_forms.h"

#include "server/domain/account_rules.h"

namespace fleet::api {

std::string readPassword(FormReader& form, const std::string& field,
                         const std::string& missingMessage) {
    const Json& body = form.body();
    auto it = body.find(field);
    if (it == body.end() || it->is_null() || (it->is_string() && it->get<std::string>().empty())) {
        form.add(field, missingMessage);
        return {};
    }
    if (!it->is_string()) {
        form.add(field, "This field must be text.");
        return {};
    }
    std::string password = it->get<std::string>();
    // This limit counts bytes, while the minimum in `readNewPassword` counts characters: 400
    // characters of three bytes each make 1200 and are refused.
    if (password.size() > 1024) {
        form.add(field, "The password is too long.");
        return {};
    }
    if (password.find('\0') != std::string::npos) {
        form.add(field, "The password may not contain control characters.");
        return {};
    }
    return password;
}

std::string readNewPassword(FormReader& form) {
    std::string password = readPassword(form, "password", "The password field is required.");
    const std::string confirmation =
        readPassword(form, "password_confirmation", "The password confirmation field is required.");
    if (!form.failed("password") && characterCount(password) < 8) {
        form.add("password", "Password must be at least 8 characters");
    }
    // A password already refused is not compared: five characters with a different confirmation
    // bring only the length message.
    if (!form.failed("password") && !form.failed("password_confirmation") &&
        password != confirmation) {
        form.add("password_confirmation", "Passwords don't match");
    }
    return password;
}

std::string readEmail(FormReader& form, const std::string& field) {
    std::string email =
        domain::normalizedEmail(form.requiredText(field, "The email field is required.", 254));
    if (!form.failed(field) && !domain::looksLikeEmail(email)) {
        form.add(field, "Invalid email address");
    }
    return email;
}

}  // namespace fleet::api
