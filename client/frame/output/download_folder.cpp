/*
 * Picks a target folder once and saves byte arrays there under cleaned names that do not clash.
 * The constructor only settles the path; save creates the folder when needed, cleans the name with
 * safeFileName, then tries numbered variants until one can be created.
 */
#include "frame/output/download_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace brenmoor::frame {

// The first non-empty choice wins, ending with the home folder. A variable that is set but empty
// counts as not set.
DownloadFolder::DownloadFolder(QString directory) : directory_(std::move(directory)) {
    if (directory_.isEmpty())
        directory_ = qEnvironmentVariable("BRENMOOR_DOWNLOAD_DIR");
    if (directory_.isEmpty())
        directory_ = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (directory_.isEmpty())
        directory_ = QDir::homePath();
}

QString DownloadFolder::safeFileName(const QString& fileName) {
    // Names come from screens and may carry record names; they must never pick the folder.
    QString name = fileName;
    // Backslashes are turned first so that the cut below also drops Windows-style folders:
    // "a\b/re:port?.csv" becomes "re:port?.csv" and is stored as "re_port_.csv".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    out = out.trimmed();
    // Leading dots go, so the file is not hidden on Unix and ".." cannot survive; it ends up empty
    // and becomes "download".
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    if (out.isEmpty())
        out = QStringLiteral("download");
    return out;
}

std::optional<QString> DownloadFolder::save(const QString& fileName, const QByteArray& bytes,
                                            QString* error) const {
    QDir dir(directory_);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot create %1").arg(directory_);
        return std::nullopt;
    }
    const QString name = safeFileName(fileName);
    const QFileInfo info(name);
    // The number goes before the last suffix only: "a.tar.gz" gives "a.tar (1).gz", and "report"
    // without a suffix gives "report (1)".
    const QString base = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() || info.completeBaseName().isEmpty()
                               ? QString()
                               : QLatin1Char('.') + info.suffix();
    for (int n = 0; n < 10000; ++n) {
        const QString candidate =
            n == 0 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        QFile file(dir.filePath(candidate));
        // NewOnly fails when the name is taken, even by a file created a moment ago.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name moves on to the next number; any other failure, such as a missing right
            // to write, would repeat for each name, so it ends the search.
            if (file.exists())
                continue;
            if (error != nullptr)
                *error = file.errorString();
            return std::nullopt;
        }
        // Flushing brings out errors that buffering would hide, such as a full disk. The error
        // text is read before close and remove, which can reset it, and the partial file is
        // deleted.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            if (error != nullptr)
                *error = file.errorString();
            file.close();
            file.remove();
            return std::nullopt;
        }
        file.close();
        return file.fileName();
    }
    if (error != nullptr)
        *error = QStringLiteral("No free file name for %1").arg(name);
    return std::nullopt;
}

}  // namespace brenmoor::frame
