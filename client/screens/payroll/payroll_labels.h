#pragma once

#include "frame/controls/record_table_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace brenmoor::screens {

// Texts the payroll screens share: the document status and its badge, the status filter, the
// company address of the printed heads.
class PayrollLabels {
public:
    static bool isFinalized(const QJsonObject& record);
    // "Draft", or "Finalized" with the padlock mark.
    static QString statusText(const QJsonObject& record);
    static QString statusTone(const QJsonObject& record);
    // "All", "Draft", "Finalized".
    static QList<QPair<QString, QVariant>> statusChoices();
    static frame::TableColumn statusColumn();
    // The `company_address` value of the settings list; empty when it is not there.
    static QString companyAddress(const QJsonValue& settings);
};

}  // namespace brenmoor::screens
