/*
 * Turns a record's status into the text, tone and badge column of the payroll tables, puts labels
 * before their filters and picks the company address out of a settings answer. Text, tone and
 * padlock all rest on isFinalized, so they agree for one record. Nothing here keeps state.
 */
#include "screens/payroll/payroll_labels.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>

namespace brenmoor::screens {

// Matches the exact lower-case word; a missing, null or differently written status reads as a
// draft.
bool PayrollLabels::isFinalized(const QJsonObject& record) {
    return record.value(QLatin1String("status")).toString() == QLatin1String("finalized");
}

QString PayrollLabels::statusText(const QJsonObject& record) {
    return isFinalized(record) ? QStringLiteral("Finalized") : QStringLiteral("Draft");
}

QString PayrollLabels::statusTone(const QJsonObject& record) {
    return isFinalized(record) ? QStringLiteral("green") : QStringLiteral("yellow");
}

QList<QPair<QString, QVariant>> PayrollLabels::statusChoices() {
    return {{QStringLiteral("All"), QVariant()},
            {QStringLiteral("Draft"), QStringLiteral("draft")},
            {QStringLiteral("Finalized"), QStringLiteral("finalized")}};
}

frame::TableColumn PayrollLabels::statusColumn() {
    return {QStringLiteral("Status"), [](const QJsonObject& o) { return QVariant(statusText(o)); },
            Qt::AlignLeft | Qt::AlignVCenter, nullptr, frame::ColumnKind::Badge,
            // A finalized record is locked: its badge carries a padlock.
            [](const QJsonObject& o) {
                return isFinalized(o) ? statusTone(o) + QStringLiteral(" icon:lock")
                                      : statusTone(o);
            }};
}

void PayrollLabels::labelFilter(QHBoxLayout* row, QWidget* filter, const QString& text) {
    // indexOf gives -1 for a widget that is not directly in this row, and then, as for a null
    // filter, no label is made. Otherwise the label takes the filter's index and moves the filter
    // one place on.
    const int at = filter ? row->indexOf(filter) : -1;
    if (at < 0)
        return;
    auto* label = new QLabel(text, filter->parentWidget());
    label->setProperty("role", QStringLiteral("field-label"));
    label->setBuddy(filter);
    row->insertWidget(at, label);
}

QString PayrollLabels::companyAddress(const QJsonValue& settings) {
    // Takes either the bare list or an object holding it under "data"; another shape gives an
    // empty list and so an empty address.
    const QJsonArray list = settings.isArray()
                                ? settings.toArray()
                                : settings.toObject().value(QLatin1String("data")).toArray();
    for (const auto& value : list) {
        const QJsonObject setting = value.toObject();
        if (setting.value(QLatin1String("key")).toString() == QLatin1String("company_address"))
            return setting.value(QLatin1String("value")).toString();
    }
    return {};
}

}  // namespace brenmoor::screens
