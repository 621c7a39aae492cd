/*
 * Keeps the amounts of one payslip, derives its totals and converts the figures from and to JSON.
 * fill or setAmount stores amounts under their record keys, and total adds them afresh at each
 * call, so no stored total can lag behind an edit. body writes the inputs for saving, while record
 * writes inputs and totals for printing. The layout and key lists of kind_ steer all of this; it
 * is a plain pointer, so the PayslipKind must outlive the object.
 */
#include "screens/payroll/payslip_figures.h"

#include "screens/payroll/payroll_format.h"

namespace brenmoor::screens {

namespace {

const QString kTripage = QStringLiteral("tripage");
const QString kTripageAuto = QStringLiteral("tripage_auto");

}  // namespace

void PayslipFigures::fill(const QJsonObject& record) {
    // Each key of the class is overwritten, so one missing from the record does not keep the
    // figure of the payslip shown before.
    for (const QString& key : kind_->amountKeys())
        amounts_.insert(key, PayrollFormat::amountOf(record.value(key)));
    tripageAuto_ = kind_->layout == PayslipKind::Layout::Driver
                       ? PayrollFormat::amountOf(record.value(kTripageAuto))
                       : common::Money();
}

void PayslipFigures::clear() {
    amounts_.clear();
    tripageAuto_ = common::Money();
}

// For a driver with basic 50,000 and tripage 10,000, gross_pay is 60,000. Tax 4,000, advance
// 1,000, breakages deducted 500 and other deductions 500 make 6,000, so salary_payable is 54,000.
// A key the layout does not know, such as net_pay for a driver, gives an empty Money and no error.
common::Money PayslipFigures::total(const QString& key) const {
    const auto sum = [this](std::initializer_list<const char*> keys) {
        common::Money result;
        // An amount never set reads as a default Money, so a blank field adds nothing.
        for (const char* k : keys)
            result += amount(QLatin1String(k));
        return result;
    };
    if (kind_->layout == PayslipKind::Layout::Driver) {
        if (key == QLatin1String("gross_pay"))
            return sum({"basic_salary", "tripage"});
        if (key == QLatin1String("total_breakages"))
            return sum({"breakages_bf", "current_breakages"});
        if (key == QLatin1String("total_deductions"))
            return sum({"tax", "salary_advance", "breakages_deducted", "other_deductions"});
        if (key == QLatin1String("salary_payable"))
            return total(QStringLiteral("gross_pay")) - total(QStringLiteral("total_deductions"));
        return {};
    }
    if (key == QLatin1String("total_earnings"))
        return sum({"basic", "kpi_incentive", "others_earning"});
    if (key == QLatin1String("total_deductions"))
        return sum({"paye", "advance", "loan"});
    if (key == QLatin1String("net_pay"))
        return total(QStringLiteral("total_earnings")) - total(QStringLiteral("total_deductions"));
    return {};
}

QString PayslipFigures::tripageMarker() const {
    if (kind_->layout != PayslipKind::Layout::Driver || tripageAuto_.kobo() <= 0)
        return {};
    // With an automatic 8,000, a typed 8,000 shows the agreeing marker; a typed 9,000 shows "auto:
    // " followed by the 8,000, not the typed figure.
    if (tripageAuto_ == amount(kTripage))
        return QStringLiteral("\u26a1 auto");
    return QStringLiteral("auto: ") + PayrollFormat::money(tripageAuto_);
}

QJsonObject PayslipFigures::body(qint64 personId, int year, int month, const QString& notes) const {
    QJsonObject body{{kind_->personKey, personId},
                     {QStringLiteral("year"), year},
                     {QStringLiteral("month"), month}};
    // Only inputs are sent; the totals are left out of the body.
    for (const QString& key : kind_->amountKeys())
        body.insert(key, PayrollFormat::json(amount(key)));
    if (kind_->layout == PayslipKind::Layout::Driver)
        body.insert(kTripageAuto, PayrollFormat::json(tripageAuto_));
    if (!notes.isEmpty())
        body.insert(QStringLiteral("notes"), notes);
    return body;
}

QJsonObject PayslipFigures::record(const QString& number, const QJsonObject& person, int year,
                                   int month) const {
    QJsonObject record{{QStringLiteral("payslip_number"), number},
                       {kind_->personObject, person},
                       {QStringLiteral("year"), year},
                       {QStringLiteral("month"), month}};
    for (const QString& key : kind_->amountKeys())
        record.insert(key, PayrollFormat::json(amount(key)));
    // The payable is written separately from the group totals. Each of these keys must be one that
    // total knows for the layout, or the printed payslip shows zero there.
    for (const PayslipGroup& group : kind_->groups)
        record.insert(group.totalKey, PayrollFormat::json(total(group.totalKey)));
    record.insert(kind_->payableKey, PayrollFormat::json(total(kind_->payableKey)));
    return record;
}

}  // namespace brenmoor::screens
