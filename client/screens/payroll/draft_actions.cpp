/*
 * Runs the three actions a screen offers on a payroll draft: save, finalize and delete. The screen
 * supplies the service call or its reply; RecordActions is given that together with the notes and
 * the stale lists, while the wording of the questions is built here from the noun.
 */
#include "screens/payroll/draft_actions.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/confirm_dialog.h"
#include "service/service_reply.h"

namespace brenmoor::screens {

DraftActions::DraftActions(const frame::ScreenContext& context, frame::RecordActions* actions,
                           QString noun, QStringList stale, QObject* parent)
    : QObject(parent),
      context_(context),
      actions_(actions),
      noun_(std::move(noun)),
      stale_(std::move(stale)) {}

// The button is locked once the reply is handed on and freed in the finally handler, so a second
// click cannot send the same form again in between.
void DraftActions::save(ServiceReply* reply, const frame::RecordActions::Notes& notes,
                        frame::BusyButton* button, std::function<void()> saved) {
    actions_->save(reply, notes, stale_, std::move(saved));
    button->setBusy(true);
    button->setEnabled(false);
    reply->finally(button, [button]() {
        button->setBusy(false);
        button->setEnabled(true);
    });
}

// With the noun "Invoice" the title reads "Finalize Invoice" and the question "Finalize this
// invoice?". `call` is used only from the dialog's handler, which owns both callbacks.
void DraftActions::askFinalize(qint64 id, std::function<ServiceReply*()> call,
                               std::function<void()> finalized) {
    // An unsaved form has id 0, so no dialog opens for it.
    if (id == 0)
        return;
    frame::ConfirmDialog::ask(
        context_.look, context_.overlayHost,
        {QStringLiteral("Finalize ") + noun_,
         QStringLiteral("Finalize this %1? This cannot be undone.").arg(noun_.toLower()),
         QStringLiteral("Finalize"), frame::ConfirmKind::Warning},
        [this, id, call = std::move(call), finalized = std::move(finalized)]() {
            ServiceReply* reply = actions_->run(
                id, call,
                {noun_ + QStringLiteral(" finalized"), QStringLiteral("Failed to finalize")},
                stale_);
            reply->then(this, [finalized](const QJsonValue&) { finalized(); });
        });
}

// Takes no callback, unlike askFinalize: the question, the call, the notes and the stale lists all
// go to confirmThenRun together.
void DraftActions::askDelete(qint64 id, std::function<ServiceReply*()> call) {
    actions_->confirmThenRun(
        id,
        {QStringLiteral("Delete ") + noun_,
         QStringLiteral("Delete this draft %1?").arg(noun_.toLower()), QStringLiteral("Delete"),
         frame::ConfirmKind::Danger},
        std::move(call), {noun_ + QStringLiteral(" deleted"), QStringLiteral("Failed to delete")},
        stale_);
}

}  // namespace brenmoor::screens
