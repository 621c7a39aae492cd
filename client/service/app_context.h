#pragma once

class QWidget;

namespace brenmoor {

class AuthService;
class IconLibrary;
class LocalStorage;
class Notifier;
class ResourceTable;
class Router;
class ServiceClient;
class Session;
class Theme;

// The objects that live as long as the window, handed to whoever registers routes. Screens get
// the parts they need passed in by their factories; nothing is reached through a global.
//
// Application registers the routes of every subsystem present, in this order (a later one may
// take over a path registered earlier):
//   registerSessionRoutes(AppContext&)  frame/session/session_routes.h  "/", "/login",
//   "/dashboard/*" registerFrameRoutes(AppContext&)    frame/frame_routes.h      the dashboard
//   frame registerScreenRoutes(AppContext&)   screens/screen_routes.h   screens outside the frame
struct AppContext {
    QWidget& window;
    Router& router;
    LocalStorage& storage;
    Session& session;
    ServiceClient& client;
    AuthService& auth;
    Notifier& notifier;
    const ResourceTable& resources;
    const Theme& theme;
    const IconLibrary& icons;
};

}  // namespace brenmoor
