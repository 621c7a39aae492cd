#pragma once

#include "screens/personnel/dialog_card.h"

#include <QJsonArray>
#include <QJsonObject>

namespace brenmoor::screens {

struct PersonnelContext;

// "Truck Assignment History": one card per assignment of a driver, in the order received.
class TruckHistoryDialog : public DialogCard {
    Q_OBJECT

public:
    TruckHistoryDialog(PersonnelContext& context, QWidget* host);

    void openFor(const QJsonObject& record);

    // The brand and model names that are present, joined by " · ".
    static QString vehicleText(const QJsonObject& entry);
    // "Active" for the current assignment, else its end date, else "—".
    static QString unassignedText(const QJsonObject& entry);

private:
    void showEntries(const QJsonArray& entries, bool failed);

    PersonnelContext& context_;
};

}  // namespace brenmoor::screens
