#include "screens/fleet/settings_rules.h"

#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/fleet/fleet_labels.h"

#include <QSet>

namespace brenmoor::screens {

namespace {

// A typed rate as its exact JSON number (the rate inputs allow three decimals). Anything else
// goes as `otherwise`: a rate longer than a JSON number carries exactly stays the text typed,
// which the service reads exactly, and text that is no number gets the service's message.
QJsonValue rateValue(const QString& typed, const QJsonValue& otherwise) {
    if (isNumberText(typed)) {
        if (const auto number = frame::ExactNumber::decimal(typed))
            return *number;
    }
    return otherwise;
}

}  // namespace

bool SettingsRules::overrideSubmittable(const QString& name, const QString& rate) {
    return !name.trimmed().isEmpty() && !rate.trimmed().isEmpty();
}

QJsonObject SettingsRules::overrideBody(const QString& name, const QString& rate,
                                        const QString& description) {
    QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                     {QStringLiteral("value"), rateValue(rate, rate.trimmed())}};
    if (!description.trimmed().isEmpty())
        body.insert(QStringLiteral("description"), description.trimmed());
    return body;
}

QJsonObject SettingsRules::historyBody(const QString& value, const QString& from,
                                       const QString& until, bool numeric) {
    return {
        {QStringLiteral("value"), numeric ? rateValue(value, value) : QJsonValue(value)},
        {QStringLiteral("effective_from"), from},
        {QStringLiteral("effective_until"), until.isEmpty() ? QJsonValue() : QJsonValue(until)}};
}

QJsonArray SettingsRules::unattachedBrands(const QJsonArray& all, const QJsonObject& rateOverride) {
    QSet<qint64> attached;
    for (const QJsonValue& b : rateOverride.value(QLatin1String("truck_brands")).toArray())
        attached.insert(qint64(b.toObject().value(QLatin1String("id")).toDouble()));
    QJsonArray free;
    for (const QJsonValue& b : all) {
        if (!attached.contains(qint64(b.toObject().value(QLatin1String("id")).toDouble())))
            free.append(b);
    }
    return free;
}

QString SettingsRules::rateText(const QJsonValue& value) {
    return frame::nairaGrouped(value.toVariant());
}

}  // namespace brenmoor::screens
