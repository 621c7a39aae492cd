/*
 * Renders the password reset pages as complete HTML and decodes the form they post back. form,
 * done and invalidLink build their content, page wraps it in the common frame, and withHeaders
 * adds the security headers. The pages use no script, and their one inline style block is allowed
 * by its hash, so style text and policy have to match byte for byte.
 */
#include "server/api/auth/reset_page.h"

#include <sodium.h>

namespace fleet::api {

namespace {
// page puts this text between the style tags unchanged and styleDigest hashes the same bytes, so
// an edit here carries over to the policy by itself. A second style block or a style attribute
// would be blocked by the browser.
const char* kStyle =
    "body{margin:0;background:#F8FAFC;color:#0F172A;font:15px/1.5 Inter,system-ui,-apple-system,"
    "'Segoe UI',Roboto,sans-serif}"
    "main{box-sizing:border-box;max-width:420px;margin:48px auto;padding:0 16px}"
    ".card{background:#fff;border:1px solid #E2E8F0;border-radius:12px;padding:28px 24px}"
    "h1{font-size:22px;font-weight:600;margin:0 0 4px}"
    ".brand{color:#EA580C;font-weight:600;font-size:13px;letter-spacing:.04em;"
    "text-transform:uppercase;margin:0 0 16px}"
    "p.sub{color:#64748B;margin:0 0 20px}"
    "label{display:block;font-size:13px;font-weight:600;color:#334155;margin:14px 0 6px}"
    "input[type=password]{box-sizing:border-box;width:100%;height:44px;padding:0 12px;"
    "font:inherit;border:1px solid #CBD5E1;border-radius:8px;background:#fff}"
    "input[type=password]:focus{outline:2px solid #EA580C;outline-offset:1px;border-color:#EA580C}"
    ".err{color:#B91C1C;font-size:12px;margin:4px 0 0}"
    ".box{border-radius:8px;padding:12px;margin:0 0 16px;font-size:14px}"
    ".box.bad{background:#FEE2E2;color:#B91C1C}.box.ok{background:#DCFCE7;color:#15803D}"
    "button{margin-top:22px;width:100%;height:44px;border:0;border-radius:8px;background:#EA580C;"
    "color:#fff;font:inherit;font-weight:600;cursor:pointer}"
    "button:hover{background:#C2410C}"
    "h1+.box{margin-top:12px}"
    "footer{color:#64748B;font-size:12px;text-align:center;margin-top:16px}"
    "@media (min-width:700px){main{margin-top:12vh}}";

// Gives the hash in standard base64 with padding, the form a content security policy expects. The
// 32 bytes become 44 characters, and the buffer length includes the closing zero, so the array can
// be returned as a C string.
std::string styleDigest() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    const std::string style = kStyle;
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(style.data()), style.size());
    char
        base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return base64;
}

// Covers text between tags as well as attribute values in either kind of quotes. Each character is
// looked at once, so the & of an entity just written is not escaped again.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Escapes only the title. content goes in as markup, so callers have to escape any outside text in
// it first.
std::string page(const std::string& title, const std::string& content) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<meta name=\"referrer\" content=\"no-referrer\">"
           "<title>" +
           escape(title) + " - Brenmoor Logistics</title><style>" + kStyle +
           "</style></head><body><main><div class=\"card\">"
           "<p class=\"brand\">Brenmoor Logistics</p>" +
           content +
           "</div><footer>Brenmoor Logistics Management System</footer></main></body></html>\n";
}

// Every reply of this class passes through here; a new kind of page has to do the same to get the
// policy.
http::Reply withHeaders(http::Reply reply) {
    for (auto& header : ResetPage::headers()) {
        reply.headers.push_back(std::move(header));
    }
    return reply;
}

// Answers -1 for anything that is not a hex digit, which formDecode uses to recognise a broken
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes one name or value of a URL-encoded form: "a%2Bb+c" becomes "a+b c", as %2B is 2 * 16 +
// 11 = 43, the plus sign. A % without two hex digits after it, as in "100%", is kept as it stands.
std::string formDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits; the loop's own step moves past the percent sign.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> ResetPage::headers() {
    // Put together on the first call and then reused, as the style never changes at run time.
    // form-action, frame-ancestors and base-uri are named separately because default-src doesn't
    // cover them.
    static const std::string policy = "default-src 'none'; style-src 'sha256-" + styleDigest() +
                                      "'; form-action 'self'; frame-ancestors 'none'; "
                                      "base-uri 'none'";
    return {{"Content-Security-Policy", policy},
            {"X-Content-Type-Options", "nosniff"},
            {"X-Frame-Options", "DENY"},
            {"Referrer-Policy", "no-referrer"}};
}

http::Reply ResetPage::form(const std::string& token,
                            const std::map<std::string, std::string>& errors,
                            const std::string& notice, int status) {
    // Gives an empty string for a field without an error, so it can be appended unconditionally.
    // The message is escaped but the field name is not, so pass only fixed names.
    auto fieldError = [&](const std::string& field) {
        auto it = errors.find(field);
        return it == errors.end()
                   ? std::string()
                   : "<p class=\"err\" id=\"" + field + "-error\">" + escape(it->second) + "</p>";
    };
    std::string content =
        "<h1>Set a new password</h1>"
        "<p class=\"sub\">Choose a new password for your account. It signs you out on every "
        "computer.</p>";
    if (!notice.empty()) {
        content += "<div class=\"box bad\" id=\"notice\">" + escape(notice) + "</div>";
    }
    // The relative action posts to the same directory the page came from, so it also works behind
    // a path prefix. The token travels in a hidden field, and the length limits here only help the
    // user in the browser: readReset checks the input again on the server.
    content +=
        "<form method=\"post\" action=\"reset-password\">"
        "<input type=\"hidden\" name=\"token\" value=\"" +
        escape(token) +
        "\">"
        "<label for=\"password\">New Password</label>"
        "<input type=\"password\" id=\"password\" name=\"password\" minlength=\"8\" required "
        "autocomplete=\"new-password\" placeholder=\"At least 8 characters\">" +
        fieldError("password") +
        "<label for=\"password_confirmation\">Confirm New Password</label>"
        "<input type=\"password\" id=\"password_confirmation\" name=\"password_confirmation\" "
        "minlength=\"8\" required autocomplete=\"new-password\" "
        "placeholder=\"Repeat the new password\">" +
        fieldError("password_confirmation") +
        "<button type=\"submit\" id=\"submit\">Set New Password</button></form>";
    return withHeaders(http::Reply::page(status, page("Set a new password", content)));
}

http::Reply ResetPage::done() {
    return withHeaders(http::Reply::page(
        200, page("Password changed",
                  "<h1>Password changed</h1><div class=\"box ok\" id=\"done\">Your password has "
                  "been changed. Sign in to the Brenmoor desktop program with your new "
                  "password.</div>")));
}

// Used for the GET and the POST route alike, with status 422 in both cases. The message is escaped
// here, so callers pass plain text.
http::Reply ResetPage::invalidLink(const std::string& message) {
    return withHeaders(http::Reply::page(
        422, page("Link not valid", "<h1>Link not valid</h1><div class=\"box bad\" id=\"notice\">" +
                                        escape(message) +
                                        "</div><p class=\"sub\">Ask for a new link with "
                                        "\"Forgot password?\" on the sign-in card.</p>")));
}

// Splits at & and = before decoding, so an encoded %26 or %3D stays part of its value. Only the
// first = separates: "k=a=b" gives k the value "a=b", and a name without = gets an empty value.
std::map<std::string, std::string> ResetPage::formFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // start may equal the size, for an empty body or one that ends in &. substr then gives an
    // empty pair, which is skipped, and the loop ends.
    while (start <= body.size()) {
        auto end = body.find('&', start);
        const std::string pair =
            body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            const std::string name = formDecode(pair.substr(0, eq));
            const std::string value =
                eq == std::string::npos ? std::string() : formDecode(pair.substr(eq + 1));
            // emplace keeps the first of several fields with the same name: "token=a&token=b"
            // gives a.
            fields.emplace(name, value);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace fleet::api
