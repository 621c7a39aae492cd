#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

namespace brenmoor::screens {

// The program's package as the fleet service publishes it under /downloads/.
struct PublishedPackage {
    QString name;     // brenmoor_1.4.0_amd64.deb
    qint64 size = 0;  // bytes
    QString version;
    QString path;  // on the service: /downloads/brenmoor_1.4.0_amd64.deb
};

// Reading the service's listing of its downloads folder; no widgets, no network.
namespace download_listing {

// The Debian package to offer from a listing `{"data":[{name,size,version,url}…]}` (the envelope's
// `data`): the first .deb whose address stays in the service's downloads folder. An address to
// another host or outside that folder is never offered.
std::optional<PublishedPackage> debianPackage(const QJsonValue& data);
// "~12 MB" (at least "~1 MB").
QString sizeText(qint64 bytes);
// The service's own address (the base address without "/api/v1"), where /downloads/ is.
QUrl serviceRoot(const QUrl& apiBase);

}  // namespace download_listing
}  // namespace brenmoor::screens
