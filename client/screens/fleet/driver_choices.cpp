#include "screens/fleet/driver_choices.h"

#include <QJsonObject>

namespace brenmoor::screens {

namespace {

qint64 idOf(const QJsonValue& v) {
    return v.isDouble() ? qint64(v.toDouble()) : 0;
}

qint64 currentDriverOf(const QJsonObject& truck) {
    const qint64 id = idOf(truck.value(QLatin1String("current_driver_id")));
    return id != 0
               ? id
               : idOf(truck.value(QLatin1String("driver")).toObject().value(QLatin1String("id")));
}

}  // namespace

QSet<qint64> DriverChoices::takenDrivers(const QJsonArray& trucks, qint64 truckId) {
    QSet<qint64> taken;
    for (const QJsonValue& t : trucks) {
        const QJsonObject truck = t.toObject();
        if (idOf(truck.value(QLatin1String("id"))) == truckId)
            continue;
        if (const qint64 driver = currentDriverOf(truck); driver != 0)
            taken.insert(driver);
    }
    return taken;
}

frame::PickerOptions DriverChoices::options(const QJsonArray& drivers, const QJsonArray& trucks,
                                            qint64 truckId) {
    const QSet<qint64> taken = takenDrivers(trucks, truckId);
    frame::PickerOptions options;
    for (const QJsonValue& d : drivers) {
        const QJsonObject driver = d.toObject();
        const qint64 id = idOf(driver.value(QLatin1String("id")));
        if (id == 0 || taken.contains(id))
            continue;
        options.append({id, driver.value(QLatin1String("name")).toString()});
    }
    return options;
}

}  // namespace brenmoor::screens
