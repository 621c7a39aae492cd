/*
 * Turns accounting values into the wording and figures shown to the user. Two fixed tables
 * describe the natures and voucher types; the heading and code lookups fall back to the given
 * value, so an unknown one still shows. Amounts enter from JSON through money() and leave through
 * formatters that differ in how they treat zero and sign.
 */
#include "screens/accounting/accounting_labels.h"

#include "common/money_format.h"
#include "frame/format/formatters.h"

namespace brenmoor::screens {

const QList<AccountingLabels::Nature>& AccountingLabels::natures() {
    // Built once on the first call, so the returned reference stays valid. The order matters,
    // since natureIndex() returns positions in this list.
    static const QList<Nature> list = {
        {QStringLiteral("asset"), QStringLiteral("Asset"), QStringLiteral("Assets")},
        {QStringLiteral("liability"), QStringLiteral("Liability"), QStringLiteral("Liabilities")},
        {QStringLiteral("equity"), QStringLiteral("Equity"), QStringLiteral("Equity")},
        {QStringLiteral("income"), QStringLiteral("Income"), QStringLiteral("Income")},
        {QStringLiteral("expense"), QStringLiteral("Expense"), QStringLiteral("Expenses")}};
    return list;
}

const QList<AccountingLabels::VoucherType>& AccountingLabels::voucherTypes() {
    static const QList<VoucherType> list = {
        {QStringLiteral("payment"), QStringLiteral("Payment (PV)"), QStringLiteral("PV")},
        {QStringLiteral("receipt"), QStringLiteral("Receipt (RV)"), QStringLiteral("RV")},
        {QStringLiteral("journal"), QStringLiteral("Journal (JV)"), QStringLiteral("JV")},
        {QStringLiteral("contra"), QStringLiteral("Contra (CV)"), QStringLiteral("CV")},
        {QStringLiteral("purchase"), QStringLiteral("Purchase (PuV)"), QStringLiteral("PuV")},
        {QStringLiteral("sales"), QStringLiteral("Sales (SaV)"), QStringLiteral("SaV")}};
    return list;
}

// The match is exact, including case. Unknown values give -1, which must be checked before
// indexing natures().
int AccountingLabels::natureIndex(const QString& value) {
    const QList<Nature>& list = natures();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).value == value)
            return i;
    }
    return -1;
}

QString AccountingLabels::natureHeading(const QString& value) {
    const int i = natureIndex(value);
    return i < 0 ? value : natures().at(i).heading;
}

QString AccountingLabels::voucherCode(const QString& type) {
    for (const VoucherType& t : voucherTypes()) {
        if (t.value == type)
            return t.code;
    }
    // "payment" gives "PV", while an unlisted "debit" gives "DEBIT".
    return type.toUpper();
}

// Code "1001" and name "Cash" give "1001 — Cash"; without a code the name stands alone.
QString AccountingLabels::ledgerLabel(const QJsonObject& ledger) {
    const QString code = ledger.value(QLatin1String("code")).toString();
    const QString name = ledger.value(QLatin1String("name")).toString();
    return code.isEmpty() ? name : code + QStringLiteral(" — ") + name;
}

// Text that does not parse becomes a default Money, the same value the functions below compare
// against as zero.
common::Money AccountingLabels::money(const QJsonValue& value) {
    return common::Money::parse(frame::numberText(value.toVariant()).toStdString())
        .value_or(common::Money());
}

QString AccountingLabels::naira(common::Money amount) {
    return QString::fromStdString(common::format_naira_two_decimals(amount));
}

QString AccountingLabels::nairaOrDash(common::Money amount) {
    return amount.is_zero() ? QStringLiteral("—") : naira(amount);
}

QString AccountingLabels::figureOrDash(common::Money amount) {
    return amount.is_zero() ? QStringLiteral("—")
                            : QString::fromStdString(common::format_grouped(amount, 2, 2));
}

// A positive balance is debit and a negative one credit. The side replaces the minus sign, so -500
// reads as "Cr " followed by 500 in naira.
QString AccountingLabels::signedBalance(common::Money balance) {
    if (balance.is_zero())
        return QStringLiteral("—");
    const bool credit = balance < common::Money();
    return (credit ? QStringLiteral("Cr ") : QStringLiteral("Dr ")) +
           naira(credit ? -balance : balance);
}

// Unlike signedBalance(), the side comes from its own field, and anything but exactly "Cr" reads
// as debit. A missing, zero or negative amount gives an empty string.
QString AccountingLabels::openingBalance(const QJsonObject& ledger) {
    const common::Money amount = money(ledger.value(QLatin1String("opening_balance")));
    if (amount <= common::Money())
        return {};
    const QString side = ledger.value(QLatin1String("opening_balance_type")).toString();
    return (side == QLatin1String("Cr") ? QStringLiteral("Cr ") : QStringLiteral("Dr ")) +
           naira(amount);
}

double AccountingLabels::workbookNumber(common::Money amount) {
    // Exact for every amount below 2^53 kobo; the workbook shows it with two decimals.
    return QString::fromStdString(amount.to_string()).toDouble();
}

}  // namespace brenmoor::screens
