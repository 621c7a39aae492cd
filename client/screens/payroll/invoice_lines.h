#pragma once

#include "common/money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace brenmoor::screens {

// One line of the invoice form as typed.
struct InvoiceLine {
    QString quantity = QStringLiteral("1");
    QString description;
    QString unitPrice = QStringLiteral("0");
};

// The invoice form's values and rules: the lines with their amounts and the running total, the
// checks of the save button and the body it sends. A line's amount is quantity × unit price
// rounded once to kobo and the total is the sum of the line amounts, as the service stores
// them, so the total on the form is the one the invoice will carry.
class InvoiceLines {
public:
    QString date;
    QString title;
    QString recipientName;
    QString recipientAddress;
    QString notes;
    QList<InvoiceLine> lines{InvoiceLine{}};

    static common::Money lineAmount(const InvoiceLine& line);
    common::Money total() const;

    // The first refusal of the save button ("Title is required", "All line items must have a
    // description"), or empty when the invoice may be sent.
    QString refusal() const;
    QJsonObject body() const;

    // The form filled from a stored invoice of the list.
    static InvoiceLines fromRecord(const QJsonObject& invoice);
};

}  // namespace brenmoor::screens
