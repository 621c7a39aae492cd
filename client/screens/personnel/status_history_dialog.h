#pragma once

#include "screens/personnel/dialog_card.h"
#include "screens/personnel/status_history_rows.h"

#include <QJsonObject>

namespace brenmoor::screens {

struct PersonnelContext;

// "Status History": the recorded status changes of one person, fetched on opening.
class StatusHistoryDialog : public DialogCard {
    Q_OBJECT

public:
    StatusHistoryDialog(PersonnelContext& context, HistoryStyle style, QWidget* host);

    void openFor(const QJsonObject& record);

private:
    void showEntries(const QJsonArray& entries, bool failed);

    PersonnelContext& context_;
    HistoryStyle style_;
};

}  // namespace brenmoor::screens
