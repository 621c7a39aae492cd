#pragma once

#include "screens/payroll/payroll_letterhead.h"

#include <QJsonObject>
#include <QString>

namespace brenmoor::screens {

// The printed invoice: a letter to the recipient with the lines (quantity, description, amount;
// never the unit price), the total, the signatures and the invoice number at the foot.
class InvoiceDocument {
public:
    // Within the 650 pixels an invoice may take, and within the printed page's column.
    static constexpr int kWidth = 600;

    static QString html(const QJsonObject& invoice, const PayrollLetterhead& head);
};

}  // namespace brenmoor::screens
