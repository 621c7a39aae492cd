#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brenmoor::frame {

// Where files the user downloads land, as a browser saves them: the user's Downloads folder,
// under the given name, never over an existing file ("report.csv", then "report (1).csv", ...).
class DownloadFolder {
public:
    // `directory` empty: BRENMOOR_DOWNLOAD_DIR when set, else the user's Downloads folder.
    explicit DownloadFolder(QString directory = {});

    const QString& directory() const { return directory_; }

    // Writes `bytes` under `fileName` (reduced to a plain, safe file name) and returns the full
    // path of the new file, or nothing with `error` set.
    std::optional<QString> save(const QString& fileName, const QByteArray& bytes,
                                QString* error = nullptr) const;

    // The name as stored: no folders, no characters that file systems refuse.
    static QString safeFileName(const QString& fileName);

private:
    QString directory_;
};

}  // namespace brenmoor::frame
