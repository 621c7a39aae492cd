/*
 * Builds the answers handlers return: an envelope in `body`, a file in `file`, or finished JSON
 * text in `written`. Each builder fills one of the three and leaves the others at their defaults.
 * withMeta() writes into `body`, so it belongs on envelope answers.
 */
#include "server/http/reply.h"

namespace fleet::http {

namespace {
Json envelope(Json data, const std::string& message) {
    Json body = Json::object();
    body["data"] = std::move(data);
    // An empty message leaves the member out, whereas error() writes its message even when empty.
    if (!message.empty()) {
        body["message"] = message;
    }
    return body;
}
}  // namespace

namespace {
Reply jsonReply(int status, Json body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}
}  // namespace

Reply Reply::ok(Json data, const std::string& message) {
    return jsonReply(200, envelope(std::move(data), message));
}

Reply Reply::created(Json data, const std::string& message) {
    return jsonReply(201, envelope(std::move(data), message));
}

Reply Reply::message(const std::string& message) {
    return jsonReply(200, envelope(nullptr, message));
}

Reply Reply::csv(std::string fileName, std::string bytes) {
    Reply reply;
    reply.file = FileBody{"text/csv; charset=utf-8", std::move(fileName), std::move(bytes)};
    return reply;
}

Reply Reply::page(int status, std::string html) {
    Reply reply;
    reply.status = status;
    // Set by position: no file name, and `attachment` false so the browser shows the page.
    reply.file = FileBody{"text/html; charset=utf-8", {}, std::move(html), false};
    return reply;
}

Reply Reply::fromWritten(std::shared_ptr<const std::string> json) {
    Reply reply;
    reply.written = std::move(json);
    return reply;
}

Reply Reply::error(int status, const std::string& message, Json errors) {
    Json body = Json::object();
    body["data"] = nullptr;
    body["message"] = message;
    if (!errors.is_null()) {
        body["errors"] = std::move(errors);
    }
    return jsonReply(status, std::move(body));
}

// Changes this reply in place. When chained on a builder's temporary, the result must be copied
// within the same statement.
Reply& Reply::withMeta(Json meta) {
    body["meta"] = std::move(meta);
    return *this;
}

}  // namespace fleet::http
