#include "screens/fleet/driver_choices.h"

namespace brenmoor::screens {

namespace {

qint64 idOf(const QJsonValue& v) {
    return v.isDouble() ? qint64(v.toDouble()) : 0;
}

}  // namespace

frame::PickerOptions DriverChoices::options(const QJsonArray& freeDrivers,
                                            const QJsonObject& truck) {
    frame::PickerOptions options;
    const QJsonObject own = truck.value(QLatin1String("driver")).toObject();
    qint64 ownId = idOf(truck.value(QLatin1String("current_driver_id")));
    if (ownId == 0)
        ownId = idOf(own.value(QLatin1String("id")));
    if (ownId != 0)
        options.append({ownId, own.value(QLatin1String("name")).toString()});
    for (const QJsonValue& d : freeDrivers) {
        const QJsonObject driver = d.toObject();
        const qint64 id = idOf(driver.value(QLatin1String("id")));
        if (id == 0 || id == ownId)
            continue;
        options.append({id, driver.value(QLatin1String("name")).toString()});
    }
    return options;
}

}  // namespace brenmoor::screens
