#pragma once

#include "frame/controls/field_error.h"

#include <QJsonObject>

namespace brenmoor::screens {

struct TruckModelValues {
    QString name;
    QString slug;
    QString defaultFuelSource = QStringLiteral("brewery");
    bool isActive = true;
};

// The rules of the truck model dialog.
class TruckModelForm {
public:
    static TruckModelValues fromRecord(const QJsonObject& model);
    // While adding, the name writes the slug; an edited model keeps its slug.
    static TruckModelValues nameChanged(TruckModelValues values, const QString& name, bool adding);
    static frame::FieldErrors validate(const TruckModelValues& values);
    static QJsonObject body(const TruckModelValues& values);
};

struct TruckBrandValues {
    QString name;
    qint64 modelId = 0;       // 0: "None"
    QString fuelSource;       // empty: inherit from the model
    QString serviceInterval;  // km as typed; empty: the system default
    bool isActive = true;
};

// The rules of the truck brand dialog.
class TruckBrandForm {
public:
    static constexpr int kMinimumInterval = 1000;

    static TruckBrandValues fromRecord(const QJsonObject& brand);
    static frame::FieldErrors validate(const TruckBrandValues& values);
    static QJsonObject body(const TruckBrandValues& values);
};

}  // namespace brenmoor::screens
