#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <restinio/all.hpp>

#include "server/domain/rights.h"
#include "server/http/reply.h"
#include "server/http/request_context.h"
#include "server/http/route_table.h"

namespace fleet::http {

class WorkerPool;
class RequestMetrics;

// What may reach a handler at all; anything beyond is answered on the network thread.
struct RequestLimits {
    std::size_t maxBodyBytes = 1024 * 1024;
    std::size_t maxTargetBytes = 16 * 1024;    // path and query: 414 beyond
    std::size_t maxHeaderBytes = 32 * 1024;    // all header names and values: 431 beyond
    std::chrono::milliseconds queryBudget{0};  // a request's statements on SQLite; 0: none
};

// Registers the service's routes under /api/v1. Every handler runs on the worker pool with
// the caller signed in (unless the route is public) and holding the route's right; whatever
// it throws is answered by the error mapper.
class ApiRouter {
public:
    using Handler = std::function<Reply(RequestContext&)>;
    // Resolves the signed-in user from the request's token; throws Unauthorized.
    using Authenticator = std::function<domain::User(RequestContext&)>;
    using RequestHandler = restinio::default_request_handler_t;

    ApiRouter(WorkerPool& pool, Authenticator authenticator, std::size_t maxBodyBytes);

    // Public routes (health, sign-in) run on this pool instead, so they keep answering while
    // heavy searches fill the main one.
    void setPublicPool(WorkerPool& pool) { publicPool_ = &pool; }
    void setLimits(const RequestLimits& limits) { limits_ = limits; }
    // Every answered request is counted here.
    void setMetrics(RequestMetrics& metrics) { metrics_ = &metrics; }
    // From now on every answer closes its connection, so a balancer stops reusing the
    // connections of an instance that is stopping.
    void drain() { draining_ = true; }

    void get(const std::string& path, domain::Right right, Handler handler);
    void post(const std::string& path, domain::Right right, Handler handler);
    void put(const std::string& path, domain::Right right, Handler handler);
    void patch(const std::string& path, domain::Right right, Handler handler);
    void del(const std::string& path, domain::Right right, Handler handler);

    // Routes that need no session (sign-in, health).
    void publicGet(const std::string& path, Handler handler);
    void publicPost(const std::string& path, Handler handler);
    // A public page outside /api/v1, for a browser (the password reset page).
    void publicPage(restinio::http_method_id_t method, const std::string& path, Handler handler);

    // Hands the finished routes to the listener as one request handler: unknown paths answer
    // 404, a known path with another method 405, a method the service never serves 501.
    RequestHandler release();

private:
    enum class Access { Public, SignedIn };
    struct Route {
        Access access;
        domain::Right right;
        Handler handler;
        std::string pattern;
    };

    void add(restinio::http_method_id_t method, const std::string& path, Access access,
             domain::Right right, Handler handler);
    void addAt(restinio::http_method_id_t method, const std::string& fullPath, Access access,
               domain::Right right, Handler handler);
    restinio::request_handling_status_t route(const restinio::request_handle_t& request) const;
    void dispatch(const restinio::request_handle_t& request,
                  std::map<std::string, std::string> params, const Route& route,
                  const std::string& requestId, std::chrono::steady_clock::time_point started,
                  soci::session& db) const;
    restinio::request_handling_status_t answerNow(
        const restinio::request_handle_t& request, Reply reply, const std::string& requestId,
        std::chrono::steady_clock::time_point started) const;
    // Sends the answer with its request id, then logs and counts it.
    void finish(const restinio::request_handle_t& request, Reply& reply, const std::string& route,
                const std::string& requestId, std::chrono::steady_clock::time_point started) const;

    WorkerPool& pool_;
    WorkerPool* publicPool_ = nullptr;
    Authenticator authenticator_;
    RequestLimits limits_;
    RequestMetrics* metrics_ = nullptr;
    std::atomic<bool> draining_{false};
    RouteTable table_;
    std::vector<Route> routes_;
};

// Writes a reply onto the wire (JSON envelope or file); `close` ends the connection after it.
void sendReply(const restinio::request_handle_t& request, const Reply& reply, bool close = false);

}  // namespace fleet::http
