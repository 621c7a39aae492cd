#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QStringList>

class ServiceReply;

namespace brenmoor::frame {

class FormField;
class SidePanel;

// The words of a record's add/edit panel: what it says while adding and while editing.
struct EditorTexts {
    QString addTitle;
    QString editTitle;
    QString addDescription;
    QString editDescription;
    QString createLabel;  // the submit button while adding
    QString updateLabel;  // and while editing
};

// The add/edit form of one kind of record in a side panel: the panel, its fields by the body
// member each edits, which record is open, and the steps every such form takes (open with the
// right words, show the field errors, save and close). An editor adds its inputs and says how
// a record fills them and what its submit sends.
class PanelEditor : public QObject {
    Q_OBJECT

public:
    SidePanel* panel() const { return panel_; }
    FormField* field(const QString& member) const { return fields_.value(member); }
    bool adding() const { return editingId_ == 0; }
    qint64 editingId() const { return editingId_; }
    // Checks the fields and, when they hold, sends the record.
    virtual void submit() = 0;

protected:
    PanelEditor(const ScreenContext& context, RecordActions* actions, EditorTexts texts,
                QObject* parent);

    // Lays out a field under the earlier ones and keeps it under `member` for its errors.
    FormField* addField(const QString& member, FormField* field);
    // Keeps it for its errors only, for fields the editor lays out itself (side by side).
    FormField* keepField(const QString& member, FormField* field);
    PanelForm& form() { return form_; }
    const ScreenContext& context() const { return context_; }
    RecordActions* actions() const { return actions_; }

    // Opens the panel for `id` (0 adds) with no errors shown.
    void openFor(qint64 id);
    // Shows `errors` under their fields; true when there are none.
    bool accept(const FieldErrors& errors);
    // Follows the submitted `reply`: the note for a create or an update, the `stale` lists
    // marked stale, and the panel closed after a success.
    void follow(ServiceReply* reply, const RecordActions::Notes& created,
                const RecordActions::Notes& updated, const QStringList& stale,
                RecordActions::SaveErrors errors = RecordActions::SaveErrors::Message);

    // Runs when the panel closes, saved or not: forget what was typed.
    virtual void clear() {}

private:
    ScreenContext context_;
    RecordActions* actions_;
    EditorTexts texts_;
    FloatingWidgets floating_;
    SidePanel* panel_;
    PanelForm form_;
    QMap<QString, FormField*> fields_;
    qint64 editingId_ = 0;
};

}  // namespace brenmoor::frame
