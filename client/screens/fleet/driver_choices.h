#pragma once

#include "frame/controls/picker_option.h"

#include <QJsonArray>
#include <QJsonObject>

namespace brenmoor::screens {

// Who may be offered as the driver of a truck. A driver is the current driver of at most one
// truck: the service lists the drivers with no truck, and the truck's own driver is added to
// them, first, so that keeping him is a choice too.
class DriverChoices {
public:
    // `freeDrivers`: the drivers assigned to no truck, in the service's order.
    static frame::PickerOptions options(const QJsonArray& freeDrivers, const QJsonObject& truck);
};

}  // namespace brenmoor::screens
