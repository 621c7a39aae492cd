#include "server/http/api_router.h"

#include <chrono>
#include <iostream>
#include <regex>

#include "server/http/api_error.h"
#include "server/http/error_mapper.h"
#include "server/http/worker_pool.h"

namespace fleet::http {

namespace {
const std::string kPrefix = "/api/v1";

std::vector<std::string> paramNames(const std::string& path) {
    static const std::regex kParam(R"(:([A-Za-z_][A-Za-z0-9_]*))");
    std::vector<std::string> names;
    for (std::sregex_iterator it(path.begin(), path.end(), kParam), end; it != end; ++it) {
        names.push_back((*it)[1].str());
    }
    return names;
}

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
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        default:
            return status >= 500 ? "Internal Server Error" : "Status";
    }
}

// File names go into a header: keep them to a safe character set.
std::string safeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        out += ok ? c : '_';
    }
    return out.empty() ? "export" : out;
}
}  // namespace

void sendReply(const restinio::request_handle_t& request, const Reply& reply) {
    auto response = request->create_response(restinio::http_status_line_t(
        restinio::http_status_code_t(static_cast<std::uint16_t>(reply.status)),
        reasonPhrase(reply.status)));
    response.append_header(restinio::http_field::cache_control, "no-store");
    if (reply.file) {
        response.append_header(restinio::http_field::content_type, reply.file->contentType);
        response.append_header(
            restinio::http_field::content_disposition,
            "attachment; filename=\"" + safeFileName(reply.file->fileName) + "\"");
        response.set_body(reply.file->bytes);
    } else {
        response.append_header(restinio::http_field::content_type,
                               "application/json; charset=utf-8");
        response.set_body(reply.written ? *reply.written : writeJson(reply.body));
    }
    response.done();
}

ApiRouter::ApiRouter(WorkerPool& pool, Authenticator authenticator, std::size_t maxBodyBytes)
    : pool_(pool),
      authenticator_(std::move(authenticator)),
      maxBodyBytes_(maxBodyBytes),
      router_(std::make_unique<ExpressRouter>()) {}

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
    add(restinio::http_method_get(), path, Access::Public, domain::Right::Read, std::move(handler));
}
void ApiRouter::publicPost(const std::string& path, Handler handler) {
    add(restinio::http_method_post(), path, Access::Public, domain::Right::Read,
        std::move(handler));
}

void ApiRouter::add(restinio::http_method_id_t method, const std::string& path, Access access,
                    domain::Right right, Handler handler) {
    auto names = paramNames(path);
    auto shared = std::make_shared<Handler>(std::move(handler));
    router_->add_handler(
        method, kPrefix + path,
        [this, names, access, right, shared](const restinio::request_handle_t& request,
                                             restinio::router::route_params_t routeParams) {
            std::map<std::string, std::string> params;
            for (const auto& name : names) {
                if (auto value = routeParams.get_param(name)) {
                    params.emplace(name, std::string(*value));
                }
            }
            if (request->body().size() > maxBodyBytes_) {
                sendReply(request, Reply::error(413, "The request body is too large."));
                return restinio::request_accepted();
            }
            pool_.post([this, request, params = std::move(params), access, right,
                        shared](soci::session& db) mutable {
                dispatch(request, std::move(params), access, right, *shared, db);
            });
            return restinio::request_accepted();
        });
}

void ApiRouter::dispatch(const restinio::request_handle_t& request,
                         std::map<std::string, std::string> params, Access access,
                         domain::Right right, const Handler& handler, soci::session& db) {
    const auto started = std::chrono::steady_clock::now();
    Reply reply;
    try {
        RequestContext ctx(request, std::move(params), db);
        if (access == Access::SignedIn) {
            ctx.setUser(authenticator_(ctx));
            if (!domain::holds(ctx.user(), right)) {
                throw Forbidden(domain::refusalMessage(right));
            }
        }
        reply = handler(ctx);
    } catch (...) {
        reply = replyForError(std::current_exception());
    }
    sendReply(request, reply);
    if (reply.status >= 400) {
        // Paths only: queries may hold search texts and bodies may hold passwords.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        std::cerr << request->header().method().c_str() << ' ' << request->header().path() << ' '
                  << reply.status << ' ' << ms << "ms\n";
    }
}

std::unique_ptr<ApiRouter::ExpressRouter> ApiRouter::release() {
    router_->non_matched_request_handler([](const restinio::request_handle_t& request) {
        sendReply(request, Reply::error(404, "The requested resource was not found."));
        return restinio::request_accepted();
    });
    return std::move(router_);
}

}  // namespace fleet::http
