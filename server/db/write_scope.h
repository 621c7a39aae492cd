#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace fleet::db {

// The request a worker thread is serving when it may write: who and when, and which route, so
// the audit trail can name the change even when a handler records nothing of its own. Set by
// the router around a handler; absent on start-up work, tools and tests' own sessions.
struct WriteScope {
    std::string method;   // "POST"
    std::string pattern;  // "/api/v1/trips/:id/status"
    std::map<std::string, std::string> params;
    std::optional<std::int64_t> userId;
    std::string userName;
    std::function<std::string()> nowText;  // the request's one instant, as stored
    int entries = 0;                       // audit entries this request has written
    int commits = 0;                       // transactions this request has committed

    // The scope of this thread's request, or null.
    static WriteScope* current();
};

// Installs a scope on this thread for its lifetime.
class WriteScopeGuard {
public:
    explicit WriteScopeGuard(WriteScope& scope);
    ~WriteScopeGuard();
    WriteScopeGuard(const WriteScopeGuard&) = delete;
    WriteScopeGuard& operator=(const WriteScopeGuard&) = delete;

private:
    WriteScope* previous_;
};

}  // namespace fleet::db
