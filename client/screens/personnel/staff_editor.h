#pragma once

#include "frame/access/access.h"
#include "frame/controls/floating_widgets.h"
#include "screens/personnel/personnel_context.h"
#include "screens/personnel/staff_form_model.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

class QWidget;

namespace brenmoor::frame {
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class StaffForm;

// The texts of a staff list's add / edit / delete flow.
struct StaffEditTexts {
    QString addTitle;
    QString editTitle;
    QString addDescription;
    QString editDescription;
    QString submitAdd;
    QString submitUpdate;
    QString created;
    QString updated;
    QString saveFailed;
    QString deleted;
    QString deleteFailed;
    QString deleteTitle;
    QString nameFallback;  // the delete question's name for a record without one

    // The texts of a type called `title` in headings ("T-Mate") and `inText` in sentences
    // ("T-Mate", "driver"); addDescription is left to the caller.
    static StaffEditTexts named(const QString& title, const QString& inText);
};

// The add / edit / delete flow of a staff list: the side panel with the staff form, the save, and
// the confirmed delete of a row. The general staff list and the worker-type lists differ here only
// in their form rules and texts.
class StaffEditor : public QObject {
    Q_OBJECT

public:
    // The panel floats over the context's overlay host, else over `screen`; answers go to
    // `screen` and none arrive once it is gone.
    StaffEditor(PersonnelContext& context, StaffFormRules rules, StaffEditTexts texts,
                QWidget* screen);

    StaffFormModel& model() { return model_; }
    StaffForm* form() const { return form_; }
    frame::SidePanel* panel() const { return panel_; }

    void openAdd();
    void openEdit(const QJsonObject& record);
    void submit();

    // Asks before deleting the row's record, which is busy until the answer.
    void askDelete(const QJsonObject& record);
    bool isDeleting(qint64 id) const;

signals:
    // A row's delete started or ended: the list draws its rows again.
    void busyChanged();

private:
    void open(const QString& title, const QString& description);

    PersonnelContext& context_;
    StaffEditTexts texts_;
    StaffFormModel model_;
    frame::SidePanel* panel_;
    frame::FloatingWidgets floating_;
    StaffForm* form_;
    frame::RecordActions* actions_;
};

}  // namespace brenmoor::screens
