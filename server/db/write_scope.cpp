/*
 * Keeps one pointer per thread to the current request's scope; nested guards restore the earlier
 * pointer when destroyed.
 */
#include "server/db/write_scope.h"

namespace fleet::db {

namespace {
thread_local WriteScope* active = nullptr;
}  // namespace

WriteScope* WriteScope::current() {
    return active;
}

WriteScopeGuard::WriteScopeGuard(WriteScope& scope) : previous_(active) {
    active = &scope;
}

WriteScopeGuard::~WriteScopeGuard() {
    active = previous_;
}

}  // namespace fleet::db
