/*
 * Follows service calls to their end and tells the user how they went. save takes a reply already
 * under way, while confirmThenRun asks first and then hands over to run, which makes the call
 * itself. run keeps the row's id in busy_ from before the call until the answer, emitting
 * busyChanged at both ends. deleteControl reads that set only when it builds a control, so a
 * screen has to build its controls again on busyChanged.
 */
#include "frame/controls/record_actions.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/spinner.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"

#include <QPointer>
#include <QWidget>

namespace brenmoor::frame {

// The screen is also the QObject parent, so this object is deleted with it.
RecordActions::RecordActions(const ScreenContext& context, QWidget* screen)
    : QObject(screen), context_(context), screen_(screen) {}

void RecordActions::save(ServiceReply* reply, const Notes& notes, const QStringList& stale,
                         std::function<void()> saved, SaveErrors errors) {
    reply->then(
        this,
        [this, notes, stale, saved = std::move(saved)](const QJsonValue&) {
            context_.app.notifier.success(notes.success);
            // `saved` may be empty, for a caller with nothing to close or reset.
            if (saved)
                saved();
            context_.cache.invalidateResources(stale);
        },
        [this, notes, errors](const ServiceError& error) {
            context_.app.notifier.error(
                errors == SaveErrors::FirstFieldError
                    ? fieldErrorMessage(error, notes.failure, FieldErrorFallback::ValidationFailed)
                    : errorMessage(error, notes.failure));
        });
}

void RecordActions::confirmThenRun(qint64 id, const ConfirmOptions& question,
                                   std::function<ServiceReply*()> call, const Notes& notes,
                                   const QStringList& stale) {
    QWidget* host = context_.overlayHost ? context_.overlayHost : screen_;
    ConfirmDialog::ask(
        context_.look, host, question,
        [self = QPointer<RecordActions>(this), id, call = std::move(call), notes, stale]() {
            if (self)
                self->run(id, call, notes, stale);
        });
}

ServiceReply* RecordActions::run(qint64 id, const std::function<ServiceReply*()>& call,
                                 const Notes& notes, const QStringList& stale) {
    // Marked before the call, so a screen that redraws on the signal already shows the row as busy
    // when the request starts. For id 7, isBusy(7) is true from here until the finally handler.
    busy_.insert(id);
    emit busyChanged();
    // `call` must return a reply, never null, as it is used at once.
    ServiceReply* reply = call();
    reply->then(
        this,
        [this, notes, stale](const QJsonValue&) {
            context_.app.notifier.success(notes.success);
            context_.cache.invalidateResources(stale);
        },
        [this, notes](const ServiceError& error) {
            context_.app.notifier.error(errorMessage(error, notes.failure));
        });
    // Runs after success and failure alike, so a failed call does not leave its row busy.
    reply->finally(this, [this, id]() {
        busy_.remove(id);
        emit busyChanged();
    });
    return reply;
}

// Returns null when the user lacks the right, so check before placing the result. The control is
// made without a parent here; the caller puts it into its row.
QWidget* RecordActions::deleteControl(GuardedAction right, qint64 id, const QString& objectName,
                                      BusyLook busy, std::function<void()> onClick) {
    if (!context_.access.allows(right))
        return nullptr;
    // With BusyLook::None a busy row counts as not running and keeps its enabled bin button.
    const bool running = busy != BusyLook::None && isBusy(id);
    if (running && busy == BusyLook::Spinner)
        return new Spinner(context_.look, 16);
    auto* button = new IconButton(
        context_.look, running ? QStringLiteral("loader-circle") : QStringLiteral("trash-2"),
        QStringLiteral("Delete"), QStringLiteral("red"));
    button->setObjectName(objectName);
    button->setEnabled(!running);
    connect(button, &QToolButton::clicked, this, std::move(onClick));
    return button;
}

// `what` goes into the sentence as it is: "truck 12" gives "Are you sure you want to delete truck
// 12?".
ConfirmOptions RecordActions::deleteQuestion(const QString& title, const QString& what) {
    return {title, QStringLiteral("Are you sure you want to delete %1?").arg(what),
            QStringLiteral("Delete"), ConfirmKind::Danger};
}

}  // namespace brenmoor::frame
