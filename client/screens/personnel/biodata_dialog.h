#pragma once

#include "screens/personnel/biodata_form_model.h"
#include "screens/personnel/dialog_card.h"

#include <QStringList>

class QComboBox;
class QPushButton;

namespace brenmoor::frame {
class BusyButton;
class Query;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

struct PersonnelContext;

// "Edit Bio Data": the fifteen bio-data fields of one person, saved with one PUT. After a save
// it marks stale the lists named in `refreshes`.
class BiodataDialog : public DialogCard {
    Q_OBJECT

public:
    BiodataDialog(PersonnelContext& context, QStringList refreshes, QWidget* host);

    void openFor(const QJsonObject& record);
    const BiodataFormModel& model() const { return model_; }

signals:
    void saved();

private:
    void buildForm();
    void fillDepartments();
    void save();
    void setBusy(bool busy);

    PersonnelContext& context_;
    QStringList refreshes_;
    BiodataFormModel model_;
    frame::Query* departments_;
    QComboBox* department_ = nullptr;
    QPushButton* cancel_ = nullptr;
    frame::BusyButton* submit_ = nullptr;
    bool loading_ = false;
};

}  // namespace brenmoor::screens
