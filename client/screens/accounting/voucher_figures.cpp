/*
 * Holds the arithmetic and the conversions of the voucher form, without any widget or state. A
 * stored voucher enters through fromRecord and a new one through fresh; both give a VoucherInput,
 * which totals and canSubmit judge and body turns into the request. An empty ledger text means "no
 * ledger" throughout, and such lines are skipped both in the totals and in the request, so what is
 * sent matches what was added up.
 */
#include "screens/accounting/voucher_figures.h"

#include "common/money_format.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/accounting/accounting_labels.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

// Money is used only for the comparison; the text is made from the original JSON value. A line of
// debit 500 and credit 0 so shows its amount on one side and an empty field on the other.
QString shownAmount(const QJsonValue& value) {
    return AccountingLabels::money(value) > common::Money() ? frame::numberText(value.toVariant())
                                                            : QString();
}

common::Money lineSum(const QJsonObject& voucher, const char* member) {
    common::Money sum;
    for (const auto& line : voucher.value(QLatin1String("lines")).toArray())
        sum += AccountingLabels::money(line.toObject().value(QLatin1String(member)));
    return sum;
}

QJsonValue amountJson(const QString& text) {
    // The typed text reaches the service as exactly that decimal; what is no number goes as 0,
    // as it counts 0 in the totals the user saw.
    return frame::ExactNumber::money(text).value_or(QJsonValue(0));
}

}  // namespace

// Parsing can fail in two ways, by an empty result or by an exception, and both end as 0. The
// callers can therefore run it on half-typed text at each keystroke.
common::Money VoucherFigures::typed(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    try {
        return common::Money::parse(text.trimmed().toStdString()).value_or(common::Money());
    } catch (const std::exception&) {
        return {};
    }
}

// For example, ledger 5 with debit 100, ledger 7 with credit 100 and a line without ledger with
// debit 50 give 100 on both sides and a count of 2: the 50 is left out.
VoucherTotals VoucherFigures::totals(const QList<VoucherLineInput>& lines) {
    VoucherTotals t;
    for (const VoucherLineInput& line : lines) {
        if (line.ledgerId.isEmpty())
            continue;
        ++t.linesWithLedger;
        try {
            t.debit += typed(line.debit);
            t.credit += typed(line.credit);
        } catch (const std::overflow_error&) {
            // Beyond any real voucher; the service refuses it, the totals stay as they were.
        }
    }
    return t;
}

// Debit 500 against credit 450 reports a gap of 50, and so does the reverse, because difference()
// takes the smaller from the larger.
QString VoucherFigures::balanceText(const VoucherTotals& totals) {
    if (totals.balanced())
        return QStringLiteral("Balanced — Debit = Credit");
    return QStringLiteral("Difference: ") + AccountingLabels::naira(totals.difference());
}

QString VoucherFigures::totalText(common::Money amount) {
    return QString::fromStdString(common::format_grouped(amount, 2, 2));
}

// The totals are computed here from the input itself, so the answer cannot rest on figures from an
// earlier state of the form.
bool VoucherFigures::canSubmit(const VoucherInput& input, bool saving) {
    const VoucherTotals t = totals(input.lines);
    return !saving && t.balanced() && t.linesWithLedger >= 2 && !input.date.trimmed().isEmpty() &&
           !input.type.isEmpty();
}

QJsonObject VoucherFigures::body(const VoucherInput& input) {
    QJsonObject body{{QStringLiteral("voucher_type"), input.type},
                     {QStringLiteral("date"), input.date.trimmed()},
                     {QStringLiteral("status"), input.status}};
    // Trimming only decides whether there is a narration; the text itself goes out as typed. The
    // line notes follow the same rule.
    if (!input.narration.trimmed().isEmpty())
        body.insert(QStringLiteral("narration"), input.narration);
    QJsonArray lines;
    for (const VoucherLineInput& line : input.lines) {
        if (line.ledgerId.isEmpty())
            continue;
        QJsonObject l{{QStringLiteral("ledger_account_id"), line.ledgerId.toLongLong()},
                      {QStringLiteral("debit_amount"), amountJson(line.debit)},
                      {QStringLiteral("credit_amount"), amountJson(line.credit)}};
        if (!line.narration.trimmed().isEmpty())
            l.insert(QStringLiteral("line_narration"), line.narration);
        lines.append(l);
    }
    body.insert(QStringLiteral("lines"), lines);
    return body;
}

// Type and status come from the defaults of VoucherInput. An empty date is accepted here, but
// canSubmit refuses it later.
VoucherInput VoucherFigures::fresh(const QString& today) {
    VoucherInput input;
    input.date = today;
    input.lines = {VoucherLineInput{}, VoucherLineInput{}};
    return input;
}

// Type and status from the record replace the defaults, even with empty text when the record lacks
// them.
VoucherInput VoucherFigures::fromRecord(const QJsonObject& voucher) {
    VoucherInput input;
    input.type = voucher.value(QLatin1String("voucher_type")).toString();
    input.date = voucher.value(QLatin1String("date")).toString();
    input.narration = voucher.value(QLatin1String("narration")).toString();
    input.status = voucher.value(QLatin1String("status")).toString();
    for (const auto& value : voucher.value(QLatin1String("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        // A missing ledger reads as 0 and becomes empty text below, the form's sign for no choice.
        // Writing "0" would make the line count as having a ledger.
        const qint64 ledger = qint64(line.value(QLatin1String("ledger_account_id")).toDouble());
        input.lines.append({ledger > 0 ? QString::number(ledger) : QString(),
                            shownAmount(line.value(QLatin1String("debit_amount"))),
                            shownAmount(line.value(QLatin1String("credit_amount"))),
                            line.value(QLatin1String("line_narration")).toString()});
    }
    // The form works with at least two lines, so a record with one line gets one blank line and a
    // record with none gets two.
    while (input.lines.size() < 2)
        input.lines.append(VoucherLineInput{});
    return input;
}

common::Money VoucherFigures::debitSum(const QJsonObject& voucher) {
    return lineSum(voucher, "debit_amount");
}

common::Money VoucherFigures::creditSum(const QJsonObject& voucher) {
    return lineSum(voucher, "credit_amount");
}

}  // namespace brenmoor::screens
