#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace brenmoor::screens {

// One line of the voucher form as typed: the chosen ledger (empty text for none), the debit
// and credit as typed, and the line's own note.
struct VoucherLineInput {
    QString ledgerId;
    QString debit;
    QString credit;
    QString narration;

    friend bool operator==(const VoucherLineInput&, const VoucherLineInput&) = default;
};

// What the form's foot shows and the submit button needs, computed afresh on every keystroke.
struct VoucherTotals {
    common::Money debit;
    common::Money credit;
    int linesWithLedger = 0;

    // Kobo are exact, so "below one kobo apart" is plain equality.
    bool balanced() const { return debit == credit; }
    common::Money difference() const { return debit > credit ? debit - credit : credit - debit; }
};

// The fields of the voucher form, as typed.
struct VoucherInput {
    QString type = QStringLiteral("journal");
    QString date;
    QString narration;
    QString status = QStringLiteral("posted");
    QList<VoucherLineInput> lines;
};

// The rules of the voucher form: totals, the balance check, the body sent and the values of an
// existing voucher in the form.
class VoucherFigures {
public:
    // Only lines with a ledger count; an empty or unreadable amount counts 0.
    static VoucherTotals totals(const QList<VoucherLineInput>& lines);
    // "Balanced — Debit = Credit", or "Difference: ₦" and the gap.
    static QString balanceText(const VoucherTotals& totals);
    // "1,234.50" for the foot row.
    static QString totalText(common::Money amount);
    // Submit needs a balanced voucher, two lines with a ledger, a date and a type, and no save
    // running.
    static bool canSubmit(const VoucherInput& input, bool saving);

    // The body of create and update: lines without a ledger are left out, as are an empty
    // narration and empty line notes.
    static QJsonObject body(const VoucherInput& input);

    // A new voucher: a journal dated `today`, posted, with two empty lines.
    static VoucherInput fresh(const QString& today);
    // A stored voucher in the form: an amount shows only when above 0.
    static VoucherInput fromRecord(const QJsonObject& voucher);
    // Sums of a listed voucher's lines.
    static common::Money debitSum(const QJsonObject& voucher);
    static common::Money creditSum(const QJsonObject& voucher);

    // A typed amount: kobo, or 0 for anything that is not a number.
    static common::Money typed(const QString& text);
};

}  // namespace brenmoor::screens
