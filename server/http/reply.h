#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/http/json.h"

namespace fleet::http {

// A file made by the service (exports): sent as is, without the envelope.
struct FileBody {
    std::string contentType;
    std::string fileName;
    std::string bytes;
    // Offered for saving under `fileName`; otherwise shown as it is (a page, plain-text metrics).
    bool attachment = true;
};

// What a handler answers. JSON answers always carry the envelope {data, message, errors, meta}.
struct Reply {
    int status = 200;
    Json body;
    std::optional<FileBody> file;
    // A JSON answer already written out (a kept answer), sent instead of `body`.
    std::shared_ptr<const std::string> written;
    // `written` holds the answer compressed with gzip.
    bool gzipped = false;
    // Headers of this answer beyond the standard ones (e.g. Retry-After, Allow).
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply ok(Json data, const std::string& message = {});
    static Reply created(Json data, const std::string& message = {});
    // data null, a message only (deletes, sign-out).
    static Reply message(const std::string& message);
    static Reply csv(std::string fileName, std::string bytes);
    // An HTML page the service serves to a browser (the password reset page).
    static Reply page(int status, std::string html);
    static Reply fromWritten(std::shared_ptr<const std::string> json);
    static Reply error(int status, const std::string& message, Json errors = nullptr);

    // Adds or replaces envelope members next to `data`.
    Reply& withMeta(Json meta);
};

}  // namespace fleet::http
