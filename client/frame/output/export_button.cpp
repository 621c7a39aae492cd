/*
 * Runs one export at a time, from click to saved file. run() marks the button busy and starts the
 * action, whose callbacks lead to finish(), which saves the bytes, shows the notice and emits one
 * signal. An action must be set first, or a click does nothing.
 */
#include "frame/output/export_button.h"

#include "frame/output/download_folder.h"
#include "frame/output/download_notice.h"
#include "service/service_reply.h"

#include <QPointer>

namespace brenmoor::frame {

ExportButton::ExportButton(const Look& look, Notifier& notifier, const DownloadFolder& downloads,
                           QWidget* parent)
    : BusyButton(look, QStringLiteral("Export CSV"), QStringLiteral("file-down"),
                 QStringLiteral("text-secondary"), false, parent),
      notifier_(notifier),
      downloads_(downloads) {
    setObjectName(QStringLiteral("exportButton"));
    setProperty("variant", QStringLiteral("secondary"));
    connect(this, &QPushButton::clicked, this, &ExportButton::run);
}

void ExportButton::setAction(FileAction action) {
    action_ = std::move(action);
}

void ExportButton::setFileName(const QString& fileName) {
    fileName_ = fileName;
}

void ExportButton::setServiceCall(std::function<ServiceReply*()> call) {
    setAction([this, call = std::move(call)](std::function<void(QByteArray)> done,
                                             std::function<void()> failed) {
        ServiceReply* reply = call ? call() : nullptr;
        // With no call or no reply nothing would ever answer, so the failure is reported here to
        // end the busy state.
        if (reply == nullptr) {
            failed();
            return;
        }
        reply->thenBytes(
            this, [done](const QByteArray& bytes) { done(bytes); },
            [failed](const ServiceError&) { failed(); });
    });
}

void ExportButton::run() {
    if (isBusy() || !action_)
        return;
    setBusy(true);
    // Numbers this run so that a late callback from run 1 is ignored during run 2; the busy check
    // drops a second callback of the same run, and the QPointer covers a deleted button.
    const quint64 run = ++run_;
    QPointer<ExportButton> self(this);
    action_(
        [self, run](QByteArray bytes) {
            if (self && self->run_ == run && self->isBusy())
                self->finish(&bytes);
        },
        [self, run]() {
            if (self && self->run_ == run && self->isBusy())
                self->finish(nullptr);
        });
}

// Null means the action failed; an empty array is still saved as a file. A failed save takes the
// same failure path.
void ExportButton::finish(const QByteArray* bytes) {
    std::optional<QString> path;
    if (bytes != nullptr)
        path = downloads_.save(fileName_, *bytes);
    setBusy(false);
    DownloadNotice::announce(notifier_, path);
    if (path) {
        lastPath_ = *path;
        emit exported(*path);
    } else {
        emit exportFailed();
    }
}

}  // namespace brenmoor::frame
