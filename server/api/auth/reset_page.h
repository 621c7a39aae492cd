#pragma once

#include <map>
#include <string>
#include <vector>

#include "server/http/reply.h"

namespace fleet::api {

// The page a password-reset mail leads to: plain HTML, no script, one inline style sheet
// allowed by its digest, so the content security policy can forbid everything else. It posts
// back to itself as an ordinary form.
class ResetPage {
public:
    // The form for `token`, with `errors` (field → message) from an earlier try.
    static http::Reply form(const std::string& token,
                            const std::map<std::string, std::string>& errors = {},
                            const std::string& notice = {}, int status = 200);
    static http::Reply done();
    static http::Reply invalidLink(const std::string& message);

    // The fields of an application/x-www-form-urlencoded body.
    static std::map<std::string, std::string> formFields(const std::string& body);
    // The security headers every answer of the page carries.
    static std::vector<std::pair<std::string, std::string>> headers();
};

}  // namespace fleet::api
