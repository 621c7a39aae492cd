/*
 * Builds the driver picker's list for one truck: its own driver first, then the free drivers in
 * the order given, without repeating him.
 */
#include "screens/fleet/driver_choices.h"

#include "frame/format/json_fields.h"

namespace brenmoor::screens {

frame::PickerOptions DriverChoices::options(const QJsonArray& freeDrivers,
                                            const QJsonObject& truck) {
    frame::PickerOptions options;
    const QJsonObject own = truck.value(QLatin1String("driver")).toObject();
    // The truck's own id field wins; the nested driver object's id is used only when that field
    // gives 0.
    qint64 ownId = frame::idValue(truck.value(QLatin1String("current_driver_id")));
    if (ownId == 0)
        ownId = frame::idValue(own.value(QLatin1String("id")));
    if (ownId != 0)
        options.append({ownId, own.value(QLatin1String("name")).toString()});
    for (const QJsonValue& d : freeDrivers) {
        const QJsonObject driver = d.toObject();
        const qint64 id = frame::idValue(driver.value(QLatin1String("id")));
        // Skips entries without an id and the driver already added: own id 5 with free drivers 3,
        // 5 and 8 gives 5, 3, 8.
        if (id == 0 || id == ownId)
            continue;
        options.append({id, driver.value(QLatin1String("name")).toString()});
    }
    return options;
}

}  // namespace brenmoor::screens
