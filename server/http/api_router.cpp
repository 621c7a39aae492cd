/*
 * Takes HTTP requests from the listener, refuses what is out of bounds on the network thread and
 * runs the rest on a worker pool. Registration fills table_ and routes_ in step, linked by the
 * index the table returns. route() checks the limits and finds the route; dispatch() signs in the
 * caller, runs the handler and turns exceptions into replies. Both paths end in finish(), which
 * sends, logs and counts. routes_ is read without a lock and jobs hold references into it, so
 * registration must be complete before requests arrive.
 */
#include "server/http/api_router.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "server/db/change_watch.h"
#include "server/db/database.h"
#include "server/db/write_scope.h"
#include "server/http/api_error.h"
#include "server/http/error_mapper.h"
#include "server/http/log_line.h"
#include "server/http/request_id.h"
#include "server/http/request_metrics.h"
#include "server/http/worker_pool.h"

namespace fleet::http {

namespace {
// Joined to the path without a separator, so a registered path must begin with a slash.
const std::string kPrefix = "/api/v1";

std::string reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            // Codes not listed still get a phrase: 502 reads "Internal Server Error", 418 reads
            // "Status".
            return status >= 500 ? "Internal Server Error" : "Status";
    }
}

// File names go into a header: keep them to a safe character set.
std::string safeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        // Replaces byte by byte, so a quote or line break cannot end the header value early: "May
        // 1.csv" becomes "May_1.csv", and a two-byte UTF-8 letter becomes two underscores.
        out += ok ? c : '_';
    }
    return out.empty() ? "export" : out;
}

bool servedMethod(restinio::http_method_id_t method) {
    // A method outside this list answers 501 whatever the path; one inside it can still get 405
    // from the route table.
    return method == restinio::http_method_get() || method == restinio::http_method_post() ||
           method == restinio::http_method_put() || method == restinio::http_method_patch() ||
           method == restinio::http_method_delete() || method == restinio::http_method_head();
}

// Adds up names and values only. Separators and line ends are left out, so the sum is somewhat
// below the bytes received.
std::size_t headerBytes(const restinio::http_request_header_t& header) {
    std::size_t total = 0;
    header.for_each_field(
        [&total](const auto& field) { total += field.name().size() + field.value().size(); });
    return total;
}

// Paths only: queries may hold search texts and bodies may hold passwords. A path that is not
// ours is cut short so a hostile one cannot flood the log.
void logRequest(const restinio::request_handle_t& request, int status,
                std::chrono::steady_clock::time_point started, const std::string& requestId) {
    // The cast cuts off fractions: 1.9 ms is logged as 1.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    const std::string_view path = request->header().path().substr(0, 200);
    // One buffer for the whole line: this runs for every request.
    std::string line;
    line.reserve(path.size() + requestId.size() + 40);
    line += request->header().method().c_str();
    line += ' ';
    for (const char c : path) {
        // Control bytes become '?', so a path cannot start a log line of its own. The cast matters
        // where char is signed: without it, bytes from 0x80 up would be negative and count as
        // below 0x20.
        line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    line += ' ';
    line += std::to_string(status);
    line += ' ';
    line += std::to_string(ms);
    line += "ms id=";
    line += requestId;
    logLine(line);
}

// The paths served outside /api/v1 as well: the scrape address monitoring tools expect, and the
// package folder whose listing names its files /downloads/<file>.
// A write committed outside the shared transaction, with no audit entry: a fault of the
// route. Logged always; a service started with FLEET_AUDIT_STRICT=1 (the tests) fails it.
void unauditedWrite(const std::string& pattern) {
    logLine("unaudited write on " + pattern);
    // Read once, on the first unaudited write; later changes to the environment have no effect
    // until a restart.
    static const bool strict = [] {
        const char* value = std::getenv("FLEET_AUDIT_STRICT");
        return value != nullptr && std::string(value) == "1";
    }();
    if (strict) {
        // Ends in the catch-all of dispatch(), so the caller gets an error reply although the
        // write is already committed.
        throw std::logic_error("The write on " + pattern + " left no audit entry.");
    }
}

// Tells route() whether a path that matched nothing may be looked up again under the /api/v1
// prefix.
bool rootAlias(std::string_view path) {
    for (std::string_view alias : {std::string_view("/metrics"), std::string_view("/downloads")}) {
        // The alias must end at a segment border: /downloads and /downloads/a.zip match,
        // /downloadsx does not.
        if (path.substr(0, alias.size()) == alias &&
            (path.size() == alias.size() || path[alias.size()] == '/')) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Chooses the body in a fixed order: a file first, then text already written, then JSON made from
// reply.body. Nothing may be added to the response after done(), which hands it over for sending.
void sendReply(const restinio::request_handle_t& request, const Reply& reply, bool close) {
    auto response = request->create_response(restinio::http_status_line_t(
        restinio::http_status_code_t(static_cast<std::uint16_t>(reply.status)),
        reasonPhrase(reply.status)));
    response.append_header(restinio::http_field::cache_control, "no-store");
    if (close) {
        response.connection_close();
    }
    for (const auto& [name, value] : reply.headers) {
        response.append_header(name, value);
    }
    if (reply.file) {
        response.append_header(restinio::http_field::content_type, reply.file->contentType);
        if (reply.file->attachment) {
            response.append_header(
                restinio::http_field::content_disposition,
                "attachment; filename=\"" + safeFileName(reply.file->fileName) + "\"");
        }
        response.set_body(reply.file->bytes);
    } else {
        response.append_header(restinio::http_field::content_type,
                               "application/json; charset=utf-8");
        if (reply.written) {
            if (reply.gzipped) {
                response.append_header(restinio::http_field::content_encoding, "gzip");
                // Tells caches that the answer depends on what encodings the client accepts, so a
                // gzipped copy is not given to one that cannot read it.
                response.append_header(restinio::http_field::vary, "Accept-Encoding");
            }
            // A kept answer is shared with the cache, not copied.
            response.set_body(reply.written);
        } else {
            response.set_body(writeJson(reply.body));
        }
    }
    response.done();
}

// The pool is kept by reference and must outlive the router.
ApiRouter::ApiRouter(WorkerPool& pool, Authenticator authenticator, std::size_t maxBodyBytes)
    : pool_(pool), authenticator_(std::move(authenticator)) {
    // setLimits() replaces the whole struct, this value included, so a later call must carry the
    // body limit again.
    limits_.maxBodyBytes = maxBodyBytes;
}

void ApiRouter::get(const std::string& path, domain::Right right, Handler handler) {
    add(restinio::http_method_get(), path, Access::SignedIn, right, std::move(handler));
}
void ApiRouter::post(const std::string& path, domain::Right right, Handler handler) {
    add(restinio::http_method_post(), path, Access::SignedIn, right, std::move(handler));
}
void ApiRouter::put(const std::string& path, domain::Right right, Handler handler) {
    add(restinio::http_method_put(), path, Access::SignedIn, right, std::move(handler));
}
void ApiRouter::patch(const std::string& path, domain::Right right, Handler handler) {
    add(restinio::http_method_patch(), path, Access::SignedIn, right, std::move(handler));
}
void ApiRouter::del(const std::string& path, domain::Right right, Handler handler) {
    add(restinio::http_method_delete(), path, Access::SignedIn, right, std::move(handler));
}
void ApiRouter::publicGet(const std::string& path, Handler handler) {
    // The right is only a filler here: dispatch() checks rights for signed-in routes alone.
    add(restinio::http_method_get(), path, Access::Public, domain::Right::Read, std::move(handler));
}
void ApiRouter::publicPost(const std::string& path, Handler handler) {
    add(restinio::http_method_post(), path, Access::Public, domain::Right::Read,
        std::move(handler));
}

void ApiRouter::publicPage(restinio::http_method_id_t method, const std::string& path,
                           Handler handler) {
    // Goes straight to addAt(), because add() would put the path under the prefix.
    addAt(method, path, Access::Public, domain::Right::Read, std::move(handler));
}

void ApiRouter::add(restinio::http_method_id_t method, const std::string& path, Access access,
                    domain::Right right, Handler handler) {
    addAt(method, kPrefix + path, access, right, std::move(handler));
}

void ApiRouter::addAt(restinio::http_method_id_t method, const std::string& fullPath, Access access,
                      domain::Right right, Handler handler) {
    const auto index = table_.add(method, fullPath);
    // Makes room up to the new index before the slot is filled. Indexes must not fall from one
    // call to the next: a smaller one would make resize() drop the routes behind it.
    routes_.resize(index + 1, Route{Access::Public, domain::Right::Read, nullptr, {}});
    // The full path is kept as the pattern, which later names the route in metrics and in the
    // write scope.
    routes_[index] = Route{access, right, std::move(handler), fullPath};
}

restinio::request_handling_status_t ApiRouter::answerNow(
    const restinio::request_handle_t& request, Reply reply, const std::string& requestId,
    std::chrono::steady_clock::time_point started) const {
    // Early refusals share one route name, even a 405 or 413 whose path is known, so arbitrary
    // paths do not add names to the metrics.
    finish(request, reply, "unmatched", requestId, started);
    return restinio::request_accepted();
}

void ApiRouter::finish(const restinio::request_handle_t& request, Reply& reply,
                       const std::string& route, const std::string& requestId,
                       std::chrono::steady_clock::time_point started) const {
    // Must come before sendReply(), or the caller would not receive the id that the log line
    // carries.
    reply.headers.emplace_back("X-Request-Id", requestId);
    // The flag is read at sending time, so a request accepted before drain() but answered after it
    // also closes its connection.
    sendReply(request, reply, draining_);
    logRequest(request, reply.status, started, requestId);
    // Stays null until setMetrics() is called; counting is optional.
    if (metrics_ != nullptr) {
        metrics_->record(request->header().method().c_str(), route, reply.status,
                         std::chrono::steady_clock::now() - started);
    }
}

restinio::request_handling_status_t ApiRouter::route(
    const restinio::request_handle_t& request) const {
    // Taken before the job is queued, so logged and counted times include the wait for a worker.
    const auto started = std::chrono::steady_clock::now();
    const auto& header = request->header();
    // A missing header is passed on as empty text.
    const std::string requestId =
        RequestId::fromCaller(header.opt_value_of("X-Request-Id").value_or(""));
    // The limit itself is allowed: with the default, 16384 bytes pass and 16385 are refused. The
    // target includes the query.
    if (header.request_target().size() > limits_.maxTargetBytes) {
        return answerNow(request, Reply::error(414, "The request address is too long."), requestId,
                         started);
    }
    if (headerBytes(header) > limits_.maxHeaderBytes) {
        return answerNow(request, Reply::error(431, "The request headers are too large."),
                         requestId, started);
    }
    // Checked ahead of the lookup, so the table is not asked to match a path with broken escapes.
    if (!RouteTable::wellEncoded(header.path())) {
        return answerNow(request, Reply::error(400, "The request path is malformed."), requestId,
                         started);
    }
    if (!servedMethod(header.method())) {
        return answerNow(request, Reply::error(501, "The request method is not supported."),
                         requestId, started);
    }
    auto match = table_.match(header.method(), header.path());
    // A second lookup happens only after a miss, so a page registered at the root wins over the
    // alias. A request for /metrics is then tried as /api/v1/metrics.
    if (match.kind == RouteTable::Match::Kind::NotFound && rootAlias(header.path())) {
        match = table_.match(header.method(), kPrefix + std::string(header.path()));
    }
    if (match.kind == RouteTable::Match::Kind::MethodNotAllowed) {
        Reply reply = Reply::error(405, "The request method is not allowed here.");
        // Lists the methods the path does accept, as HTTP requires with a 405.
        reply.headers.emplace_back("Allow", match.allow);
        return answerNow(request, std::move(reply), requestId, started);
    }
    if (match.kind == RouteTable::Match::Kind::NotFound) {
        return answerNow(request, Reply::error(404, "The requested resource was not found."),
                         requestId, started);
    }
    // Comes after the lookup, so an oversized body sent to an unknown path answers 404, not 413.
    if (request->body().size() > limits_.maxBodyBytes) {
        return answerNow(request, Reply::error(413, "The request body is too large."), requestId,
                         started);
    }
    const Route& target = routes_[match.route];
    // Without a public pool, public routes share the main one.
    WorkerPool& pool = target.access == Access::Public && publicPool_ ? *publicPool_ : pool_;
    // The job runs after route() has returned. Its copy of the request handle keeps the request
    // alive, while this and target are not owned: the router must outlive every queued job. The
    // lambda is mutable so that params can be moved out.
    pool.post([this, request, params = std::move(match.params), &target, requestId,
               started](soci::session& db) mutable {
        dispatch(request, std::move(params), target, requestId, started, db);
    });
    // Only says that an answer will follow; the worker sends it from finish().
    return restinio::request_accepted();
}

void ApiRouter::dispatch(const restinio::request_handle_t& request,
                         std::map<std::string, std::string> params, const Route& route,
                         const std::string& requestId,
                         std::chrono::steady_clock::time_point started, soci::session& db) const {
    // Lives until dispatch() returns, so sign-in falls under the same budget as the handler.
    const db::QueryDeadline deadline(limits_.queryBudget);
    Reply reply;
    try {
        // Two levels are needed because an exception thrown inside a catch clause is not seen by
        // its sibling clauses: the inner try turns a query timeout into TimedOut, and the outer
        // one turns that into a reply.
        try {
            db::beforeRequest(db);
            db::WriteScope scope;
            const bool writing = request->header().method() != restinio::http_method_get() &&
                                 request->header().method() != restinio::http_method_head();
            if (writing) {
                scope.method = request->header().method().c_str();
                scope.pattern = route.pattern;
                // Copied here because the next step moves params into the context.
                scope.params = params;
            }
            RequestContext ctx(request, std::move(params), db);
            if (route.access == Access::SignedIn) {
                // Sign-in comes before the right, so a caller without a valid session gets 401 and
                // one who lacks the right gets 403. The user must be set before ctx.user() is
                // read.
                ctx.setUser(authenticator_(ctx));
                if (!domain::holds(ctx.user(), route.right)) {
                    throw Forbidden(domain::refusalMessage(route.right));
                }
                scope.userId = ctx.user().id;
                scope.userName = ctx.user().name;
            }
            // Refers to ctx, so it must not be called once this block has ended.
            scope.nowText = [&ctx] { return ctx.nowText(); };
            // Public writes (sign-in, a reset by mail) name their own user when they record.
            std::optional<db::WriteScopeGuard> guard;
            // Must be in place before the handler runs, since the check after it relies on the
            // commits and entries counted in scope.
            if (writing && route.access == Access::SignedIn) {
                guard.emplace(scope);
            }
            reply = route.handler(ctx);
            // One commit with no entry is reported; a handler that committed nothing, or answered
            // 300 or above, is not. Without a guard, as on reads and public routes, the check is
            // skipped.
            if (guard && reply.status < 300 && scope.commits > 0 && scope.entries == 0) {
                unauditedWrite(route.pattern);
            }
        } catch (const soci::soci_error& e) {
            // Other database errors go on unchanged to the outer catch-all.
            if (!db::isQueryTimeout(e)) {
                throw;
            }
            throw TimedOut();
        }
    } catch (const TooManyRequests& e) {
        // Has its own clause because the waiting time is known only to this type. A value of 0
        // leaves the header out.
        reply = replyForError(std::current_exception());
        if (e.retryAfterSeconds() > 0) {
            reply.headers.emplace_back("Retry-After", std::to_string(e.retryAfterSeconds()));
        }
    } catch (...) {
        // Catches whatever else was thrown, so a failing handler still produces an answer.
        reply = replyForError(std::current_exception());
    }
    // Before the answer leaves: whoever it reaches next must not be answered from memory older
    // than this request's writes.
    db::afterRequest(request->header().method() != restinio::http_method_get() &&
                     request->header().method() != restinio::http_method_head());
    // The pattern stands in for the requested path, so requests that differ only in an id are
    // counted together.
    finish(request, reply, route.pattern, requestId, started);
}

// Gives nothing away despite its name: the returned handler points back to this router, which must
// stay alive and in place while the listener uses it.
ApiRouter::RequestHandler ApiRouter::release() {
    return [this](const restinio::request_handle_t& request) { return route(request); };
}

}  // namespace fleet::http
