#pragma once

#include <QString>

#include <optional>

namespace brenmoor {
class Notifier;
}

namespace brenmoor::frame {

// The one notice of a saved file, for every export and download of the program, whether the
// service made the file or the program wrote it. A desktop program has no browser download bar,
// so the notice always says where the file went.
struct DownloadNotice {
    static constexpr const char* kSavedText = "Export downloaded successfully";
    static constexpr const char* kFailedText = "Failed to export report";

    // "Export downloaded successfully", then "Saved to <path>" on a second line.
    static QString savedText(const QString& path);

    // Shows the saved notice for `path`, or `failure` when nothing was saved. Answers the
    // path (empty when nothing was saved).
    static QString announce(Notifier& notifier, const std::optional<QString>& path,
                            const QString& failure = QString::fromLatin1(kFailedText));
};

}  // namespace brenmoor::frame
