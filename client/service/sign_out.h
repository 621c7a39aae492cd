#pragma once

namespace brenmoor {

class AuthService;
class Router;
class Session;

// Signs the user out: asks the service to end the token, then, whatever the outcome (success,
// error, no answer), clears the session and moves to /login.
void signOut(AuthService& auth, Session& session, Router& router);

}  // namespace brenmoor
