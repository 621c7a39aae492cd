/*
 * Keeps a map of texts in memory and mirrors it to one JSON file. The file is read once, in the
 * constructor, and lookups then answer from memory. Each change updates the map, rewrites the
 * whole file and then announces the key, so a change made to the file from outside is overwritten
 * by the next save.
 */
#include "shell/local_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace brenmoor {

LocalStorage::LocalStorage(const QString& filePath, QObject* parent)
    : QObject(parent), m_filePath(filePath) {
    load();
}

QString LocalStorage::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/local-storage.json");
}

void LocalStorage::load() {
    QFile file(m_filePath);
    // A missing file is a normal first start, so the store still counts as readable.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        m_readable = false;
        return;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Only texts are stored; anything else is not ours and is dropped.
        if (it.value().isString())
            m_items.insert(it.key(), it.value().toString());
    }
}

bool LocalStorage::save() {
    QJsonObject object;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        object.insert(it.key(), it.value());

    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the write, so the contents go into a file meant for its owner alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    // QSaveFile remembers a failed write, so commit() then returns false and the old file stays in
    // place.
    return file.commit();
}

std::optional<QString> LocalStorage::item(const QString& key) const {
    auto it = m_items.constFind(key);
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

bool LocalStorage::setItem(const QString& key, const QString& value) {
    m_items.insert(key, value);
    const bool saved = save();
    emit itemChanged(key);
    return saved;
}

bool LocalStorage::removeItem(const QString& key) {
    // Removing an absent key counts as success, with no write and no signal.
    if (!m_items.contains(key))
        return true;
    m_items.remove(key);
    const bool saved = save();
    emit itemChanged(key);
    return saved;
}

}  // namespace brenmoor
