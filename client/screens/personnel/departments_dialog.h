#pragma once

#include "screens/personnel/dialog_card.h"

#include <QJsonObject>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brenmoor::frame {
class Query;
}

namespace brenmoor::screens {

struct PersonnelContext;

// "Manage Departments": add, rename and remove departments. Every change is made in place; the
// list is the cached departments list the bio-data form also reads.
class DepartmentsDialog : public DialogCard {
    Q_OBJECT

public:
    DepartmentsDialog(PersonnelContext& context, QWidget* host);

    void openDialog();

    // The add and save buttons need a name that is not blank.
    static bool isUsableName(const QString& name) { return !name.trimmed().isEmpty(); }

private:
    void rebuildList();
    QWidget* departmentCard(const QVariantMap& department);
    void create();
    void changed(const QString& success);

    PersonnelContext& context_;
    frame::Query* list_;
    QLineEdit* name_;
    QLineEdit* description_;
    QPushButton* add_;
    QVBoxLayout* cards_;
    qint64 editing_ = 0;
    qint64 deleting_ = 0;
};

}  // namespace brenmoor::screens
