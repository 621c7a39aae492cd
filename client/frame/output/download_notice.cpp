/*
 * Builds the saved-file message and shows either it or the failure text, returning the path or an
 * empty string so the caller learns the outcome.
 */
#include "frame/output/download_notice.h"

#include "shell/notifier.h"

namespace brenmoor::frame {

QString DownloadNotice::savedText(const QString& path) {
    return QString::fromLatin1(kSavedText) + QStringLiteral("\nSaved to ") + path;
}

QString DownloadNotice::announce(Notifier& notifier, const std::optional<QString>& path,
                                 const QString& failure) {
    if (!path) {
        notifier.error(failure);
        return {};
    }
    notifier.success(savedText(*path));
    return *path;
}

}  // namespace brenmoor::frame
