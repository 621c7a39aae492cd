/*
 * Lays out the inputs of a staff record and moves their text between the widgets and the
 * StaffFormModel it refers to. load() fills the widgets from the model and store() copies them
 * back; the status box also writes its choice at once, because the status change panel depends on
 * it. Field messages arrive through a map keyed by the names validate() uses. Submitting and
 * cancelling are only signalled, so a handler of submitted() has to call store() before it reads
 * the model.
 */
#include "screens/personnel/staff_form.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "screens/personnel/employment_status.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "frame/controls/number_field.h"

namespace brenmoor::screens {

// The model is held by reference and must outlive the form. Its rules are read once, here, so the
// licence section is fixed for the form's life. The inputs show no record until load() runs.
StaffForm::StaffForm(const frame::Look& look, StaffFormModel& model, QString submitAdd,
                     QString submitUpdate, QWidget* parent)
    : QWidget(parent),
      model_(model),
      submitAdd_(std::move(submitAdd)),
      submitUpdate_(std::move(submitUpdate)) {
    const StaffFormRules& rules = model.rules();
    using Mark = frame::FormField::Mark;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceLg);
    // The key ties the input to its message: showErrors() looks it up in the map from validate(),
    // so both must spell it alike.
    auto add = [&](const QString& key, const QString& label, QWidget* input, Mark mark) {
        auto* field = new frame::FormField(label, input, mark, QString(), this);
        fields_.insert(key, field);
        layout->addWidget(field);
        return field;
    };

    name_ = new QLineEdit;
    phone_ = new QLineEdit;
    address_ = new QLineEdit;
    status_ = new QComboBox;
    // The label is what the user sees; the raw value travels as item data, which load() searches
    // and store() reads.
    for (const QString& value : employment_status::values())
        status_->addItem(employment_status::label(value), value);
    employmentDate_ = new frame::DateField(look);
    salary_ = new frame::NumberField(2);
    salary_->setPlaceholderText(QStringLiteral("0.00"));

    add(QStringLiteral("name"), QStringLiteral("Full Name"), name_, Mark::Required);
    add(QStringLiteral("phone_number"), QStringLiteral("Phone Number"), phone_, Mark::Required);
    add(QStringLiteral("address"), QStringLiteral("Address"), address_,
        rules.addressRequired ? Mark::Required : Mark::None);
    add(QStringLiteral("status"), QStringLiteral("Status"), status_, Mark::Required);

    // The effective date and reason of a status change, while the status differs.
    statusChange_ = new QFrame(this);
    statusChange_->setProperty("role", QStringLiteral("panel"));
    auto* changeLayout = new QVBoxLayout(statusChange_);
    changeLayout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                     metrics::kSpaceLg);
    changeLayout->setSpacing(metrics::kSpaceMd);
    auto* changeHeading = new QLabel(QStringLiteral("Status Change Details"), statusChange_);
    changeHeading->setProperty("role", QStringLiteral("card-title"));
    changeLayout->addWidget(changeHeading);
    changedAt_ = new frame::DateField(look);
    // The date and the notes bypass add() and so are not in fields_: showErrors() cannot put a
    // message on them.
    changeLayout->addWidget(new frame::FormField(QStringLiteral("Date this change took effect"),
                                                 changedAt_, Mark::Required, QString(),
                                                 statusChange_));
    notes_ = new QPlainTextEdit;
    notes_->setPlaceholderText(
        QStringLiteral("e.g. Annual leave approved, Disciplinary action..."));
    notes_->setFixedHeight(64);
    changeLayout->addWidget(new frame::FormField(QStringLiteral("Reason / Notes"), notes_,
                                                 Mark::Optional, QString(), statusChange_));
    layout->addWidget(statusChange_);
    statusChange_->hide();

    add(QStringLiteral("employment_date"), QStringLiteral("Employment Date"), employmentDate_,
        Mark::Required);
    add(QStringLiteral("base_salary"), QStringLiteral("Base Salary"), salary_, Mark::Required);

    // Without the licence rule both pointers stay null. load() and store() test only
    // licenseNumber_, so the two inputs must be created together.
    if (rules.licence) {
        auto* heading = new QLabel(QStringLiteral("License Information"), this);
        heading->setProperty("role", QStringLiteral("card-title"));
        layout->addSpacing(metrics::kSpaceXs);
        layout->addWidget(heading);
        licenseNumber_ = new QLineEdit;
        licenseExpiry_ = new frame::DateField(look);
        add(QStringLiteral("license_number"), QStringLiteral("License Number"), licenseNumber_,
            Mark::None);
        add(QStringLiteral("license_expiry"), QStringLiteral("License Expiry"), licenseExpiry_,
            Mark::None);
    }
    layout->addStretch(1);

    // Named so that the side panel pins the buttons under the scrolling fields.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("panelFooter"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel_->setProperty("variant", QStringLiteral("secondary"));
    submit_ = new frame::BusyButton(look, submitAdd_, QString(), QStringLiteral("text-inverse"),
                                    false, footer);
    submit_->setProperty("variant", QStringLiteral("primary"));
    submit_->setIcon(QIcon());
    submit_->setDefault(true);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(metrics::kSpaceSm);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(submit_);
    layout->addWidget(footer);

    // The model is written before the panel is updated, since the panel compares the model's
    // status with the stored one. With "active" stored, choosing "on_leave" opens the panel and
    // going back to "active" closes it; a date or reason typed meanwhile stays in the hidden
    // inputs.
    connect(status_, &QComboBox::currentIndexChanged, this, [this]() {
        model_.values.status = status_->currentData().toString();
        updateStatusChangePanel();
    });
    connect(cancel_, &QPushButton::clicked, this, &StaffForm::cancelled);
    connect(submit_, &QPushButton::clicked, this, &StaffForm::submitted);
    // Enter in one of these four inputs submits just as the button does; the date inputs and the
    // notes are not connected here.
    for (QLineEdit* edit : {name_, phone_, address_, static_cast<QLineEdit*>(salary_)})
        connect(edit, &QLineEdit::returnPressed, this, &StaffForm::submitted);
}

// Overwrites whatever was typed, so it belongs after startNew() or startEdit() on the model, not
// in the middle of an edit.
void StaffForm::load() {
    const StaffFormValues& v = model_.values;
    name_->setText(v.name);
    phone_->setText(v.phoneNumber);
    address_->setText(v.address);
    // Changing the index would run the handler that writes the status into the model. The block
    // lasts until the function ends, which is why the panel is updated by hand in the last line.
    const QSignalBlocker block(status_);
    // findData() gives -1 for a status that is not in the box; max() turns that into 0, the first
    // entry.
    status_->setCurrentIndex(std::max(0, status_->findData(v.status)));
    employmentDate_->setText(v.employmentDate);
    salary_->setText(v.baseSalary);
    changedAt_->setText(v.changedAt);
    notes_->setPlainText(v.notes);
    if (licenseNumber_) {
        licenseNumber_->setText(v.licenseNumber);
        licenseExpiry_->setText(v.licenseExpiry);
    }
    // The caption follows the model's mode, so the same form serves adding and editing.
    submit_->setText(model_.isEditing() ? submitUpdate_ : submitAdd_);
    // An empty map has no message for any key, which blanks every field.
    showErrors({});
    updateStatusChangePanel();
}

// Text is copied as typed, untrimmed; the model trims where it checks. Without this call the model
// still holds the values from the last load(), apart from the status.
void StaffForm::store() {
    StaffFormValues& v = model_.values;
    v.name = name_->text();
    v.phoneNumber = phone_->text();
    v.address = address_->text();
    v.status = status_->currentData().toString();
    v.employmentDate = employmentDate_->text();
    v.baseSalary = salary_->text();
    v.changedAt = changedAt_->text();
    v.notes = notes_->toPlainText();
    if (licenseNumber_) {
        v.licenseNumber = licenseNumber_->text();
        v.licenseExpiry = licenseExpiry_->text();
    }
}

// Visits every registered field, not just those with an error: a missing key yields an empty
// string, so a message from an earlier attempt disappears once its field is right. Keys without a
// field are ignored.
void StaffForm::showErrors(const QMap<QString, QString>& errors) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setError(errors.value(it.key()));
}

// Finds the inputs by type through all descendants, so ones nested inside form fields are reached
// without a list to maintain. When busy ends, the caption is chosen again from the model's mode.
void StaffForm::setBusy(bool busy) {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            w->setEnabled(!busy);
    }
    cancel_->setEnabled(!busy);
    submit_->setBusy(busy);
    submit_->setText(busy ? QStringLiteral("Saving...")
                          : (model_.isEditing() ? submitUpdate_ : submitAdd_));
}

void StaffForm::updateStatusChangePanel() {
    statusChange_->setVisible(model_.showsStatusChangeDetails());
}

}  // namespace brenmoor::screens
