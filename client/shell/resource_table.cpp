/*
 * Looks up files in a table of Brotli-compressed entries and decompresses them on request. serve()
 * turns a request path into candidate paths, contains() and file() both rely on find(), and the
 * path that matched decides the content type. The object holds only a span, so the entries must
 * outlive it and any pointer find() returns.
 */
#include "shell/resource_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace brenmoor {

ResourceTable::ResourceTable(std::span<const EmbeddedResource> entries) : m_entries(entries) {}

ResourceTable ResourceTable::embedded() {
    return ResourceTable(embeddedResources());
}

const EmbeddedResource* ResourceTable::find(const QByteArray& path) const {
    // The binary search needs the entries sorted by path in strcmp() byte order; an entry out of
    // order could be missed.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), path,
                               [](const EmbeddedResource& entry, const QByteArray& key) {
                                   return std::strcmp(entry.path, key.constData()) < 0;
                               });
    // lower_bound() gives the first entry not less than the key, which may be a different path,
    // hence the equality test. It compares the full length, so a key with an embedded NUL does not
    // match its shorter prefix.
    if (it == m_entries.end() || QByteArray(it->path) != path)
        return nullptr;
    return &*it;
}

std::optional<QByteArray> ResourceTable::file(const QString& path) const {
    const EmbeddedResource* entry = find(path.toUtf8());
    if (!entry)
        return std::nullopt;
    QByteArray out(qsizetype(entry->size), Qt::Uninitialized);
    // In and out parameter: the buffer's capacity before the call, the number of bytes written
    // after it. Data that decodes to more or fewer bytes than the entry states is rejected below.
    std::size_t decodedSize = entry->size;
    const auto result = BrotliDecoderDecompress(entry->compressedSize, entry->data, &decodedSize,
                                                reinterpret_cast<uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != entry->size)
        return std::nullopt;
    return out;
}

bool ResourceTable::contains(const QString& path) const {
    return find(path.toUtf8()) != nullptr;
}

std::optional<ServedResource> ResourceTable::serve(const QString& path) const {
    QString base = path;
    if (!base.startsWith(QLatin1Char('/')))
        base.prepend(QLatin1Char('/'));
    // "login" tries "/login", "/login.html" and "/login/index.html". Dropping a trailing slash in
    // the last form keeps "/login/" from becoming "/login//index.html".
    const QString candidates[] = {
        base, base + QStringLiteral(".html"),
        (base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base) + QStringLiteral("/index.html")};
    for (const QString& candidate : candidates) {
        if (!contains(candidate))
            continue;
        auto bytes = file(candidate);
        // A match that cannot be decompressed ends the search; later candidates are not tried.
        if (!bytes)
            return std::nullopt;
        return ServedResource{candidate, *bytes, contentTypeFor(candidate)};
    }
    return std::nullopt;
}

QStringList ResourceTable::paths() const {
    QStringList out;
    out.reserve(size());
    for (const auto& entry : m_entries)
        out << QString::fromUtf8(entry.path);
    return out;
}

QString ResourceTable::contentTypeFor(const QString& path) {
    static const std::pair<const char*, const char*> types[] = {
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".qss", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".jpeg", "image/jpeg"},
        {".jpg", "image/jpeg"},
        {".png", "image/png"},
        {".woff2", "font/woff2"},
        {".otf", "font/otf"},
        {".ttf", "font/ttf"},
    };
    for (const auto& [suffix, type] : types) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return QString::fromLatin1(type);
    }
    return QStringLiteral("application/octet-stream");
}

}  // namespace brenmoor
