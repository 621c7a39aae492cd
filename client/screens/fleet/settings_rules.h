#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace brenmoor::screens {

// What the System Settings screen sends and offers, apart from its widgets.
class SettingsRules {
public:
    // "Update Setting" needs a value with more than spaces.
    static bool settingSubmittable(const QString& value) { return !value.trimmed().isEmpty(); }

    // The override panel needs a name and a rate.
    static bool overrideSubmittable(const QString& name, const QString& rate);
    // `name` trimmed, `value` the rate as a number, `description` trimmed and left out when empty.
    static QJsonObject overrideBody(const QString& name, const QString& rate,
                                    const QString& description);

    // A history correction: the value as typed (a number for a rate override), the two dates,
    // null for a blank "Effective Until".
    static QJsonObject historyBody(const QString& value, const QString& from, const QString& until,
                                   bool numeric);
    static bool historySubmittable(const QString& value, const QString& from) {
        return !value.trimmed().isEmpty() && !from.isEmpty();
    }

    // The brands not attached to the override yet, in the order of `all`.
    static QJsonArray unattachedBrands(const QJsonArray& all, const QJsonObject& rateOverride);
    // "₦450" / "₦1,250.5": the amount grouped by thousands.
    static QString rateText(const QJsonValue& value);
};

}  // namespace brenmoor::screens
