/*
 * Lays out the truck form and moves its contents to and from a TruckFormValues. Each field is
 * registered under a key, and showErrors uses that key to put a message beside the right input.
 * The brand list can arrive before or after the values, so the wanted brand id is remembered and
 * selected again whenever the list is rebuilt. No input is checked here; values() hands back what
 * the widgets hold.
 */
#include "screens/fleet/truck_editor.h"

#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "frame/controls/screen_blocks.h"
#include "screens/fleet/fleet_labels.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The order here is the order in the dropdown. These strings are stored as the item data and
// returned by values(), while the user sees statusLabel's text.
const QStringList kStatuses = {QStringLiteral("active"), QStringLiteral("maintenance"),
                               QStringLiteral("out_of_service")};

}  // namespace

TruckEditor::TruckEditor(const frame::Look& look, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);

    // Registers the field for showErrors and returns it, so that it can be passed straight to a
    // layout. A field added without this would never show an error.
    const auto add = [this](const QString& key, frame::FormField* field) {
        fields_.insert(key, field);
        return field;
    };

    plate_ = new QLineEdit;
    plate_->setPlaceholderText(QStringLiteral("e.g., ABC-123XY"));
    layout->addWidget(add(QStringLiteral("plate_number"),
                          new frame::FormField(QStringLiteral("Plate Number"), true, plate_)));

    brand_ = new QComboBox;
    layout->addWidget(add(QStringLiteral("brand_id"),
                          new frame::FormField(QStringLiteral("Model/Brand"), true, brand_)));

    // The first choice carries an empty value, which stands for having no override on the truck
    // itself.
    fuel_ = frame::makeSelect({{QStringLiteral("Same as brand / model default"), QString()},
                               {QStringLiteral("Brewery"), QStringLiteral("brewery")},
                               {QStringLiteral("Yard"), QStringLiteral("yard")}});
    layout->addWidget(
        add(QStringLiteral("fuel_source"),
            new frame::FormField(
                QStringLiteral("Fuel Source Override"), false, fuel_,
                QStringLiteral("Only set this if the truck uses a different fuel source "
                               "than its brand default."))));

    year_ = new QLineEdit;
    // This is only a hint for on-screen keyboards. It does not stop other characters, so year may
    // still hold any text.
    year_->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(
        add(QStringLiteral("year"), new frame::FormField(QStringLiteral("Year"), true, year_)));

    auto* pair = new QHBoxLayout;
    pair->setSpacing(metrics::kSpaceLg);
    odometer_ = new QLineEdit;
    odometer_->setPlaceholderText(QStringLiteral("0"));
    pair->addWidget(
        add(QStringLiteral("current_odometer"),
            new frame::FormField(QStringLiteral("Initial Odometer (KM)"), true, odometer_)),
        1);
    status_ = new QComboBox;
    for (const QString& s : kStatuses)
        status_->addItem(statusLabel(s), s);
    pair->addWidget(add(QStringLiteral("status"),
                        new frame::FormField(QStringLiteral("Status"), true, status_)),
                    1);
    frame::alignTop(pair);
    layout->addLayout(pair);

    layout->addSpacing(metrics::kSpaceSm);
    layout->addWidget(frame::formSection(QStringLiteral("Vehicle Details")));

    // Builds a row of two optional text fields. The line edits are taken by reference to the
    // pointers, so the call itself sets the members.
    const auto textRow = [&](const QString& leftKey, const QString& leftLabel, QLineEdit*& left,
                             const QString& rightKey, const QString& rightLabel,
                             QLineEdit*& right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(metrics::kSpaceLg);
        left = new QLineEdit;
        right = new QLineEdit;
        row->addWidget(add(leftKey, new frame::FormField(leftLabel, false, left)), 1);
        row->addWidget(add(rightKey, new frame::FormField(rightLabel, false, right)), 1);
        frame::alignTop(row);
        layout->addLayout(row);
    };
    textRow(QStringLiteral("vehicle_license_number"), QStringLiteral("Vehicle License No."), vln_,
            QStringLiteral("model_number"), QStringLiteral("Model Number"), modelNumber_);
    textRow(QStringLiteral("engine_number"), QStringLiteral("Engine Number"), engine_,
            QStringLiteral("chassis_number"), QStringLiteral("Chassis Number"), chassis_);

    auto* last = new QHBoxLayout;
    last->setSpacing(metrics::kSpaceLg);
    nextDue_ = new QLineEdit;
    nextDue_->setPlaceholderText(QStringLiteral("e.g., 60000"));
    last->addWidget(
        add(QStringLiteral("next_due_at_km"),
            new frame::FormField(QStringLiteral("Next Service Due (KM)"), false, nextDue_)),
        1);
    lastService_ = new frame::DateField(look, QStringLiteral("Not set"));
    last->addWidget(
        add(QStringLiteral("initial_last_service_date"),
            new frame::FormField(QStringLiteral("Initial Last Service Date"), false, lastService_)),
        1);
    frame::alignTop(last);
    layout->addLayout(last);

    // Puts the placeholder row in the dropdown, so there is something to show before the first
    // brands arrive.
    setBrands({});
}

// Rebuilds the dropdown without losing the selection. If setValues asked for brand 7 before the
// list came, nothing is chosen yet, so wantedBrand_ brings up 7 once it is listed. If the user has
// since picked 9, that is read first and 9 is selected again.
void TruckEditor::setBrands(const QJsonArray& brands, const QJsonObject& keep) {
    const qint64 chosen = brand_->count() > 0 ? brand_->currentData().toLongLong() : wantedBrand_;
    brands_ = brands;
    // With no record to keep, the missing id reads as 0 and the search below is skipped.
    const qint64 keepId = qint64(keep.value(QLatin1String("id")).toDouble());
    if (keepId != 0) {
        bool present = false;
        for (const QJsonValue& b : brands_)
            present =
                present || qint64(b.toObject().value(QLatin1String("id")).toDouble()) == keepId;
        if (!present)
            brands_.append(keep);
    }
    // Clearing drops the current selection, which is why it was read at the top.
    brand_->clear();
    brand_->addItem(QStringLiteral("Select model/brand..."), qint64(0));
    for (const QJsonValue& b : brands_) {
        const QJsonObject brand = b.toObject();
        brand_->addItem(TruckForm::brandChoiceLabel(brand),
                        qint64(brand.value(QLatin1String("id")).toDouble()));
    }
    frame::selectValue(brand_, chosen != 0 ? chosen : wantedBrand_);
}

void TruckEditor::setValues(const TruckFormValues& v) {
    plate_->setText(v.plateNumber);
    // Remembered because the brand may not be in the dropdown yet; setBrands falls back to it
    // later.
    wantedBrand_ = v.brandId;
    frame::selectValue(brand_, v.brandId);
    frame::selectValue(fuel_, v.fuelSource);
    year_->setText(v.year);
    odometer_->setText(v.odometer);
    frame::selectValue(status_, v.status);
    vln_->setText(v.vehicleLicenseNumber);
    modelNumber_->setText(v.modelNumber);
    engine_->setText(v.engineNumber);
    chassis_->setText(v.chassisNumber);
    nextDue_->setText(v.nextDueAtKm);
    lastService_->setText(v.initialLastServiceDate);
    // Messages left from the previous truck or attempt must not stay beside the new values.
    showErrors({});
}

// Texts are returned as typed, without trimming or conversion. The placeholder row gives brand id
// 0, meaning no brand is chosen.
TruckFormValues TruckEditor::values() const {
    TruckFormValues v;
    v.plateNumber = plate_->text();
    v.brandId = brand_->currentData().toLongLong();
    v.fuelSource = fuel_->currentData().toString();
    v.year = year_->text();
    v.odometer = odometer_->text();
    v.status = status_->currentData().toString();
    v.vehicleLicenseNumber = vln_->text();
    v.modelNumber = modelNumber_->text();
    v.engineNumber = engine_->text();
    v.chassisNumber = chassis_->text();
    v.nextDueAtKm = nextDue_->text();
    v.initialLastServiceDate = lastService_->text();
    return v;
}

// Goes through all registered fields and not just those with errors, so old messages are replaced
// too. An error whose key has no field here is not shown by this form.
void TruckEditor::showErrors(const frame::FieldErrors& errors) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setError(frame::messageFor(errors, it.key()));
}

}  // namespace brenmoor::screens
