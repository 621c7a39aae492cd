#pragma once

#include <chrono>

namespace brenmoor {

class AuthService;
class Router;
class Session;

// Signs the user out: asks the service to end the token, then, whatever the outcome (success,
// error, no answer), clears the session and moves to /login. A service that does not answer
// within `wait` is not waited for any longer.
inline constexpr std::chrono::milliseconds kSignOutWait{5000};
void signOut(AuthService& auth, Session& session, Router& router,
             std::chrono::milliseconds wait = kSignOutWait);

}  // namespace brenmoor
