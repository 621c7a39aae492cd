#include "frame/controls/panel_editor.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/side_panel.h"
#include "service/service_reply.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

PanelEditor::PanelEditor(const ScreenContext& context, RecordActions* actions, EditorTexts texts,
                         QObject* parent)
    : QObject(parent),
      context_(context),
      actions_(actions),
      texts_(std::move(texts)),
      panel_(floating_.keep(new SidePanel(context.look, context.overlayHost))),
      form_(makePanelForm(context.look, texts_.createLabel)) {
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, [this]() { submit(); });
    connect(panel_, &SidePanel::closed, this, [this]() {
        editingId_ = 0;
        clear();
        showFieldErrors(fields_, {});
    });
}

FormField* PanelEditor::addField(const QString& member, FormField* field) {
    form_.fields->addWidget(keepField(member, field));
    return field;
}

FormField* PanelEditor::keepField(const QString& member, FormField* field) {
    fields_.insert(member, field);
    return field;
}

void PanelEditor::openFor(qint64 id) {
    editingId_ = id;
    showFieldErrors(fields_, {});
    const bool add = adding();
    panel_->setTitle(add ? texts_.addTitle : texts_.editTitle);
    panel_->setDescription(add ? texts_.addDescription : texts_.editDescription);
    form_.submit->setText(add ? texts_.createLabel : texts_.updateLabel);
    panel_->open();
}

bool PanelEditor::accept(const FieldErrors& errors) {
    showFieldErrors(fields_, errors);
    return errors.isEmpty();
}

void PanelEditor::follow(ServiceReply* reply, const RecordActions::Notes& created,
                         const RecordActions::Notes& updated, const QStringList& stale,
                         RecordActions::SaveErrors errors) {
    actions_->save(
        reply, adding() ? created : updated, stale, [this]() { panel_->close(); }, errors);
    showSaving(form_, reply);
}

}  // namespace brenmoor::frame
