/*
 * Picks one package to offer from the service's JSON listing, and works out the size text and root
 * address that go with it. An entry is returned only after folderPath has accepted its address;
 * otherwise the search moves on to the next one. The functions share no state.
 */
#include "screens/guide/download_listing.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace brenmoor::screens::download_listing {

namespace {
const QString kFolder = QStringLiteral("/downloads/");

// The path of `url` inside the downloads folder, or nothing: relative paths only, no "..", no
// host, no scheme.
std::optional<QString> folderPath(const QString& url, const QString& name) {
    const QString given = url.isEmpty() ? kFolder + name : url;
    const QUrl parsed(given);
    if (!parsed.isRelative() || !parsed.host().isEmpty() || given.startsWith(QLatin1String("//")))
        return std::nullopt;
    const QString path = parsed.path();
    // The size check refuses the bare folder, which names no file. Two dots are refused anywhere,
    // so "/downloads/a..b.deb" is skipped too.
    if (!path.startsWith(kFolder) || path.contains(QLatin1String("..")) ||
        path.size() == kFolder.size())
        return std::nullopt;
    return path;
}
}  // namespace

std::optional<PublishedPackage> debianPackage(const QJsonValue& data) {
    const QJsonArray files =
        data.isObject() ? data.toObject().value(QLatin1String("data")).toArray() : data.toArray();
    for (const auto& entry : files) {
        const QJsonObject o = entry.toObject();
        const QString name = o.value(QLatin1String("name")).toString();
        if (!name.endsWith(QLatin1String(".deb")) || name.contains(QLatin1Char('/')))
            continue;
        const auto path = folderPath(o.value(QLatin1String("url")).toString(), name);
        if (!path)
            continue;
        return PublishedPackage{name, qint64(o.value(QLatin1String("size")).toDouble()),
                                o.value(QLatin1String("version")).toString(), *path};
    }
    return std::nullopt;
}

QString sizeText(qint64 bytes) {
    const double megabytes = double(bytes) / (1024.0 * 1024.0);
    // The floor matters for small files: 300000 bytes is about 0.29 MB and rounds to 0, but reads
    // "~1 MB".
    return QStringLiteral("~%1 MB").arg(std::max<qint64>(1, qint64(std::llround(megabytes))));
}

QUrl serviceRoot(const QUrl& apiBase) {
    QUrl root = apiBase;
    QString path = root.path();
    // Trailing slashes go first, or "/fleet/api/v1/" would not match the suffix below; it ends as
    // "/fleet".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.endsWith(QLatin1String("/api/v1")))
        path.chop(int(QStringLiteral("/api/v1").size()));
    root.setPath(path);
    return root;
}

}  // namespace brenmoor::screens::download_listing
