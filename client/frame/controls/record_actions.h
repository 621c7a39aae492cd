#pragma once

#include "frame/access/access.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/screen_context.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {

// The change flow list screens share: saving the add/edit form, and a confirmed change of one
// row (delete, activate). Each ends in a note to the user and the screen's cached lists marked
// stale. It also makes a row's delete control, which only some users are offered and which shows
// while that row's delete runs.
class RecordActions : public QObject {
    Q_OBJECT

public:
    // What a finished call tells the user.
    struct Notes {
        QString success;
        QString failure;  // when the service's answer has no message of its own
    };
    // What a failed save tells.
    enum class SaveErrors {
        Message,          // the answer's message, else the failure note
        FirstFieldError,  // forms with field errors (trucks, products): the first of those
    };
    // How a row shows that its delete runs.
    enum class BusyLook {
        None,        // not at all
        Spinner,     // a small spinner in place of the button
        LoaderIcon,  // the button, disabled, with the loader icon
    };

    // Answers go to `screen` (none once it is gone); questions float over the context's overlay
    // host, else over `screen`.
    RecordActions(const ScreenContext& context, QWidget* screen);

    // Follows a save the screen has sent. Success: the success note, `saved` (reset and close the
    // form), then the `stale` lists marked stale. Failure: the failure note.
    void save(ServiceReply* reply, const Notes& notes, const QStringList& stale,
              std::function<void()> saved, SaveErrors errors = SaveErrors::Message);

    // Asks `question`; once confirmed, runs `call` for row `id`, which is busy until the answer,
    // then notes the outcome and marks the `stale` lists stale.
    void confirmThenRun(qint64 id, const ConfirmOptions& question,
                        std::function<ServiceReply*()> call, const Notes& notes,
                        const QStringList& stale);

    // The same without the question, for changes that need none. The reply is handed back for
    // the screen's own handlers.
    ServiceReply* run(qint64 id, const std::function<ServiceReply*()>& call, const Notes& notes,
                      const QStringList& stale);

    bool isBusy(qint64 id) const { return busy_.contains(id); }

    // Row `id`'s delete control: none unless the user may `right`; while the row is busy, per
    // `busy`; otherwise the red bin button named `objectName` that runs `onClick`.
    QWidget* deleteControl(GuardedAction right, qint64 id, const QString& objectName, BusyLook busy,
                           std::function<void()> onClick);

    // "Are you sure you want to delete <what>?" with the red "Delete" button.
    static ConfirmOptions deleteQuestion(const QString& title, const QString& what);

signals:
    // A row's change started or ended: the screen draws its rows again.
    void busyChanged();

private:
    ScreenContext context_;
    QWidget* screen_;
    QSet<qint64> busy_;
};

}  // namespace brenmoor::frame
