#pragma once

#include <QSize>
#include <QString>

namespace brenmoor {

// Fixed at build time.
struct AppIdentity {
    static constexpr const char* kProductName = "Brenmoor Logistics";
    // The project's version, from the build.
    static const char* version();
    static constexpr const char* kIdentifier = "com.brenmoorlogistics.desktop";

    // Sets QCoreApplication's name (the identifier, which decides the per-user data folder),
    // display name and version. Call once the application object exists.
    static void apply();
};

// The one window of the program.
struct WindowSettings {
    static constexpr const char* kLabel = "main";
    static constexpr const char* kTitle = "Brenmoor Logistics";
    static constexpr QSize kInitialSize{1400, 900};
    static constexpr QSize kMinimumSize{1280, 720};
};

}  // namespace brenmoor
