#pragma once

#include "frame/controls/picker_option.h"

#include <QJsonArray>
#include <QSet>

namespace brenmoor::screens {

// Who may be offered as the driver of a truck. A driver is the current driver of at most one
// truck, so the drivers of the other trucks are left out; the truck's own driver stays.
class DriverChoices {
public:
    // The staff ids that are the current driver of a truck other than `truckId`.
    static QSet<qint64> takenDrivers(const QJsonArray& trucks, qint64 truckId);
    // The drivers to offer for `truckId`, labelled by name, in the list's order.
    static frame::PickerOptions options(const QJsonArray& drivers, const QJsonArray& trucks,
                                        qint64 truckId);
};

}  // namespace brenmoor::screens
