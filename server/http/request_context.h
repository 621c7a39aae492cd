#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <soci/soci.h>
#include <restinio/all.hpp>

#include "common/date.h"
#include "server/domain/clock.h"
#include "server/domain/user.h"
#include "server/http/json.h"
#include "server/http/json_body.h"

namespace fleet::http {

// Everything a handler may read about its request. Built on a worker thread, which lends it
// that worker's database session for the duration of the call.
class RequestContext {
public:
    RequestContext(restinio::request_handle_t request, std::map<std::string, std::string> params,
                   soci::session& db);

    soci::session& db() { return db_; }

    // The service's one clock, set once at start (the wall clock unless the service was started
    // on a fixed day). Handlers and rules read the time only through now() and today().
    static void useClock(domain::Clock clock);
    // The service clock's instant, for work outside any request (start-up, tools).
    static domain::TimePoint serviceNow();
    // The instant of this request, read once so every row it writes carries the same time.
    domain::TimePoint now();
    // now() as stored: `yyyy-mm-ddThh:mm:ssZ`.
    std::string nowText();
    // The office's calendar date at now().
    brenmoor::common::Date today();

    // Route parameter (":id"); throws NotFound when it is missing.
    const std::string& param(const std::string& name) const;
    // A route id: plain digits from 1, without sign, blank or leading zero. Anything else
    // ("+1", "01", " 1") cannot name a record, so it is a 404.
    std::int64_t idParam(const std::string& name = "id") const;

    // Query values; an empty value counts as absent.
    std::optional<std::string> query(const std::string& name) const;
    // A whole-number query value that fits a 32-bit column (a year, a month, a distance);
    // throws a 422 naming the parameter when it is not one.
    std::optional<std::int64_t> queryInt(const std::string& name) const;
    // The id of a record to filter by: a whole number from 1, else a 422 naming the parameter.
    std::optional<std::int64_t> queryId(const std::string& name) const;
    // A yes/no filter: exactly true, false, 1 or 0, else a 422 naming the parameter.
    std::optional<bool> queryFlag(const std::string& name) const;
    // Every query value in name order, each length-prefixed so that no value can stand for
    // another: one text per distinct question, for keeping answers.
    std::string queryKey() const;

    // The JSON body, parsed once. It must be an object: anything else is a 400.
    const Json& body();

    std::optional<std::string> header(const std::string& name) const;
    std::string clientAddress() const;
    const restinio::request_handle_t& request() const { return request_; }

    void setUser(domain::User user) { user_ = std::move(user); }
    // The signed-in user; routes outside sign-in always have one.
    const domain::User& user() const;
    // The raw bearer token of this request, if any ("Authorization", else "X-Auth-Token").
    std::optional<std::string> bearerToken() const;

private:
    restinio::request_handle_t request_;
    std::map<std::string, std::string> params_;
    soci::session& db_;
    std::optional<JsonBody> body_;
    std::optional<domain::TimePoint> now_;
    std::optional<domain::User> user_;
    std::multimap<std::string, std::string> query_;
};

}  // namespace fleet::http
