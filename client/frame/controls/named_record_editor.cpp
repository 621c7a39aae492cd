/*
 * Builds a two-input panel form from a declaration and drives it through PanelEditor. open() fills
 * the inputs and passes on the record's id; submit() runs the declared check and, if that is
 * accepted, hands the reply of the declared save to follow() with the notes for either outcome.
 */
#include "frame/controls/named_record_editor.h"

#include "frame/controls/form_field.h"
#include "frame/format/json_fields.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace brenmoor::frame {

// The base is initialised before the members, so form.texts is read before form is moved from; the
// body must use declared_, not form.
NamedRecordEditor::NamedRecordEditor(const ScreenContext& context, RecordActions* actions,
                                     NamedRecordForm form, QObject* parent)
    : PanelEditor(context, actions, form.texts, parent), declared_(std::move(form)) {
    name_ = new QLineEdit;
    name_->setPlaceholderText(declared_.namePlaceholder);
    description_ = new QPlainTextEdit;
    description_->setPlaceholderText(declared_.descriptionPlaceholder);
    description_->setFixedHeight(declared_.descriptionHeight);
    addField(declared_.nameMember, new FormField(declared_.nameLabel, true, name_));
    addField(QStringLiteral("description"),
             new FormField(declared_.descriptionLabel, false, description_));
}

void NamedRecordEditor::open(const QJsonObject& record) {
    // nameOf is called only with a record that has members, so a declaration need not handle the
    // empty one that means adding.
    name_->setText(record.isEmpty() ? QString() : declared_.nameOf(record));
    description_->setPlainText(record.value(QLatin1String("description")).toString());
    openFor(recordId(record));
    name_->setFocus();
}

void NamedRecordEditor::submit() {
    const QString name = name_->text();
    const QString description = description_->toPlainText();
    // A refused check returns before save is called, so no request is started.
    if (!accept(declared_.validate(name, description)))
        return;
    follow(declared_.save(editingId(), name, description), declared_.created, declared_.updated,
           declared_.stale);
}

void NamedRecordEditor::clear() {
    name_->clear();
    description_->clear();
}

}  // namespace brenmoor::frame
