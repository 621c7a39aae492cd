/*
 * Holds the rules of two small forms, one for truck models and one for truck brands. Each reads a
 * record into plain values, checks them and builds the request body, without touching widgets or
 * keeping state. Brand fields that may be left open are null in JSON but 0 or empty text in the
 * form, and fromRecord and body convert between the two.
 */
#include "screens/fleet/truck_model_form.h"

#include "screens/fleet/fleet_labels.h"

namespace brenmoor::screens {

TruckModelValues TruckModelForm::fromRecord(const QJsonObject& model) {
    TruckModelValues v;
    v.name = model.value(QLatin1String("name")).toString();
    v.slug = model.value(QLatin1String("slug")).toString();
    const QString fuel = model.value(QLatin1String("default_fuel_source")).toString();
    v.defaultFuelSource = fuel.isEmpty() ? QStringLiteral("brewery") : fuel;
    // A record without a boolean is_active counts as active.
    v.isActive = model.value(QLatin1String("is_active")).toBool(true);
    return v;
}

// Takes the values by copy and returns the changed copy, so the caller's own are untouched until
// it assigns the result.
TruckModelValues TruckModelForm::nameChanged(TruckModelValues values, const QString& name,
                                             bool adding) {
    values.name = name;
    if (adding)
        values.slug = slugFromName(name);
    return values;
}

frame::FieldErrors TruckModelForm::validate(const TruckModelValues& v) {
    frame::FieldErrors errors;
    if (v.name.trimmed().isEmpty())
        errors.append({QStringLiteral("name"), QStringLiteral("Name is required")});
    // The slug is tested untrimmed, unlike the name, and an empty one gets its own message instead
    // of the format error.
    if (v.slug.isEmpty())
        errors.append({QStringLiteral("slug"), QStringLiteral("Slug is required")});
    else if (!isValidSlug(v.slug))
        errors.append({QStringLiteral("slug"),
                       QStringLiteral("Slug must be lowercase alphanumeric with underscores")});
    // Only the two offered sources pass, so an empty choice is refused here too.
    if (v.defaultFuelSource != QLatin1String("brewery") &&
        v.defaultFuelSource != QLatin1String("yard"))
        errors.append(
            {QStringLiteral("default_fuel_source"), QStringLiteral("Fuel source is required")});
    return errors;
}

QJsonObject TruckModelForm::body(const TruckModelValues& v) {
    return {{QStringLiteral("name"), v.name},
            {QStringLiteral("slug"), v.slug},
            {QStringLiteral("default_fuel_source"), v.defaultFuelSource},
            {QStringLiteral("is_active"), v.isActive}};
}

TruckBrandValues TruckBrandForm::fromRecord(const QJsonObject& brand) {
    TruckBrandValues v;
    v.name = brand.value(QLatin1String("name")).toString();
    const QJsonValue model = brand.value(QLatin1String("model_id"));
    // Null or missing becomes 0, and body turns 0 back into null, so a brand without a model
    // survives an edit unchanged.
    v.modelId = model.isDouble() ? qint64(model.toDouble()) : 0;
    v.fuelSource = brand.value(QLatin1String("fuel_source")).toString();
    const QJsonValue interval = brand.value(QLatin1String("service_interval_km"));
    v.serviceInterval =
        interval.isDouble() ? QString::number(qint64(interval.toDouble())) : QString();
    v.isActive = brand.value(QLatin1String("is_active")).toBool(true);
    return v;
}

frame::FieldErrors TruckBrandForm::validate(const TruckBrandValues& v) {
    frame::FieldErrors errors;
    if (v.name.trimmed().isEmpty())
        errors.append({QStringLiteral("name"), QStringLiteral("Name is required")});
    if (!v.serviceInterval.trimmed().isEmpty()) {
        // The limit itself is allowed: 1000 passes and 999 is refused. Empty text skips the check
        // and is sent as null.
        const auto interval = parseWhole(v.serviceInterval);
        if (!interval)
            errors.append(
                {QStringLiteral("service_interval_km"), QStringLiteral("Must be a whole number")});
        else if (*interval < kMinimumInterval)
            errors.append({QStringLiteral("service_interval_km"),
                           QStringLiteral("Must be at least 1,000 km")});
    }
    return errors;
}

// Expects values that validate accepted: an interval that doesn't parse goes out as null, the same
// as one left empty.
QJsonObject TruckBrandForm::body(const TruckBrandValues& v) {
    const auto interval = parseWhole(v.serviceInterval);
    return {
        {QStringLiteral("name"), v.name},
        {QStringLiteral("model_id"), v.modelId > 0 ? QJsonValue(v.modelId) : QJsonValue()},
        {QStringLiteral("fuel_source"),
         v.fuelSource.isEmpty() ? QJsonValue() : QJsonValue(v.fuelSource)},
        {QStringLiteral("service_interval_km"), interval ? QJsonValue(*interval) : QJsonValue()},
        {QStringLiteral("is_active"), v.isActive}};
}

}  // namespace brenmoor::screens
