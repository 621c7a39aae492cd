#pragma once

#include "frame/controls/record_table_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QHBoxLayout;
class QWidget;

namespace brenmoor::screens {

// Texts the payroll screens share: the document status and its badge, the status filter, the
// company address of the printed heads.
class PayrollLabels {
public:
    static bool isFinalized(const QJsonObject& record);
    // "Draft" or "Finalized".
    static QString statusText(const QJsonObject& record);
    static QString statusTone(const QJsonObject& record);
    // "All", "Draft", "Finalized".
    static QList<QPair<QString, QVariant>> statusChoices();
    static frame::TableColumn statusColumn();
    // Puts the label `text` before `filter` in the filter row.
    static void labelFilter(QHBoxLayout* row, QWidget* filter, const QString& text);
    // The `company_address` value of the settings list; empty when it is not there.
    static QString companyAddress(const QJsonValue& settings);
};

}  // namespace brenmoor::screens
