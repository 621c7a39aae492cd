#include "screens/personnel/field_staff_kind.h"

#include "frame/cache/list_params.h"

namespace brenmoor::screens {

StaffFormRules FieldStaffKind::formRules() const {
    StaffFormRules rules;
    rules.role = role;
    rules.addressRequired = !driverDetails;
    rules.blankOptionalsAsNull = driverDetails;
    rules.licence = driverDetails;
    rules.statusChangeDetails = false;
    return rules;
}

QStringList FieldStaffKind::filterNames() const {
    QStringList names{QStringLiteral("search"), QStringLiteral("status")};
    if (assignmentFilter)
        names.append(QStringLiteral("assigned"));
    return names;
}

QueryParams FieldStaffKind::listQuery(const frame::ListParams& params) const {
    QueryParams query{{QStringLiteral("role"), role}};
    for (const QString& name : filterNames())
        query.append({name, params.filter(name)});
    query.append({QStringLiteral("page"), params.page()});
    query.append({QStringLiteral("per_page"), params.pageSize()});
    return query;
}

const QList<QPair<QString, QString>>& assignmentChoices() {
    static const QList<QPair<QString, QString>> choices{
        {QStringLiteral("All Drivers"), QString()},
        {QStringLiteral("Assigned to Truck"), QStringLiteral("1")},
        {QStringLiteral("Unassigned"), QStringLiteral("0")}};
    return choices;
}

const FieldStaffKind& FieldStaffKind::drivers() {
    static const FieldStaffKind kind = [] {
        FieldStaffKind k;
        k.role = QStringLiteral("driver");
        k.listKey = QStringLiteral("drivers");
        k.title = QStringLiteral("Drivers");
        k.subtitle = QStringLiteral("Manage your fleet drivers and their information");
        k.exportFile = QStringLiteral("drivers_export.csv");
        k.addLabel = QStringLiteral("Add Driver");
        k.totalTitle = QStringLiteral("Total Drivers");
        k.totalNote = QStringLiteral("All drivers");
        k.searchPlaceholder = QStringLiteral("Search drivers...");
        k.assignmentFilter = true;
        k.listTitle = QStringLiteral("All Drivers");
        k.emptyTitle = QStringLiteral("No drivers found");
        k.emptyHint = QStringLiteral("Add drivers to get started");
        k.driverDetails = true;
        k.addTitle = QStringLiteral("Add New Driver");
        k.editTitle = QStringLiteral("Edit Driver");
        k.addDescription = QStringLiteral("Add a new driver to the fleet");
        k.editDescription = QStringLiteral("Update driver information");
        k.submitAdd = QStringLiteral("Add Driver");
        k.submitUpdate = QStringLiteral("Update Driver");
        k.created = QStringLiteral("Driver created successfully!");
        k.updated = QStringLiteral("Driver updated successfully!");
        k.saveFailed = QStringLiteral("Failed to save driver");
        k.deleted = QStringLiteral("Driver deleted successfully");
        k.deleteFailed = QStringLiteral("Failed to delete driver");
        k.deleteTitle = QStringLiteral("Delete Driver");
        k.nameFallback = QStringLiteral("this driver");
        k.deleteAction = frame::GuardedAction::DeleteDriver;
        k.biodataTitle = QStringLiteral("Driver Bio Data");
        k.biodataSubtitle = QStringLiteral("View and edit bio data for all drivers");
        return k;
    }();
    return kind;
}

const FieldStaffKind& FieldStaffKind::tmates() {
    static const FieldStaffKind kind = [] {
        FieldStaffKind k;
        k.role = QStringLiteral("tmate");
        k.listKey = QStringLiteral("tmates");
        k.title = QStringLiteral("T-Mates");
        k.subtitle = QStringLiteral("Manage your T-Mates and their information");
        k.exportFile = QStringLiteral("tmates_export.csv");
        k.addLabel = QStringLiteral("Add T-Mate");
        k.totalTitle = QStringLiteral("Total T-Mates");
        k.totalNote = QStringLiteral("All T-Mates");
        k.searchPlaceholder = QStringLiteral("Search T-Mates...");
        k.listTitle = QStringLiteral("All T-Mates");
        k.emptyTitle = QStringLiteral("No T-Mates found");
        k.emptyHint = QStringLiteral("Add T-Mates to get started");
        k.addTitle = QStringLiteral("Add New T-Mate");
        k.editTitle = QStringLiteral("Edit T-Mate");
        k.addDescription = QStringLiteral("Add a new T-Mate");
        k.editDescription = QStringLiteral("Update T-Mate information");
        k.submitAdd = QStringLiteral("Add T-Mate");
        k.submitUpdate = QStringLiteral("Update T-Mate");
        k.created = QStringLiteral("T-Mate created successfully!");
        k.updated = QStringLiteral("T-Mate updated successfully!");
        k.saveFailed = QStringLiteral("Failed to save T-Mate");
        k.deleted = QStringLiteral("T-Mate deleted successfully");
        k.deleteFailed = QStringLiteral("Failed to delete T-Mate");
        k.deleteTitle = QStringLiteral("Delete T-Mate");
        k.nameFallback = QStringLiteral("this T-Mate");
        k.deleteAction = frame::GuardedAction::DeleteTmate;
        k.biodataTitle = QStringLiteral("T-Mate Bio Data");
        k.biodataSubtitle = QStringLiteral("View and edit bio data for all T-Mates");
        return k;
    }();
    return kind;
}

const FieldStaffKind& FieldStaffKind::artisans() {
    static const FieldStaffKind kind = [] {
        FieldStaffKind k;
        k.role = QStringLiteral("artisan");
        k.listKey = QStringLiteral("artisans");
        k.title = QStringLiteral("Artisans");
        k.subtitle = QStringLiteral("Manage your artisans and their information");
        k.exportFile = QStringLiteral("artisans_export.csv");
        k.addLabel = QStringLiteral("Add Artisan");
        k.totalTitle = QStringLiteral("Total Artisans");
        k.totalNote = QStringLiteral("All artisans");
        k.searchPlaceholder = QStringLiteral("Search artisans...");
        k.pageSizeInBar = false;
        k.footerPageSizes = {25, 50, 75, 100};
        k.listTitle = QStringLiteral("All Artisans");
        k.emptyTitle = QStringLiteral("No artisans found");
        k.emptyHint = QStringLiteral("Add artisans to get started");
        k.addTitle = QStringLiteral("Add New Artisan");
        k.editTitle = QStringLiteral("Edit Artisan");
        k.addDescription = QStringLiteral("Add a new artisan to the team");
        k.editDescription = QStringLiteral("Update artisan information");
        k.submitAdd = QStringLiteral("Add Artisan");
        k.submitUpdate = QStringLiteral("Update Artisan");
        k.created = QStringLiteral("Artisan created successfully!");
        k.updated = QStringLiteral("Artisan updated successfully!");
        k.saveFailed = QStringLiteral("Failed to save artisan");
        k.deleted = QStringLiteral("Artisan deleted successfully");
        k.deleteFailed = QStringLiteral("Failed to delete artisan");
        k.deleteTitle = QStringLiteral("Delete Artisan");
        k.nameFallback = QStringLiteral("this artisan");
        k.deleteAction = frame::GuardedAction::DeleteArtisan;
        k.history = HistoryStyle{QStringLiteral("---"), QStringLiteral(" -> ")};
        k.biodataTitle = QStringLiteral("Artisan Bio Data");
        k.biodataSubtitle = QStringLiteral("View and edit bio data for all artisans");
        return k;
    }();
    return kind;
}

}  // namespace brenmoor::screens
