#pragma once

#include "frame/access/access.h"
#include "screens/personnel/staff_editor.h"
#include "screens/personnel/staff_form_model.h"
#include "screens/personnel/status_history_rows.h"
#include "service/service_client.h"

#include <QList>
#include <QPair>
#include <QString>

namespace brenmoor::frame {
class ListParams;
}

namespace brenmoor::screens {

// Everything in which the drivers, T-Mates and artisans screens differ. One screen module
// serves all three; each route hands it one of these.
struct FieldStaffKind {
    QString role;     // the staff type: driver, tmate, artisan
    QString listKey;  // first element of the list's cache key
    QString title;
    QString subtitle;
    QString exportFile;
    QString addLabel;
    QString totalTitle;
    QString totalNote;
    QString searchPlaceholder;
    bool assignmentFilter = false;
    // The 20/50/100 select in the filter bar; without it a "Per page:" select with
    // `footerPageSizes` stands beside the page control while there is more than one page.
    bool pageSizeInBar = true;
    QList<int> footerPageSizes;
    QString listTitle;
    QString emptyTitle;
    QString emptyHint;
    // Licence columns and form section, current truck column, truck history.
    bool driverDetails = false;
    StaffEditTexts edit;
    frame::GuardedAction deleteAction = frame::GuardedAction::DeleteDriver;
    HistoryStyle history;
    QString biodataTitle;
    QString biodataSubtitle;

    // The texts of a type called `one` / `many` in headings and `oneInText` / `manyInText` in
    // sentences; addDescription and the switches are left to the caller.
    static FieldStaffKind named(const QString& role, const QString& listKey, const QString& one,
                                const QString& many, const QString& oneInText,
                                const QString& manyInText);

    StaffFormRules formRules() const;
    QString biodataExportFile() const { return role + QStringLiteral("_biodata_export.csv"); }
    // The list call's query: the type, then the screen's filters, page and page size.
    QueryParams listQuery(const frame::ListParams& params) const;
    // The filters in cache-key order.
    QStringList filterNames() const;

    static const FieldStaffKind& drivers();
    static const FieldStaffKind& tmates();
    static const FieldStaffKind& artisans();
};

// The assignment select of the drivers list: label and the `assigned` value sent.
const QList<QPair<QString, QString>>& assignmentChoices();

}  // namespace brenmoor::screens
