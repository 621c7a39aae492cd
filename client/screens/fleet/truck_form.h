#pragma once

#include "frame/controls/field_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace brenmoor::screens {

// The values of the add/edit truck form as typed; numbers stay text until they are checked.
struct TruckFormValues {
    QString plateNumber;
    qint64 brandId = 0;  // 0: "Select model/brand..."
    QString fuelSource;  // empty: same as brand / model default
    QString year;
    QString odometer;
    QString status = QStringLiteral("active");
    QString vehicleLicenseNumber;
    QString modelNumber;
    QString engineNumber;
    QString chassisNumber;
    QString nextDueAtKm;
    QString initialLastServiceDate;  // yyyy-mm-dd or empty
};

// The rules of the truck form: how it starts, what it refuses and what it sends.
class TruckForm {
public:
    static constexpr int kFirstYear = 1990;

    static TruckFormValues blank(int currentYear);
    static TruckFormValues fromRecord(const QJsonObject& truck);

    // The refused fields in form order; empty when the form may be sent. Years run from 1990 to
    // the year after `currentYear`.
    static frame::FieldErrors validate(const TruckFormValues& values, int currentYear);

    // The request body. `brands` are the brands offered by the form: the model sent is the
    // chosen brand's (0 when it has none).
    static QJsonObject body(const TruckFormValues& values, const QJsonArray& brands);

    // A brand's model: its `model_id`, else the id of its `truck_model`, else 0.
    static qint64 modelIdOf(const QJsonObject& brand);
    // "F&V / Hino"; "—" stands for a brand without model.
    static QString brandChoiceLabel(const QJsonObject& brand);
};

}  // namespace brenmoor::screens
