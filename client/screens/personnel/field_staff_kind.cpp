/*
 * Describes each field staff screen as data. named() derives the shared texts from the forms of a
 * type's name, and drivers(), tmates() and artisans() each adjust such a result once and return
 * the same object from then on. The member functions turn the role and switches into form rules,
 * filter names and the list call's query.
 */
#include "screens/personnel/field_staff_kind.h"

#include "frame/cache/list_params.h"

namespace brenmoor::screens {

// One switch settles three rules: with driverDetails the form has the licence part, the address is
// optional and blank optionals go out as null; without it all three are reversed.
StaffFormRules FieldStaffKind::formRules() const {
    StaffFormRules rules;
    rules.role = role;
    rules.addressRequired = !driverDetails;
    rules.blankOptionalsAsNull = driverDetails;
    rules.licence = driverDetails;
    rules.statusChangeDetails = false;
    return rules;
}

// listQuery() walks this list too, so a filter added here is also sent with the list call.
QStringList FieldStaffKind::filterNames() const {
    QStringList names{QStringLiteral("search"), QStringLiteral("status")};
    if (assignmentFilter)
        names.append(QStringLiteral("assigned"));
    return names;
}

// For drivers this gives role, search, status, assigned, page and per_page; for the other two
// kinds assigned is absent. A filter is appended even when its value is empty.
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

// With "Artisans" and "artisans" as the plural forms, the title is "Artisans" and the empty title
// "No artisans found". Fields not set here keep their defaults, and deleteAction defaults to
// DeleteDriver, so each new kind has to set its own.
FieldStaffKind FieldStaffKind::named(const QString& role, const QString& listKey,
                                     const QString& one, const QString& many,
                                     const QString& oneInText, const QString& manyInText) {
    FieldStaffKind k;
    k.role = role;
    k.listKey = listKey;
    k.title = many;
    k.subtitle = QStringLiteral("Manage your %1 and their information").arg(manyInText);
    k.exportFile = listKey + QStringLiteral("_export.csv");
    k.addLabel = QStringLiteral("Add ") + one;
    k.totalTitle = QStringLiteral("Total ") + many;
    k.totalNote = QStringLiteral("All ") + manyInText;
    k.searchPlaceholder = QStringLiteral("Search %1...").arg(manyInText);
    k.listTitle = QStringLiteral("All ") + many;
    k.emptyTitle = QStringLiteral("No %1 found").arg(manyInText);
    k.emptyHint = QStringLiteral("Add %1 to get started").arg(manyInText);
    k.edit = StaffEditTexts::named(one, oneInText);
    k.biodataTitle = one + QStringLiteral(" Bio Data");
    k.biodataSubtitle = QStringLiteral("View and edit bio data for all ") + manyInText;
    return k;
}

const FieldStaffKind& FieldStaffKind::drivers() {
    static const FieldStaffKind kind = [] {
        FieldStaffKind k =
            named(QStringLiteral("driver"), QStringLiteral("drivers"), QStringLiteral("Driver"),
                  QStringLiteral("Drivers"), QStringLiteral("driver"), QStringLiteral("drivers"));
        // Replaces the text from named(), which would read "Manage your drivers and their
        // information".
        k.subtitle = QStringLiteral("Manage your fleet drivers and their information");
        k.assignmentFilter = true;
        k.driverDetails = true;
        k.edit.addDescription = QStringLiteral("Add a new driver to the fleet");
        k.deleteAction = frame::GuardedAction::DeleteDriver;
        return k;
    }();
    return kind;
}

// The name keeps its capitals inside sentences, so the heading and sentence forms passed in are
// the same.
const FieldStaffKind& FieldStaffKind::tmates() {
    static const FieldStaffKind kind = [] {
        FieldStaffKind k =
            named(QStringLiteral("tmate"), QStringLiteral("tmates"), QStringLiteral("T-Mate"),
                  QStringLiteral("T-Mates"), QStringLiteral("T-Mate"), QStringLiteral("T-Mates"));
        k.edit.addDescription = QStringLiteral("Add a new T-Mate");
        // Without this line, deleting a T-Mate would carry the driver's guarded action.
        k.deleteAction = frame::GuardedAction::DeleteTmate;
        return k;
    }();
    return kind;
}

const FieldStaffKind& FieldStaffKind::artisans() {
    static const FieldStaffKind kind = [] {
        FieldStaffKind k = named(QStringLiteral("artisan"), QStringLiteral("artisans"),
                                 QStringLiteral("Artisan"), QStringLiteral("Artisans"),
                                 QStringLiteral("artisan"), QStringLiteral("artisans"));
        // Goes together with the sizes on the next line, which are the choices offered once the
        // select is out of the filter bar.
        k.pageSizeInBar = false;
        k.footerPageSizes = {25, 50, 75, 100};
        k.edit.addDescription = QStringLiteral("Add a new artisan to the team");
        k.deleteAction = frame::GuardedAction::DeleteArtisan;
        k.history = HistoryStyle{QStringLiteral("---"), QStringLiteral(" -> ")};
        return k;
    }();
    return kind;
}

}  // namespace brenmoor::screens
