#pragma once

#include "frame/screen_context.h"
#include "screens/accounting/accounting_service.h"

#include <QHash>
#include <QJsonArray>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace brenmoor::frame {
class BusyButton;
class Query;
class SearchablePicker;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Ledger Mappings: each key that auto-posting uses, by category, with the ledger it posts to.
// Choices change only the edits on screen until "Save All Mappings".
class MappingsScreen : public QWidget {
    Q_OBJECT

public:
    MappingsScreen(const frame::ScreenContext& context, AccountingService service,
                   QWidget* parent = nullptr);

    const QHash<QString, QString>& edits() const { return edits_; }
    frame::SearchablePicker* picker(const QString& key) const { return pickers_.value(key); }
    frame::BusyButton* saveButton() const { return save_; }
    void choose(const QString& key, const QString& ledgerId);
    void save();

private:
    void takeMappings();
    void showMappings();
    void updateSave();

    frame::ScreenContext context_;
    AccountingService service_;
    frame::Query* mappings_;
    frame::Query* ledgers_;
    frame::BusyButton* save_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QJsonArray list_;
    QHash<QString, QString> edits_;
    QHash<QString, frame::SearchablePicker*> pickers_;
    bool saving_ = false;
};

}  // namespace brenmoor::screens
