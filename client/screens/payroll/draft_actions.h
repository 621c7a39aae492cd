#pragma once

#include "frame/controls/record_actions.h"
#include "frame/screen_context.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::frame {
class BusyButton;
}

namespace brenmoor::screens {

// The life of a draft payroll document (a payslip, an invoice) on its list screen: saved from
// its form with the save button busy meanwhile, finalized after a warning that it cannot be
// undone, deleted after a question. Each ends with the `stale` lists marked stale.
class DraftActions : public QObject {
    Q_OBJECT

public:
    // `noun` names the document as a title does ("Payslip").
    DraftActions(const frame::ScreenContext& context, frame::RecordActions* actions, QString noun,
                 QStringList stale, QObject* parent = nullptr);

    // Follows a save the screen has sent from `button`'s form; `saved` closes the form.
    void save(ServiceReply* reply, const frame::RecordActions::Notes& notes,
              frame::BusyButton* button, std::function<void()> saved);
    // Asks, then runs `call` for document `id` (none for an unsaved one); `finalized` follows
    // the service's yes.
    void askFinalize(qint64 id, std::function<ServiceReply*()> call,
                     std::function<void()> finalized);
    void askDelete(qint64 id, std::function<ServiceReply*()> call);

private:
    frame::ScreenContext context_;
    frame::RecordActions* actions_;
    QString noun_;
    QStringList stale_;
};

}  // namespace brenmoor::screens
