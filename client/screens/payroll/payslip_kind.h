#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// One amount of a payslip: the field's key in the record and body, and its label on the form.
struct PayslipAmount {
    QString key;
    QString label;
};

// A group of the payslip form: its heading, the amounts typed into it and the total under it.
struct PayslipGroup {
    QString heading;
    QList<PayslipAmount> amounts;
    QString totalKey;
    QString totalLabel;
};

// Everything in which the four payslip classes differ, so that one screen, one form model and
// one printed document serve them all.
struct PayslipKind {
    enum class Layout { Driver, Staff };

    QString name;  // "driver", "staff", "tmate", "others": the operation names' stem
    Layout layout = Layout::Staff;
    QString servicePath;   // "/payroll/driver-payslips"
    QString resource;      // the head of the list's cache keys
    QString personKey;     // "driver_id" or "staff_id"
    QString personObject;  // "driver" or "staff"
    QString heading;
    QString subline;
    QString personLabel;
    QString personPlaceholder;
    QString personColumn;
    QString staffRole;          // asked of the staff list; empty: everyone
    QStringList excludedRoles;  // dropped from the staff list
    bool roleInEntry = false;   // "Name (role)" in the person choice
    QString createTitle;
    QString editTitle;
    QString formLine;
    QString saveSuccess;
    QString saveFallback;
    QString numberPrefix;  // "PS-DRV-": an unsaved stored payslip prints prefix, year, "-???"
    QString boxText;       // "PAY SLIP"
    QString designation;   // fixed designation in print; empty: the person's role
    int printWidth = 600;  // the printed column, in pixels
    QList<PayslipGroup> groups;
    QString payableKey;    // "salary_payable" or "net_pay"
    QString payableLabel;  // "Salary Payable" or "Net Pay"
    // The list's amount columns: head and key.
    QList<PayslipAmount> listAmounts;

    // Every amount typed into the form, in the order of the body.
    QStringList amountKeys() const;

    static const PayslipKind& driver();
    static const PayslipKind& staff();
    static const PayslipKind& tmate();
    static const PayslipKind& others();
};

}  // namespace brenmoor::screens
