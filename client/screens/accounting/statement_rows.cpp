/*
 * Parses a ledger statement's JSON once, in the constructor, and then renders it as screen cells,
 * workbook rows, CSV rows and print HTML. Balances are taken from the answer as they come; nothing
 * is added up here. rows_ holds the entries framed by an opening and a closing row, while the
 * three exports skip those two and write their own from opening_ and closing_, so a statement
 * without entries still exports its balances.
 */
#include "screens/accounting/statement_rows.h"

#include "frame/output/report_html.h"
#include "screens/accounting/accounting_labels.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

using Labels = AccountingLabels;

// Text of spaces alone also becomes a dash; other text is returned untrimmed.
QString dashIfEmpty(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text;
}

QString html(const QString& text) {
    return text.toHtmlEscaped();
}

}  // namespace

LedgerStatement::LedgerStatement(const QJsonObject& answer)
    : ledger_(answer.value(QLatin1String("ledger")).toObject()),
      from_(answer.value(QLatin1String("from")).toString()),
      to_(answer.value(QLatin1String("to")).toString()),
      opening_(Labels::money(answer.value(QLatin1String("opening_balance")))),
      closing_(Labels::money(answer.value(QLatin1String("closing_balance")))) {
    const QJsonArray entries = answer.value(QLatin1String("entries")).toArray();
    // Counts the entries alone: three entries give an entries_ of 3 but five rows in rows_.
    entries_ = int(entries.size());
    if (entries.isEmpty())
        return;
    StatementRow opening;
    opening.kind = StatementRow::Kind::Opening;
    opening.date = from_;
    opening.narration = QStringLiteral("Opening Balance");
    opening.balance = opening_;
    rows_.append(opening);
    for (const auto& value : entries) {
        const QJsonObject e = value.toObject();
        // kind is left at its default here, and the exports count on that being Entry: they skip
        // rows of another kind.
        StatementRow row;
        row.date = e.value(QLatin1String("date")).toString();
        row.voucherType = e.value(QLatin1String("voucher_type")).toString();
        row.typeCode = Labels::voucherCode(row.voucherType);
        row.voucherNumber = e.value(QLatin1String("voucher_number")).toString();
        row.narration = e.value(QLatin1String("narration")).toString();
        row.debit = Labels::money(e.value(QLatin1String("debit")));
        row.credit = Labels::money(e.value(QLatin1String("credit")));
        row.balance = Labels::money(e.value(QLatin1String("balance")));
        rows_.append(row);
    }
    StatementRow closing;
    closing.kind = StatementRow::Kind::Closing;
    closing.date = to_;
    closing.narration = QStringLiteral("Closing Balance");
    closing.balance = closing_;
    rows_.append(closing);
}

QString LedgerStatement::ledgerLabel() const {
    return Labels::ledgerLabel(ledger_);
}
QString LedgerStatement::ledgerName() const {
    return ledger_.value(QLatin1String("name")).toString();
}
QString LedgerStatement::ledgerCode() const {
    return ledger_.value(QLatin1String("code")).toString();
}
QString LedgerStatement::groupName() const {
    return ledger_.value(QLatin1String("account_group"))
        .toObject()
        .value(QLatin1String("name"))
        .toString();
}

// Gives six cells, as the voucher's code and number share one: a code JV with number 12 reads "JV
// 12". Balance rows carry a dash there and leave debit and credit empty.
QStringList LedgerStatement::cells(const StatementRow& row) {
    if (row.kind != StatementRow::Kind::Entry)
        return {row.date,
                QStringLiteral("—"),
                row.narration,
                {},
                {},
                Labels::signedBalance(row.balance)};
    return {row.date,
            row.typeCode + QLatin1Char(' ') + row.voucherNumber,
            dashIfEmpty(row.narration),
            Labels::nairaOrDash(row.debit),
            Labels::nairaOrDash(row.credit),
            Labels::signedBalance(row.balance)};
}

// The sheet opens with four single-cell lines, a blank one, the header and the opening balance;
// then come the entries, a blank line and the closing balance: 7 + 3 + 2 = 12 rows for three
// entries. From the header on, each filled row has seven cells in the header's order.
QList<QVariantList> LedgerStatement::workbookRows(const QDate& today) const {
    QList<QVariantList> rows = {
        {QStringLiteral("LEDGER STATEMENT")},
        {ledgerLabel()},
        {QStringLiteral("Period: %1 to %2").arg(from_, to_)},
        {QStringLiteral("Generated: ") + today.toString(QStringLiteral("dd/MM/yyyy"))},
        {},
        {QStringLiteral("Date"), QStringLiteral("Voucher No"), QStringLiteral("Type"),
         QStringLiteral("Narration"), QStringLiteral("Debit (₦)"), QStringLiteral("Credit (₦)"),
         QStringLiteral("Balance (₦)")},
        {QString(), QString(), QString(), QStringLiteral("Opening Balance"), QVariant(), QVariant(),
         Labels::workbookNumber(opening_)}};
    for (const StatementRow& r : rows_) {
        if (r.kind != StatementRow::Kind::Entry)
            continue;
        rows.append({r.date, r.voucherNumber, r.voucherType.toUpper(), r.narration,
                     Labels::workbookNumber(r.debit), Labels::workbookNumber(r.credit),
                     Labels::workbookNumber(r.balance)});
    }
    // The type is spelled out because append also takes a list of rows, which a bare {} could mean
    // just as well.
    rows.append(QVariantList{});
    rows.append({QString(), QString(), QString(), QStringLiteral("Closing Balance"), QVariant(),
                 QVariant(), Labels::workbookNumber(closing_)});
    return rows;
}

QList<double> LedgerStatement::workbookWidths() {
    // One width per column, in the order of the header in workbookRows; the widest is the
    // narration.
    return {12, 14, 6, 40, 14, 14, 16};
}

QString LedgerStatement::fileName(const QString& extension) const {
    // Works on a copy of the name. Each character other than an ASCII letter or digit becomes one
    // underscore, so "Cash & Bank" turns into "Cash___Bank", and an accented letter is replaced
    // too. The cut to 25 characters applies to the name alone; the dates go in as the answer gave
    // them.
    QString name = ledgerName();
    for (QChar& c : name) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!plain)
            c = QLatin1Char('_');
    }
    return QStringLiteral("ledger-%1-%2-%3.%4").arg(name.left(25), from_, to_, extension);
}

QStringList LedgerStatement::csvHeader() {
    return {QStringLiteral("Date"),       QStringLiteral("Voucher No"),
            QStringLiteral("Type"),       QStringLiteral("Narration"),
            QStringLiteral("Debit (₦)"),  QStringLiteral("Credit (₦)"),
            QStringLiteral("Balance (₦)")};
}

// Has no title lines and no header of its own; csvHeader supplies that, with the same seven
// columns. Unlike the workbook, the balance rows carry the period's first and last date. Three
// entries give five rows.
QList<QVariantList> LedgerStatement::csvRows() const {
    const auto text = [](common::Money m) { return QString::fromStdString(m.to_string()); };
    QList<QVariantList> rows;
    rows.append({from_, QString(), QString(), QStringLiteral("Opening Balance"), QString(),
                 QString(), text(opening_)});
    for (const StatementRow& r : rows_) {
        if (r.kind != StatementRow::Kind::Entry)
            continue;
        rows.append({r.date, r.voucherNumber, r.voucherType.toUpper(), r.narration, text(r.debit),
                     text(r.credit), text(r.balance)});
    }
    rows.append({to_, QString(), QString(), QStringLiteral("Closing Balance"), QString(), QString(),
                 text(closing_)});
    return rows;
}

QString LedgerStatement::printHtml(const QDateTime& now) const {
    QStringList meta = {QStringLiteral("Period: %1 to %2").arg(from_, to_)};
    if (!groupName().isEmpty())
        meta.append(groupName());
    meta.append(QStringLiteral("Generated: ") + now.date().toString(QStringLiteral("dd/MM/yyyy")));
    // The statement's own page: the ledger (code in grey, then the name) is its heading.
    const QString code = ledgerCode().isEmpty()
                             ? QString()
                             : QStringLiteral("<span class=\"doc-heading-code\">%1</span>&nbsp; ")
                                   .arg(html(ledgerCode()));
    QString out =
        QStringLiteral("<div class=\"doc-heading\">%1%2</div>").arg(code, html(ledgerName()));
    out += QStringLiteral("<div class=\"doc-line\">%1</div>").arg(html(meta.join(" | ")));
    out += QStringLiteral(
        "<table><thead><tr><th>Date</th><th>Voucher</th><th>Narration</th>"
        "<th class=\"r\">Debit</th><th class=\"r\">Credit</th><th class=\"r\">Balance</th>"
        "</tr></thead><tbody>");
    // Shared by the opening and closing lines, which differ only in class, date, label and amount;
    // its six cells match the table head.
    const auto balanceRow = [](const char* cls, const QString& date, const QString& label,
                               common::Money balance) {
        return QStringLiteral(
                   "<tr class=\"%1\"><td>%2</td><td>—</td><td><i>%3</i></td><td></td><td></td>"
                   "<td class=\"r\">%4</td></tr>")
            .arg(QLatin1String(cls), date, label, html(Labels::signedBalance(balance)));
    };
    out += balanceRow("sub-group", from_, QStringLiteral("Opening Balance"), opening_);
    for (const StatementRow& r : rows_) {
        if (r.kind != StatementRow::Kind::Entry)
            continue;
        // All six values go in through a single arg call, which does not look for markers in text
        // already inserted; with chained calls a narration containing "%4" would have the debit
        // put into it. The badge is markup, so its two parts are escaped before they are joined
        // and not afterwards.
        out +=
            QStringLiteral(
                "<tr><td>%1</td><td>%2</td><td>%3</td><td class=\"r\">%4</td>"
                "<td class=\"r\">%5</td><td class=\"r\">%6</td></tr>")
                .arg(html(r.date),
                     QStringLiteral("<span class=\"type-badge\">&nbsp;%1&nbsp;</span> %2")
                         .arg(html(r.typeCode), html(r.voucherNumber)),
                     html(dashIfEmpty(r.narration)), html(Labels::nairaOrDash(r.debit)),
                     html(Labels::nairaOrDash(r.credit)), html(Labels::signedBalance(r.balance)));
    }
    out += balanceRow("grand", to_, QStringLiteral("Closing Balance"), closing_);
    out += QStringLiteral("</tbody></table>");
    out += frame::reportFooter(now);
    return out;
}

}  // namespace brenmoor::screens
