#include "shell/app_identity.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace brenmoor {

const char* AppIdentity::version() {
    return BRENMOOR_VERSION;
}

void AppIdentity::apply() {
    // The identifier doubles as the application name so that the per-user data folder
    // (QStandardPaths::AppDataLocation) is named after it.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QString::fromLatin1(kIdentifier));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version()));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kProductName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kIdentifier));
}

}  // namespace brenmoor
