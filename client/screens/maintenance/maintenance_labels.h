#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace brenmoor::screens {

// How maintenance records read on screen: repair statuses, the truck line, cost and hours.
class MaintenanceLabels {
public:
    // The four repair statuses in the order they are offered: value and form label.
    static const QList<QPair<QString, QString>>& repairStatuses();
    // "IN PROGRESS": the value with its underscore as a space, in capitals.
    static QString badgeText(const QString& status);
    // green / blue / yellow / gray; a value outside the four is drawn like `pending`.
    static QString badgeTone(const QString& status);
    // The badge's mark: crossed circle, progress wheel, ticked circle, warning triangle.
    static QString badgeIcon(const QString& status);

    // "ABC-123 - Hino 500"; the plate alone when brand or model is missing.
    static QString truckLine(const QJsonObject& truck);
    // The plate of the embedded truck, or "N/A".
    static QString plate(const QJsonObject& record);
    // The embedded reason's name, or "N/A".
    static QString reason(const QJsonObject& record);
    // "₦1,500.50", or "—" when there is no cost.
    static QString cost(const QJsonValue& cost);
    // Hours as given, "N/A" when absent or zero.
    static QString hours(const QJsonValue& hours);
};

}  // namespace brenmoor::screens
