#pragma once

#include "common/money.h"
#include "screens/payroll/payslip_kind.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace brenmoor::screens {

// The figures of one payslip on the form: each amount of its class in kobo, the totals the
// screen shows as the user types, the automatic trip allowance beside the typed one, and the
// body a save sends. No rounding happens here: typed amounts are read to kobo and only added.
class PayslipFigures {
public:
    explicit PayslipFigures(const PayslipKind& kind) : kind_(&kind) {}

    const PayslipKind& kind() const { return *kind_; }

    common::Money amount(const QString& key) const { return amounts_.value(key); }
    void setAmount(const QString& key, common::Money value) { amounts_.insert(key, value); }
    common::Money tripageAuto() const { return tripageAuto_; }
    void setTripageAuto(common::Money value) { tripageAuto_ = value; }

    // Every amount of the class from a preview or a stored payslip; absent or null counts as 0.
    void fill(const QJsonObject& record);
    void clear();

    // A total of the class by its record key ("gross_pay", "net_pay", ...).
    common::Money total(const QString& key) const;

    // The marker beside "Tripage": "auto: " and the automatic allowance when the typed one
    // differs from it, "auto" when they agree, nothing when there is no automatic allowance.
    QString tripageMarker() const;

    // The create and update body: the person, the period, every amount of the class (and the
    // automatic allowance of a driver), and the notes unless they are empty.
    QJsonObject body(qint64 personId, int year, int month, const QString& notes) const;

    // A record of these figures for the printed payslip: the amounts, the screen's totals and
    // the given number, person and period.
    QJsonObject record(const QString& number, const QJsonObject& person, int year, int month) const;

private:
    const PayslipKind* kind_;
    QHash<QString, common::Money> amounts_;
    common::Money tripageAuto_;
};

}  // namespace brenmoor::screens
