#pragma once

#include "frame/access/role.h"

#include <QList>
#include <QString>

#include <optional>

namespace brenmoor::frame {

// Actions that only a superadmin is offered. For everyone else the screen leaves the control
// out entirely: no disabled button, no message.
enum class GuardedAction {
    DeleteAdmin,
    DeleteStaff,
    DeleteDriver,
    DeleteTmate,
    DeleteArtisan,
    DeleteTruck,
    DeleteTruckBrand,
    DeleteTruckModel,
    DeleteProduct,
    RecalculateRates,
    DeleteTrip,
    DeleteMaintenanceRecord,
    DeleteOffRoadReason,
    DeleteInventoryItem,
    DeleteInventoryCategory,
    DeletePayslip,
    DeleteInvoice,
    ChangeChartOfAccounts,
    EditLedgerMappings,
    RemoveProfitLossLine,
    FinalizeProfitLoss,
    EditIncomeWeekSettings,
    EditLoadingIncome,
    FinalizeIncome,
    RemoveBudgetLine,
    FinalizeBudget,
    FinalizeRetirement,
    UseArchive,
};

// What the program offers the signed-in user, read from the session's user record. The fleet
// service enforces its own rights; these rules only shape what is shown.
class Access {
public:
    // Nobody signed in: no role, nothing extra offered.
    Access() = default;
    // Takes the raw `role` and `admin_type` of the user record (an absent type as empty text).
    Access(QString role, QString adminType);

    const QString& roleText() const { return role_; }
    const QString& adminTypeText() const { return adminType_; }
    std::optional<Role> role() const { return parseRole(role_); }
    std::optional<AdminType> adminType() const { return parseAdminType(adminType_); }

    bool isSuperadmin() const;
    // The settings page is open to superadmins and to accounting admins.
    bool mayOpenSettings() const;
    // Trip profit, the profit totals and the profitability analysis: superadmins and accounting.
    bool seesProfit() const;
    bool allows(GuardedAction action) const;
    // A quick action marked for superadmins goes to superadmins; for an admin, the action's
    // list of admin types must hold the admin's type.
    bool offersQuickAction(bool forSuperadmin, const QList<AdminType>& forAdminTypes) const;

    // "hr", "logistic", "superadmin", "admin": the label under which the role is named.
    QString roleLabel() const;
    // The label with each word capitalised, as in the header and the profile form ("Hr").
    QString roleLabelTitle() const;

private:
    QString role_;
    QString adminType_;
};

}  // namespace brenmoor::frame
