#pragma once

#include "frame/controls/panel_editor.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {

// A record that is a name and a description (an inventory category, an off-road reason): the
// words of its form and what checks and sends it.
struct NamedRecordForm {
    EditorTexts texts;
    QString nameMember;  // the body member the name is sent as, for its error
    QString nameLabel;
    QString namePlaceholder;
    QString descriptionLabel;
    QString descriptionPlaceholder;
    int descriptionHeight = 72;
    std::function<QString(const QJsonObject&)> nameOf;
    std::function<FieldErrors(const QString& name, const QString& description)> validate;
    std::function<ServiceReply*(qint64 id, const QString& name, const QString& description)> save;
    RecordActions::Notes created;
    RecordActions::Notes updated;
    QStringList stale;
};

// The side-panel form of such a record.
class NamedRecordEditor : public PanelEditor {
    Q_OBJECT

public:
    NamedRecordEditor(const ScreenContext& context, RecordActions* actions, NamedRecordForm form,
                      QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds
    QLineEdit* nameInput() const { return name_; }
    void submit() override;

private:
    void clear() override;

    NamedRecordForm declared_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
};

}  // namespace brenmoor::frame
