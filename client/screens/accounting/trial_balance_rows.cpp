/*
 * Reads the service's JSON answer once, in the constructor, and then serves it as workbook rows,
 * CSV rows and a printed page. Each ledger goes into the section of its nature and adds to that
 * section's closing sums, and the ledgers are then sorted within their section. The grand totals
 * and the balanced verdict are taken from the answer as they stand, not added up from the rows.
 * After construction the output methods only read the members, so the three outputs show the same
 * ledgers in the same order.
 */
#include "screens/accounting/trial_balance_rows.h"

#include "frame/output/report_html.h"
#include "screens/accounting/accounting_labels.h"

#include <QJsonArray>

#include <algorithm>

namespace brenmoor::screens {

namespace {

using Labels = AccountingLabels;

common::Money moneyOf(const QJsonObject& o, const char* member) {
    return Labels::money(o.value(QLatin1String(member)));
}

// The CSV's form of an amount: the text Money gives itself, where the workbook and the print go
// through the Labels formats.
QString plain(common::Money m) {
    return QString::fromStdString(m.to_string());
}

// Ledgers by code within their section (1101, 1102, 1201 … 1601), numbers as numbers; ledgers
// without a code after them by name. The service orders by group first, which scatters codes.
bool byCode(const TrialRow& a, const TrialRow& b) {
    // When just one of the two has a code, that one comes first: "1101" against "" returns true,
    // "" against "1101" false.
    if (a.code.isEmpty() != b.code.isEmpty())
        return b.code.isEmpty();
    // As numbers 999 comes before 1101, where text order would put "1101" first. A code that is
    // empty or not a whole number leaves its flag false, and the pair is then compared as text.
    bool aNumber = false;
    bool bNumber = false;
    const qlonglong an = a.code.toLongLong(&aNumber);
    const qlonglong bn = b.code.toLongLong(&bNumber);
    if (aNumber && bNumber && an != bn)
        return an < bn;
    // Codes of equal value but different spelling are settled here: "0101" comes before "101". Two
    // equal codes, or two empty ones, go on to the names.
    if (const int c = a.code.compare(b.code); c != 0)
        return c < 0;
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
}

}  // namespace

TrialBalance::TrialBalance(const QJsonObject& answer)
    : from_(answer.value(QLatin1String("from")).toString()),
      to_(answer.value(QLatin1String("to")).toString()) {
    const QJsonObject totals = answer.value(QLatin1String("totals")).toObject();
    // These figures cover whatever the service counted, so they do not change when a row is
    // skipped below.
    totalDr_ = moneyOf(totals, "closing_dr");
    totalCr_ = moneyOf(totals, "closing_cr");
    // A missing or non-boolean member reads as false, so an answer without totals shows as out of
    // balance.
    balanced_ = totals.value(QLatin1String("balanced")).toBool();

    // One empty section for each nature, in the order of Labels::natures(). The index used below
    // must count in this same order, or ledgers would land under the wrong heading.
    QList<TrialSection> byNature;
    for (const AccountingLabels::Nature& n : Labels::natures())
        byNature.append({n.value, n.heading, {}, {}, {}});
    for (const auto& value : answer.value(QLatin1String("rows")).toArray()) {
        const QJsonObject o = value.toObject();
        const int index = Labels::natureIndex(o.value(QLatin1String("group_nature")).toString());
        // A ledger skipped here is missing from the section sums as well as from the rows.
        if (index < 0)
            continue;
        TrialRow row;
        // The id passes through a double, which is exact for whole numbers up to 2^53; a missing
        // or non-numeric id becomes 0.
        row.ledgerId = qint64(o.value(QLatin1String("ledger_id")).toDouble());
        row.code = o.value(QLatin1String("ledger_code")).toString();
        row.name = o.value(QLatin1String("ledger_name")).toString();
        row.group = o.value(QLatin1String("group_name")).toString();
        row.openingDr = moneyOf(o, "opening_dr");
        row.openingCr = moneyOf(o, "opening_cr");
        row.periodDr = moneyOf(o, "period_dr");
        row.periodCr = moneyOf(o, "period_cr");
        row.closingDr = moneyOf(o, "closing_dr");
        row.closingCr = moneyOf(o, "closing_cr");
        TrialSection& section = byNature[index];
        // Only the closing figures are summed per section; opening and period figures stay with
        // their ledgers.
        section.closingDr += row.closingDr;
        section.closingCr += row.closingCr;
        section.rows.append(row);
    }
    for (TrialSection& s : byNature) {
        // The stable sort leaves ledgers that byCode ranks equal in the order the service sent
        // them.
        std::stable_sort(s.rows.begin(), s.rows.end(), byCode);
        // Natures without ledgers are dropped, so no output has to deal with a heading over
        // nothing.
        if (!s.rows.isEmpty())
            sections_.append(s);
    }
}

// Four lead rows, the column heads, then for each section a heading row and its ledgers. The nine
// heads, the cells of a ledger row and workbookWidths() must stay in the same order.
QList<QVariantList> TrialBalance::workbookRows(const QDate& today) const {
    QList<QVariantList> rows = {
        {QStringLiteral("TRIAL BALANCE")},
        {QStringLiteral("Period: %1 to %2").arg(from_, to_)},
        {QStringLiteral("Generated: ") + today.toString(QStringLiteral("dd/MM/yyyy"))},
        {},
        {QStringLiteral("Code"), QStringLiteral("Account"), QStringLiteral("Group"),
         QStringLiteral("BBF Dr"), QStringLiteral("BBF Cr"), QStringLiteral("Period Dr"),
         QStringLiteral("Period Cr"), QStringLiteral("Closing Dr"), QStringLiteral("Closing Cr")}};
    for (const TrialSection& s : sections_) {
        rows.append({s.heading});
        for (const TrialRow& r : s.rows) {
            rows.append({r.code, r.name, r.group, Labels::workbookNumber(r.openingDr),
                         Labels::workbookNumber(r.openingCr), Labels::workbookNumber(r.periodDr),
                         Labels::workbookNumber(r.periodCr), Labels::workbookNumber(r.closingDr),
                         Labels::workbookNumber(r.closingCr)});
        }
    }
    // The type is spelled out because append also takes a list of rows, and a bare {} would not
    // say which is meant.
    rows.append(QVariantList{});
    // Six empty cells follow the label, so the totals land in columns 8 and 9, under Closing Dr
    // and Closing Cr.
    rows.append({QStringLiteral("GRAND TOTAL"), QVariant(), QVariant(), QVariant(), QVariant(),
                 QVariant(), QVariant(), Labels::workbookNumber(totalDr_),
                 Labels::workbookNumber(totalCr_)});
    // Seven empty cells place the verdict in column 8, directly under the debit total.
    rows.append({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                 balanced_ ? QStringLiteral("BALANCED ✓") : QStringLiteral("OUT OF BALANCE ✗")});
    return rows;
}

QList<double> TrialBalance::workbookWidths() {
    return {8, 32, 22, 14, 14, 14, 14, 14, 14};
}

// The dates are those of the service's answer, not the text typed on the screen.
QString TrialBalance::fileName(const QString& extension) const {
    return QStringLiteral("trial-balance-%1-%2.%3").arg(from_, to_, extension);
}

QStringList TrialBalance::csvHeader() {
    return {QStringLiteral("Code"),      QStringLiteral("Account"),   QStringLiteral("Group"),
            QStringLiteral("Nature"),    QStringLiteral("BBF Dr"),    QStringLiteral("BBF Cr"),
            QStringLiteral("Period Dr"), QStringLiteral("Period Cr"), QStringLiteral("Closing Dr"),
            QStringLiteral("Closing Cr")};
}

// There are no section rows here: each ledger carries its section's heading in the Nature column
// instead, which makes ten columns against the workbook's nine.
QList<QVariantList> TrialBalance::csvRows() const {
    QList<QVariantList> rows;
    for (const TrialSection& s : sections_) {
        for (const TrialRow& r : s.rows) {
            rows.append({r.code, r.name, r.group, s.heading, plain(r.openingDr), plain(r.openingCr),
                         plain(r.periodDr), plain(r.periodCr), plain(r.closingDr),
                         plain(r.closingCr)});
        }
    }
    // Seven empty cells, one more than in the workbook because of Nature, keep the totals under
    // columns 9 and 10.
    rows.append({QStringLiteral("GRAND TOTAL"), QString(), QString(), QString(), QString(),
                 QString(), QString(), QString(), plain(totalDr_), plain(totalCr_)});
    return rows;
}

// The print leaves out the two period columns, so its table has seven columns. Text from the
// answer is passed through h() before it enters the markup, so a name such as "Repairs & Fuel"
// prints as written.
QString TrialBalance::printHtml(const QDateTime& now) const {
    const auto h = [](const QString& t) { return t.toHtmlEscaped(); };
    const QString verdict =
        balanced_ ? QStringLiteral("✓ Balanced") : QStringLiteral("✗ Out of Balance");
    // The trial balance's own page, headed "Trial Balance" as written.
    QString out = QStringLiteral("<div class=\"doc-heading\">Trial Balance</div>");
    out += QStringLiteral("<div class=\"doc-line\">%1</div>")
               .arg(h(QStringLiteral("Period: %1 to %2 | Generated: %3 | %4")
                          .arg(from_, to_, now.date().toString(QStringLiteral("dd/MM/yyyy")),
                               verdict)));
    out += QStringLiteral(
        "<table><thead><tr><th>Code</th><th>Account</th><th>Group</th>"
        "<th class=\"r\">BBF Dr</th><th class=\"r\">BBF Cr</th>"
        "<th class=\"r\">Closing Dr</th><th class=\"r\">Closing Cr</th></tr></thead><tbody>");
    for (const TrialSection& s : sections_) {
        // The line is filled first and escaped as a whole, giving "Assets (3) — Closing: Dr … / Cr
        // …" for a section of three ledgers.
        out += QStringLiteral("<tr class=\"sec-group\"><td colspan=\"7\">%1</td></tr>")
                   .arg(h(QStringLiteral("%1 (%2) — Closing: Dr %3 / Cr %4")
                              .arg(s.heading)
                              .arg(s.rows.size())
                              .arg(Labels::naira(s.closingDr), Labels::naira(s.closingCr))));
        for (const TrialRow& r : s.rows) {
            out +=
                QStringLiteral(
                    "<tr><td>%1</td><td>%2</td><td>%3</td><td class=\"r\">%4</td>"
                    "<td class=\"r\">%5</td><td class=\"r\">%6</td><td class=\"r\">%7</td></tr>")
                    .arg(h(r.code), h(r.name), h(r.group), h(Labels::nairaOrDash(r.openingDr)),
                         h(Labels::nairaOrDash(r.openingCr)), h(Labels::nairaOrDash(r.closingDr)),
                         h(Labels::nairaOrDash(r.closingCr)));
        }
    }
    // The label spans Code, Account, Group and both BBF columns, which leaves the last two cells
    // for the closing totals. The row's class follows the verdict.
    out += QStringLiteral(
               "<tr class=\"%1\"><td colspan=\"5\">Grand Total</td><td class=\"r\">%2</td>"
               "<td class=\"r\">%3</td></tr>")
               .arg(balanced_ ? QStringLiteral("net-pos") : QStringLiteral("net-neg"),
                    h(Labels::naira(totalDr_)), h(Labels::naira(totalCr_)));
    out += QStringLiteral("</tbody></table>");
    out += frame::reportFooter(now);
    return out;
}

}  // namespace brenmoor::screens
