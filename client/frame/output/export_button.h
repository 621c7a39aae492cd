#pragma once

#include "frame/controls/busy_button.h"

#include <QByteArray>

#include <functional>

namespace brenmoor {
class Notifier;
class ServiceReply;
}  // namespace brenmoor

namespace brenmoor::frame {

class DownloadFolder;

// "Export CSV": runs a file-producing action (normally a service call with a binary answer) and
// saves what it returns as a download under the given name. While it runs the button is
// disabled and its icon turns, so two exports cannot overlap. Success shows the shared saved-file
// notice with the path (DownloadNotice); any failure, the service's own included, shows "Failed
// to export report".
class ExportButton : public BusyButton {
    Q_OBJECT

public:
    // Starts producing the file; exactly one of the callbacks is called when it ends.
    using FileAction =
        std::function<void(std::function<void(QByteArray)> done, std::function<void()> failed)>;

    ExportButton(const Look& look, Notifier& notifier, const DownloadFolder& downloads,
                 QWidget* parent = nullptr);

    // What to run and the name to save under; the name may change with the screen's filters.
    void setAction(FileAction action);
    void setFileName(const QString& fileName);
    // The usual action: a service call asked for a binary answer.
    void setServiceCall(std::function<ServiceReply*()> call);

    // The path of the last saved file (empty before the first success).
    const QString& lastSavedPath() const { return lastPath_; }

public slots:
    void run();

signals:
    void exported(const QString& path);
    void exportFailed();

private:
    void finish(const QByteArray* bytes);

    Notifier& notifier_;
    const DownloadFolder& downloads_;
    FileAction action_;
    QString fileName_;
    QString lastPath_;
    quint64 run_ = 0;
};

}  // namespace brenmoor::frame
