/*
 * Works out the amounts shown on the invoice form, decides whether it may be sent, and converts
 * between its typed text and the service's JSON. Quantities and prices stay as text in the lines
 * and are parsed whenever an amount or the body is needed. Loading goes through fromRecord and
 * sending through body, and the two use different keys for the lines: "lines" when read,
 * "line_items" when sent.
 */
#include "screens/payroll/invoice_lines.h"

#include "common/decimal.h"
#include "screens/payroll/payroll_format.h"

#include <stdexcept>

namespace brenmoor::screens {

namespace {

QString numberText(const QJsonValue& value) {
    return PayrollFormat::plainNumber(value);
}

}  // namespace

// Quantity "0.333" at "10.01" is 3.33333 and gives 3.33.
common::Money InvoiceLines::lineAmount(const InvoiceLine& line) {
    try {
        return common::money_product(PayrollFormat::typedQuantity(line.quantity),
                                     PayrollFormat::typedAmount(line.unitPrice));
    } catch (const std::overflow_error&) {
        // Beyond any real invoice; the service refuses such a line with its own message.
        return {};
    }
}

// Adds amounts that are already rounded: three lines of 3.33 give 9.99, where rounding only at the
// end would give 10.00.
common::Money InvoiceLines::total() const {
    common::Money sum;
    try {
        for (const InvoiceLine& line : lines)
            sum += lineAmount(line);
    } catch (const std::overflow_error&) {
        // Reached when the sum itself overflows, as lineAmount handles its own overflow. The
        // partial sum is dropped.
        return {};
    }
    return sum;
}

// Text made only of spaces counts as missing. The title is checked first, so its message wins over
// one about a line.
QString InvoiceLines::refusal() const {
    if (title.trimmed().isEmpty())
        return QStringLiteral("Title is required");
    for (const InvoiceLine& line : lines) {
        if (line.description.trimmed().isEmpty())
            return QStringLiteral("All line items must have a description");
    }
    return {};
}

QJsonObject InvoiceLines::body() const {
    QJsonObject body{{QStringLiteral("date"), date}, {QStringLiteral("title"), title}};
    // Empty optional fields are left out of the body instead of being sent as empty strings.
    if (!recipientName.isEmpty())
        body.insert(QStringLiteral("recipient_name"), recipientName);
    if (!recipientAddress.isEmpty())
        body.insert(QStringLiteral("recipient_address"), recipientAddress);
    if (!notes.isEmpty())
        body.insert(QStringLiteral("notes"), notes);
    QJsonArray items;
    for (const InvoiceLine& line : lines) {
        items.append(
            QJsonObject{{QStringLiteral("quantity"),
                         PayrollFormat::json(PayrollFormat::typedQuantity(line.quantity))},
                        {QStringLiteral("description"), line.description},
                        {QStringLiteral("unit_price"),
                         PayrollFormat::json(PayrollFormat::typedAmount(line.unitPrice))}});
    }
    body.insert(QStringLiteral("line_items"), items);
    return body;
}

InvoiceLines InvoiceLines::fromRecord(const QJsonObject& invoice) {
    InvoiceLines form;
    form.date = PayrollFormat::datePart(invoice.value(QLatin1String("date")).toString());
    form.title = invoice.value(QLatin1String("title")).toString();
    form.recipientName = invoice.value(QLatin1String("recipient_name")).toString();
    form.recipientAddress = invoice.value(QLatin1String("recipient_address")).toString();
    form.notes = invoice.value(QLatin1String("notes")).toString();
    // A new InvoiceLines starts with one default line; without this clear it would appear ahead of
    // the stored ones.
    form.lines.clear();
    for (const auto& value : invoice.value(QLatin1String("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        form.lines.append(
            {numberText(line.value(QLatin1String("quantity"))),
             line.value(QLatin1String("description")).toString(),
             QString::fromStdString(
                 PayrollFormat::amountOf(line.value(QLatin1String("unit_price"))).to_string())});
    }
    return form;
}

}  // namespace brenmoor::screens
