#pragma once

#include "frame/controls/date_field.h"
#include "frame/controls/field_error.h"
#include "frame/controls/form_field.h"
#include "screens/fleet/truck_form.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// The fields of the add/edit truck panel. The rules live in TruckForm; this only shows them.
class TruckEditor : public QWidget {
    Q_OBJECT

public:
    explicit TruckEditor(const frame::Look& look, QWidget* parent = nullptr);

    // The brands offered; `keep` (the edited truck's own brand) is added when it is not among
    // them any more, so editing a truck of a deactivated brand keeps its brand.
    void setBrands(const QJsonArray& brands, const QJsonObject& keep = {});
    const QJsonArray& brands() const { return brands_; }

    void setValues(const TruckFormValues& values);
    TruckFormValues values() const;
    void showErrors(const frame::FieldErrors& errors);

private:
    QLineEdit* plate_;
    QComboBox* brand_;
    QComboBox* fuel_;
    QLineEdit* year_;
    QLineEdit* odometer_;
    QComboBox* status_;
    QLineEdit* vln_;
    QLineEdit* modelNumber_;
    QLineEdit* engine_;
    QLineEdit* chassis_;
    QLineEdit* nextDue_;
    frame::DateField* lastService_;
    QMap<QString, frame::FormField*> fields_;
    QJsonArray brands_;
    qint64 wantedBrand_ = 0;
};

}  // namespace brenmoor::screens
