#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <restinio/all.hpp>

#include "server/domain/rights.h"
#include "server/http/reply.h"
#include "server/http/request_context.h"

namespace fleet::http {

class WorkerPool;

// Registers the service's routes under /api/v1. Every handler runs on the worker pool with
// the caller signed in (unless the route is public) and holding the route's right; whatever
// it throws is answered by the error mapper.
class ApiRouter {
public:
    using Handler = std::function<Reply(RequestContext&)>;
    // Resolves the signed-in user from the request's token; throws Unauthorized.
    using Authenticator = std::function<domain::User(RequestContext&)>;
    using ExpressRouter = restinio::router::express_router_t<>;

    ApiRouter(WorkerPool& pool, Authenticator authenticator, std::size_t maxBodyBytes);

    void get(const std::string& path, domain::Right right, Handler handler);
    void post(const std::string& path, domain::Right right, Handler handler);
    void put(const std::string& path, domain::Right right, Handler handler);
    void patch(const std::string& path, domain::Right right, Handler handler);
    void del(const std::string& path, domain::Right right, Handler handler);

    // Routes that need no session (sign-in, health).
    void publicGet(const std::string& path, Handler handler);
    void publicPost(const std::string& path, Handler handler);

    // Hands the finished router to the listener; unknown routes answer 404.
    std::unique_ptr<ExpressRouter> release();

private:
    enum class Access { Public, SignedIn };
    void add(restinio::http_method_id_t method, const std::string& path, Access access,
             domain::Right right, Handler handler);
    void dispatch(const restinio::request_handle_t& request,
                  std::map<std::string, std::string> params, Access access, domain::Right right,
                  const Handler& handler, soci::session& db);

    WorkerPool& pool_;
    Authenticator authenticator_;
    std::size_t maxBodyBytes_;
    std::unique_ptr<ExpressRouter> router_;
};

// Writes a reply onto the wire (JSON envelope or file).
void sendReply(const restinio::request_handle_t& request, const Reply& reply);

}  // namespace fleet::http
