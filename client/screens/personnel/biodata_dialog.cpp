/*
 * Lets the user edit one person's bio data in a dialog. openFor() loads the record into the form
 * model and builds new widgets from it; each change by the user goes straight back into the model,
 * and save() sends what the model holds without reading the widgets. The department choices come
 * separately through a cache query, so their box is filled on opening and again whenever that
 * query changes. setBusy() brackets the request and keeps the dialog from being closed while it
 * runs.
 */
#include "screens/personnel/biodata_dialog.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "screens/personnel/personnel_context.h"
#include "service/error_message.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

// The context is kept by reference and must outlive the dialog, while the list of refreshes is
// taken over by value. The department query lives as long as the dialog, but has a key only from
// openFor() until the dialog closes.
BiodataDialog::BiodataDialog(PersonnelContext& context, QStringList refreshes, QWidget* host)
    : DialogCard(context.screen.look, host, 640),
      context_(context),
      refreshes_(std::move(refreshes)),
      departments_(new frame::Query(&context.screen.cache, this)) {
    setTitle(QStringLiteral("Edit Bio Data"));
    connect(departments_, &frame::Query::changed, this, &BiodataDialog::fillDepartments);
    connect(this, &DialogCard::closed, departments_, &frame::Query::clear);
}

// The order matters: the widgets take their first texts from the model, so the model starts first,
// and setBusy() acts on the buttons that buildForm() has just made.
void BiodataDialog::openFor(const QJsonObject& record) {
    model_.start(record);
    setDescription(QStringLiteral("Update bio data for ") + model_.name());
    buildForm();
    setBusy(false);
    open();
    departments_->setKey({QStringLiteral("departments")}, context_.departmentsFetch());
    // The new department box is empty, so it is filled at once from whatever the query already
    // holds; later results arrive through the changed signal.
    fillDepartments();
}

// Runs on each opening, so department_, cancel_ and submit_ point to the widgets of the latest
// form. The small builders below make a control that is already tied to its model field.
void BiodataDialog::buildForm() {
    const frame::Look& look = context_.screen.look;
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, metrics::kSpaceSm, 0);
    layout->setSpacing(metrics::kSpaceLg);

    auto* name = new QLabel(model_.name(), form);
    name->setProperty("role", QStringLiteral("card-title"));
    layout->addWidget(name);

    // textEdited fires for typing but not for setText(), so putting in the stored value doesn't
    // count as a user's edit. That matters because the model sends an emptied field differently
    // from one that was never touched.
    auto text = [this](const QString& field) {
        auto* edit = new QLineEdit;
        edit->setText(model_.value(field));
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& value) { model_.edit(field, value); });
        return edit;
    };
    auto date = [this, &look](const QString& field) {
        auto* edit = new frame::DateField(look);
        edit->setText(model_.value(field));
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& value) { model_.edit(field, value); });
        return edit;
    };
    // The box shows a capitalised label but keeps the raw value as item data, so "married" reads
    // "Married" and is still sent as "married". The dash carries an empty value, and picking it
    // clears the field.
    auto choice = [this](const QString& field, const QStringList& values) {
        auto* box = new QComboBox;
        box->addItem(QStringLiteral("\u2014"), QString());
        for (const QString& value : values)
            box->addItem(value.left(1).toUpper() + value.mid(1), value);
        // findData() gives -1 for a value that isn't in the list, which max() turns into the dash
        // at index 0. The model keeps the stored value in that case, because activated fires only
        // when the user picks an entry.
        box->setCurrentIndex(std::max(0, box->findData(model_.value(field))));
        connect(box, &QComboBox::activated, this,
                [this, box, field]() { model_.edit(field, box->currentData().toString()); });
        return box;
    };
    // Each row has a grid of its own with equally stretched columns, so a row of two fields splits
    // in halves and a row of three in thirds, without lining up with the rows around it.
    auto row = [&](const QList<QPair<QString, QWidget*>>& cells) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(metrics::kSpaceMd);
        for (int i = 0; i < cells.size(); ++i) {
            grid->addWidget(new frame::FormField(cells[i].first, cells[i].second), 0, i);
            grid->setColumnStretch(i, 1);
        }
        layout->addLayout(grid);
    };
    auto section = [&](const QString& title) {
        auto* heading = new QLabel(title, form);
        heading->setProperty("role", QStringLiteral("card-title"));
        layout->addSpacing(metrics::kSpaceXs);
        layout->addWidget(heading);
    };

    row({{QStringLiteral("Staff Code"), text(QStringLiteral("staff_code"))},
         {QStringLiteral("NIN"), text(QStringLiteral("nin"))}});
    // This box stays empty here and is filled by fillDepartments(). It bypasses the text fields
    // and stores a number in the model, where 0 means no department.
    department_ = new QComboBox;
    connect(department_, &QComboBox::activated, this,
            [this]() { model_.setDepartmentId(department_->currentData().toLongLong()); });
    row({{QStringLiteral("Department"), department_}});
    row({{QStringLiteral("Gender"),
          choice(QStringLiteral("gender"), {QStringLiteral("male"), QStringLiteral("female")})},
         {QStringLiteral("Date of Birth"), date(QStringLiteral("date_of_birth"))},
         {QStringLiteral("Marital Status"),
          choice(QStringLiteral("marital_status"),
                 {QStringLiteral("single"), QStringLiteral("married"), QStringLiteral("divorced"),
                  QStringLiteral("widowed")})}});
    row({{QStringLiteral("Email"), text(QStringLiteral("email"))}});
    row({{QStringLiteral("State of Origin"), text(QStringLiteral("state_of_origin"))},
         {QStringLiteral("LGA"), text(QStringLiteral("lga"))}});
    row({{QStringLiteral("Religion"), text(QStringLiteral("religion"))}});
    section(QStringLiteral("Next of Kin"));
    row({{QStringLiteral("Name"), text(QStringLiteral("next_of_kin_name"))},
         {QStringLiteral("Relationship"), text(QStringLiteral("next_of_kin_relationship"))},
         {QStringLiteral("Phone"), text(QStringLiteral("next_of_kin_phone"))}});
    section(QStringLiteral("Bank Details"));
    row({{QStringLiteral("Bank Name"), text(QStringLiteral("bank_name"))},
         {QStringLiteral("Account Number"), text(QStringLiteral("account_number"))}});

    // The buttons stay under the scrolled form, in view however long it is.
    auto* footer = new QWidget;
    cancel_ = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel_->setProperty("variant", QStringLiteral("secondary"));
    submit_ = new frame::BusyButton(look, QStringLiteral("Save Bio Data"), QString(),
                                    QStringLiteral("text-inverse"), false, footer);
    submit_->setProperty("variant", QStringLiteral("primary"));
    submit_->setIcon(QIcon());
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(submit_);
    connect(cancel_, &QPushButton::clicked, this, &DialogCard::close);
    connect(submit_, &QPushButton::clicked, this, &BiodataDialog::save);
    setContent(form);
    setFooter(footer);
}

// Rebuilds the department box from the query and selects the model's department again. It can run
// while the user is editing, and a choice already made survives because it was stored in the model
// and not only in the box.
void BiodataDialog::fillDepartments() {
    if (!department_)
        return;
    const QSignalBlocker block(department_);
    department_->clear();
    department_->addItem(QStringLiteral("\u2014 No Department \u2014"), 0);
    for (const QVariant& item :
         QJsonValue::fromVariant(departments_->data()).toArray().toVariantList()) {
        const QVariantMap d = item.toMap();
        department_->addItem(d.value(QStringLiteral("name")).toString(),
                             d.value(QStringLiteral("id")).toLongLong());
    }
    // Until the list has arrived, a stored department such as 7 isn't found and the box shows the
    // "No Department" entry. The model still holds 7, so saving at that moment keeps it, and the
    // next fill selects it.
    department_->setCurrentIndex(std::max(0, department_->findData(model_.departmentId())));
}

// Sends the whole form, not just the changed fields. If the request fails, the dialog stays open
// with the user's input still in the model, so the save can be tried again.
void BiodataDialog::save() {
    setBusy(true);
    context_.staff.update(model_.staffId(), model_.body())
        ->then(
            this,
            [this](const QJsonValue&) {
                // The busy state ends before close(), since setBusy(true) had made the dialog not
                // closable.
                setBusy(false);
                context_.screen.app.notifier.success(QStringLiteral("Bio data updated"));
                close();
                context_.screen.cache.invalidateResources(refreshes_);
                emit saved();
            },
            [this](const ServiceError& error) {
                setBusy(false);
                context_.screen.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to update bio data")));
            });
}

// The buttons are null until the first buildForm(), hence the checks.
void BiodataDialog::setBusy(bool busy) {
    setClosable(!busy);
    if (submit_)
        submit_->setBusy(busy);
    if (cancel_)
        cancel_->setEnabled(!busy);
}

}  // namespace brenmoor::screens
