#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

#include "shell/embedded_resource.h"

namespace brenmoor {

// A file answered from the table.
struct ServedResource {
    QString path;  // the table entry that answered, e.g. "/login/index.html"
    QByteArray bytes;
    QString contentType;
};

// Read-only view of a generated resource table. Entries stay compressed in the executable and
// are decompressed on every request, so the table costs no memory until something is served.
class ResourceTable {
public:
    ResourceTable() = default;
    explicit ResourceTable(std::span<const EmbeddedResource> entries);

    // The table built from client/resources/.
    static ResourceTable embedded();

    // Answers a request by the serving rule: the path itself, then path + ".html", then
    // path + "/index.html". Nothing when none of the three is in the table or the entry is
    // damaged.
    std::optional<ServedResource> serve(const QString& path) const;

    // The decompressed file stored at exactly this path.
    std::optional<QByteArray> file(const QString& path) const;

    bool contains(const QString& path) const;
    QStringList paths() const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

    static QString contentTypeFor(const QString& path);

private:
    const EmbeddedResource* find(const QByteArray& path) const;

    std::span<const EmbeddedResource> m_entries;
};

}  // namespace brenmoor
