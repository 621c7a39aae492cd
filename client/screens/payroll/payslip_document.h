#pragma once

#include "screens/payroll/payroll_letterhead.h"
#include "screens/payroll/payslip_kind.h"

#include <QJsonObject>
#include <QString>

namespace brenmoor::screens {

// The printed payslip of one class: a document an office hands to the person paid, laid out
// alone in a single column. The driver layout lists earnings, deductions and breakages as one
// table; the other classes show earnings and deductions side by side over the net pay.
class PayslipDocument {
public:
    // `record` is a payslip as the service lists it, or the form's figures in the same shape.
    static QString html(const PayslipKind& kind, const QJsonObject& record,
                        const PayrollLetterhead& head);

    // The rows of the driver table, in order: label, record key (empty for a section row) and
    // whether the row is a total.
    struct Row {
        QString label;
        QString key;
        bool total = false;
    };
    static QList<Row> driverRows();

    // "Designation" of a staff-class payslip: the class's own, else the person's role with
    // underscores as spaces, else "-".
    static QString designation(const PayslipKind& kind, const QJsonObject& person);
};

}  // namespace brenmoor::screens
