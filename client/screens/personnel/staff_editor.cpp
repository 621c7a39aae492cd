/*
 * Runs adding, editing and deleting for a staff list. Opening the panel first puts the model in
 * its new or edit state and then shows it in the form; submitting goes the other way, from the
 * inputs to the model, through its checks and on to a create or update call. A delete skips the
 * form and model and works from the row's record.
 */
#include "screens/personnel/staff_editor.h"

#include "frame/controls/record_actions.h"
#include "frame/controls/side_panel.h"
#include "frame/format/formatters.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/staff_form.h"

#include <QWidget>

namespace brenmoor::screens {

// With "Driver" and "driver" this gives "Add New Driver" for a heading and "Failed to save driver"
// for a message.
StaffEditTexts StaffEditTexts::named(const QString& title, const QString& inText) {
    StaffEditTexts t;
    t.addTitle = QStringLiteral("Add New ") + title;
    t.editTitle = QStringLiteral("Edit ") + title;
    t.editDescription = QStringLiteral("Update %1 information").arg(inText);
    t.submitAdd = QStringLiteral("Add ") + title;
    t.submitUpdate = QStringLiteral("Update ") + title;
    t.created = title + QStringLiteral(" created successfully!");
    t.updated = title + QStringLiteral(" updated successfully!");
    t.saveFailed = QStringLiteral("Failed to save ") + inText;
    t.deleted = title + QStringLiteral(" deleted successfully");
    t.deleteFailed = QStringLiteral("Failed to delete ") + inText;
    t.deleteTitle = QStringLiteral("Delete ") + title;
    t.nameFallback = QStringLiteral("this ") + inText;
    return t;
}

StaffEditor::StaffEditor(PersonnelContext& context, StaffFormRules rules, StaffEditTexts texts,
                         QWidget* screen)
    : QObject(screen),
      context_(context),
      texts_(std::move(texts)),
      model_(std::move(rules), context.screen.clock.todayText()),
      actions_(new frame::RecordActions(context.screen, screen)) {
    const frame::Look& look = context.screen.look;
    // Created in the body because `floating_` is declared after `panel_`: in the initializer list
    // it would not exist yet when keep() is called.
    panel_ = floating_.keep(new frame::SidePanel(
        look, context.screen.overlayHost ? context.screen.overlayHost : screen));
    form_ = new StaffForm(look, model_, texts_.submitAdd, texts_.submitUpdate);
    panel_->setContent(form_);
    connect(form_, &StaffForm::submitted, this, &StaffEditor::submit);
    connect(form_, &StaffForm::cancelled, panel_, &frame::SidePanel::close);
    connect(actions_, &frame::RecordActions::busyChanged, this, &StaffEditor::busyChanged);
}

void StaffEditor::openAdd() {
    model_.startNew();
    open(texts_.addTitle, texts_.addDescription);
}

void StaffEditor::openEdit(const QJsonObject& record) {
    model_.startEdit(record);
    open(texts_.editTitle, texts_.editDescription);
}

// The caller prepares the model first. Loading also clears messages left by an earlier refused
// submit.
void StaffEditor::open(const QString& title, const QString& description) {
    form_->load();
    panel_->setTitle(title);
    panel_->setDescription(description);
    panel_->open();
}

void StaffEditor::submit() {
    // The checks and the request body read the model, not the inputs, so the copy comes first.
    form_->store();
    const QMap<QString, QString> errors = model_.validate();
    form_->showErrors(errors);
    if (!errors.isEmpty())
        return;
    // The model counts as editing when its id is not 0; the flag picks both the call and the
    // success text.
    const bool editing = model_.isEditing();
    form_->setBusy(true);
    ServiceReply* reply = editing ? context_.staff.update(model_.id(), model_.body())
                                  : context_.staff.create(model_.body());
    // Attached first, so the form is no longer busy when the outcome is shown.
    reply->finally(this, [this]() { form_->setBusy(false); });
    actions_->save(reply, {editing ? texts_.updated : texts_.created, texts_.saveFailed},
                   allPersonnelLists(), [this]() {
                       // The form is reloaded from an empty model before the panel closes, so the
                       // saved values do not linger in it.
                       model_.startNew();
                       form_->load();
                       panel_->close();
                   });
}

void StaffEditor::askDelete(const QJsonObject& record) {
    const qint64 id = record.value(QStringLiteral("id")).toInteger();
    const QString name = record.value(QStringLiteral("name")).toString();
    // The call sits in a lambda so that nothing is sent before the user confirms. The id is
    // captured by value, since `record` may be gone by then.
    actions_->confirmThenRun(
        id,
        frame::RecordActions::deleteQuestion(texts_.deleteTitle,
                                             name.isEmpty() ? texts_.nameFallback : name),
        [this, id]() { return context_.staff.remove(id); }, {texts_.deleted, texts_.deleteFailed},
        allPersonnelLists());
}

bool StaffEditor::isDeleting(qint64 id) const {
    return actions_->isBusy(id);
}

}  // namespace brenmoor::screens
