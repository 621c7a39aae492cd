#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace brenmoor {

// The program's key -> text store that survives restarts: one JSON object in a file of the
// per-user data folder, rewritten atomically (QSaveFile) on every change. A file that cannot be
// read or parsed counts as empty; it is replaced on the next write.
class LocalStorage : public QObject {
    Q_OBJECT
public:
    explicit LocalStorage(const QString& filePath, QObject* parent = nullptr);

    // <AppDataLocation>/local-storage.json. The data folder follows the application identifier,
    // so QCoreApplication's name must be set first (see AppIdentity).
    static QString defaultFilePath();

    std::optional<QString> item(const QString& key) const;
    // Both return false when the file could not be written; memory holds the change anyway.
    bool setItem(const QString& key, const QString& value);
    bool removeItem(const QString& key);

    QString filePath() const { return m_filePath; }
    // False when a file existed at start but could not be read as a store.
    bool wasReadable() const { return m_readable; }

signals:
    void itemChanged(const QString& key);

private:
    void load();
    bool save();

    QString m_filePath;
    QMap<QString, QString> m_items;
    bool m_readable = true;
};

}  // namespace brenmoor
