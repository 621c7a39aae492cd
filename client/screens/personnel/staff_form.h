#pragma once

#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "screens/personnel/staff_form_model.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace brenmoor::frame {
class BusyButton;
class Look;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The add/edit form of a staff record, shown in the side panel. It shows what its model holds and
// writes the user's input back; the model decides what is refused and what is sent.
class StaffForm : public QWidget {
    Q_OBJECT

public:
    StaffForm(const frame::Look& look, StaffFormModel& model, QString submitAdd,
              QString submitUpdate, QWidget* parent = nullptr);

    // Shows the model's values and clears the messages.
    void load();
    // Copies the inputs into the model.
    void store();
    void showErrors(const QMap<QString, QString>& errors);
    void setBusy(bool busy);

signals:
    void submitted();
    void cancelled();

private:
    void updateStatusChangePanel();

    StaffFormModel& model_;
    QString submitAdd_;
    QString submitUpdate_;
    QLineEdit* name_;
    QLineEdit* phone_;
    QLineEdit* address_;
    QComboBox* status_;
    QWidget* statusChange_;
    frame::DateField* changedAt_;
    QPlainTextEdit* notes_;
    frame::DateField* employmentDate_;
    QLineEdit* salary_;
    QLineEdit* licenseNumber_ = nullptr;
    frame::DateField* licenseExpiry_ = nullptr;
    QMap<QString, frame::FormField*> fields_;
    QPushButton* cancel_;
    frame::BusyButton* submit_;
};

}  // namespace brenmoor::screens
