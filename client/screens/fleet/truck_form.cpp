/*
 * Moves a truck between three shapes: the service's JSON, the text a form edits, and the JSON sent
 * back on saving. fromRecord or blank fills a TruckFormValues, validate lists what is wrong with
 * it, and body builds the request. Call body only with values that validate accepted, because it
 * turns text it can't parse into 0 or null instead of reporting it. The functions keep no state:
 * the current year and the brands come in as arguments.
 */
#include "screens/fleet/truck_form.h"

#include "screens/fleet/fleet_labels.h"

#include <QDate>

namespace brenmoor::screens {

namespace {

// A missing key, a null and a number all give an empty string, so callers need one test for "no
// text".
QString textOf(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Goes through qint64 because QString::number on a double keeps six significant digits: 1234567
// would read 1.23457e+06. A fraction is cut off, and anything but a number gives empty text.
QString wholeText(const QJsonValue& v) {
    return v.isDouble() ? QString::number(qint64(v.toDouble())) : QString();
}

}  // namespace

// The other fields keep the struct's defaults, so brandId is 0 and validate refuses the form until
// a brand is chosen.
TruckFormValues TruckForm::blank(int currentYear) {
    TruckFormValues v;
    v.year = QString::number(currentYear);
    return v;
}

TruckFormValues TruckForm::fromRecord(const QJsonObject& truck) {
    TruckFormValues v;
    v.plateNumber = textOf(truck, "plate_number");
    // A missing or null id reads as 0, which is the form's "nothing chosen".
    v.brandId = qint64(truck.value(QLatin1String("brand_id")).toDouble());
    v.fuelSource = textOf(truck, "fuel_source");
    v.year = wholeText(truck.value(QLatin1String("year")));
    const QString odometer = wholeText(truck.value(QLatin1String("current_odometer")));
    // A missing odometer starts at 0, while a missing next_due_at_km stays empty below, since body
    // sends that one as null.
    v.odometer = odometer.isEmpty() ? QStringLiteral("0") : odometer;
    const QString status = textOf(truck, "status");
    v.status = status.isEmpty() ? QStringLiteral("active") : status;
    v.vehicleLicenseNumber = textOf(truck, "vehicle_license_number");
    v.modelNumber = textOf(truck, "model_number");
    v.engineNumber = textOf(truck, "engine_number");
    v.chassisNumber = textOf(truck, "chassis_number");
    v.nextDueAtKm = wholeText(truck.value(QLatin1String("next_due_at_km")));
    v.initialLastServiceDate = datePart(textOf(truck, "initial_last_service_date"));
    return v;
}

frame::FieldErrors TruckForm::validate(const TruckFormValues& v, int currentYear) {
    frame::FieldErrors errors;
    // Spaces around the plate don't count: " A1 " has two characters left and is refused.
    if (v.plateNumber.trimmed().size() < 3)
        errors.append({QStringLiteral("plate_number"), QStringLiteral("Plate number is required")});
    if (v.brandId <= 0)
        errors.append({QStringLiteral("brand_id"), QStringLiteral("Model/Brand is required")});

    const QString yearText = v.year.trimmed();
    // One chain, so the year gets at most one error, and the range tests read *year only once it
    // is known to hold a value.
    if (yearText.isEmpty()) {
        errors.append({QStringLiteral("year"), QStringLiteral("Required")});
    } else if (const auto year = parseWhole(yearText); !year) {
        errors.append({QStringLiteral("year"), QStringLiteral("Must be a whole number")});
    } else if (*year < kFirstYear) {
        errors.append(
            {QStringLiteral("year"), QStringLiteral("Must be at least %1").arg(kFirstYear)});
    } else if (*year > currentYear + 1) {
        // Next year's trucks are allowed: with currentYear 2025, 2026 passes and 2027 is refused.
        errors.append(
            {QStringLiteral("year"), QStringLiteral("Must be at most %1").arg(currentYear + 1)});
    }

    // An empty odometer is accepted. Otherwise the sign is tested before wholeness, so a negative
    // fraction is told to be positive.
    if (!v.odometer.trimmed().isEmpty()) {
        if (!isNumberText(v.odometer)) {
            errors.append({QStringLiteral("current_odometer"), QStringLiteral("Must be a number")});
        } else if (v.odometer.trimmed().toDouble() < 0) {
            errors.append(
                {QStringLiteral("current_odometer"), QStringLiteral("Odometer must be positive")});
        } else if (!parseWhole(v.odometer)) {
            errors.append(
                {QStringLiteral("current_odometer"), QStringLiteral("Must be a whole number")});
        }
    }

    if (v.status.isEmpty())
        errors.append({QStringLiteral("status"), QStringLiteral("Required")});

    if (!v.nextDueAtKm.trimmed().isEmpty()) {
        const auto due = parseWhole(v.nextDueAtKm);
        if (!due)
            errors.append(
                {QStringLiteral("next_due_at_km"), QStringLiteral("Must be a whole number")});
        else if (*due < 0)
            errors.append({QStringLiteral("next_due_at_km"), QStringLiteral("Must be at least 0")});
    }

    // The date must exist in the calendar, not just look right: 2024-02-30 is refused.
    if (!v.initialLastServiceDate.isEmpty() &&
        !QDate::fromString(v.initialLastServiceDate, Qt::ISODate).isValid()) {
        errors.append({QStringLiteral("initial_last_service_date"),
                       QStringLiteral("Enter a date as yyyy-mm-dd")});
    }
    return errors;
}

// A model_id that is absent, not a number or not above 0 falls through to the nested object.
// Without a truck_model that object is empty, its id is no number, and the result is 0.
qint64 TruckForm::modelIdOf(const QJsonObject& brand) {
    const QJsonValue model = brand.value(QLatin1String("model_id"));
    if (model.isDouble() && model.toDouble() > 0)
        return qint64(model.toDouble());
    const QJsonObject truckModel = brand.value(QLatin1String("truck_model")).toObject();
    const QJsonValue id = truckModel.value(QLatin1String("id"));
    return id.isDouble() ? qint64(id.toDouble()) : 0;
}

QString TruckForm::brandChoiceLabel(const QJsonObject& brand) {
    const QString model = brand.value(QLatin1String("truck_model"))
                              .toObject()
                              .value(QLatin1String("name"))
                              .toString();
    return (model.isEmpty() ? QStringLiteral("\u2014") : model) + QStringLiteral(" / ") +
           brand.value(QLatin1String("name")).toString();
}

QJsonObject TruckForm::body(const TruckFormValues& v, const QJsonArray& brands) {
    qint64 modelId = 0;
    for (const QJsonValue& b : brands) {
        const QJsonObject brand = b.toObject();
        // JSON numbers are doubles, so the id is converted before comparing. If no brand matches,
        // modelId stays 0.
        if (qint64(brand.value(QLatin1String("id")).toDouble()) == v.brandId) {
            modelId = modelIdOf(brand);
            break;
        }
    }
    // Text of spaces alone becomes null, but other text is sent as typed, untrimmed. The licence,
    // model, engine and chassis numbers skip this and go out as strings even when empty.
    const auto nullIfEmpty = [](const QString& text) {
        return text.trimmed().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    };
    QJsonObject body;
    body.insert(QStringLiteral("plate_number"), v.plateNumber);
    body.insert(QStringLiteral("brand_id"), v.brandId);
    body.insert(QStringLiteral("model_id"), modelId);
    body.insert(QStringLiteral("fuel_source"), nullIfEmpty(v.fuelSource));
    body.insert(QStringLiteral("year"), parseWhole(v.year).value_or(0));
    body.insert(QStringLiteral("current_odometer"), parseWhole(v.odometer).value_or(0));
    body.insert(QStringLiteral("status"), v.status);
    body.insert(QStringLiteral("vehicle_license_number"), v.vehicleLicenseNumber);
    body.insert(QStringLiteral("model_number"), v.modelNumber);
    body.insert(QStringLiteral("engine_number"), v.engineNumber);
    body.insert(QStringLiteral("chassis_number"), v.chassisNumber);
    const auto due = parseWhole(v.nextDueAtKm);
    // A default QJsonValue is null, so the key stays in the body with a null value.
    body.insert(QStringLiteral("next_due_at_km"), due ? QJsonValue(*due) : QJsonValue());
    body.insert(QStringLiteral("initial_last_service_date"), nullIfEmpty(v.initialLastServiceDate));
    return body;
}

}  // namespace brenmoor::screens
