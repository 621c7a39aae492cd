#include "screens/fleet/settings_rules.h"

#include "frame/format/formatters.h"
#include "screens/fleet/fleet_labels.h"

#include <QSet>

namespace brenmoor::screens {

bool SettingsRules::overrideSubmittable(const QString& name, const QString& rate) {
    return !name.trimmed().isEmpty() && !rate.trimmed().isEmpty();
}

QJsonObject SettingsRules::overrideBody(const QString& name, const QString& rate,
                                        const QString& description) {
    QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                     {QStringLiteral("value"),
                      isNumberText(rate) ? jsonNumber(rate) : QJsonValue(rate.trimmed())}};
    if (!description.trimmed().isEmpty())
        body.insert(QStringLiteral("description"), description.trimmed());
    return body;
}

QJsonObject SettingsRules::historyBody(const QString& value, const QString& from,
                                       const QString& until, bool numeric) {
    return {
        {QStringLiteral("value"),
         numeric && isNumberText(value) ? jsonNumber(value) : QJsonValue(value)},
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
