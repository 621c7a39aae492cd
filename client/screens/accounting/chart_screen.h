#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/accounting/accounting_service.h"
#include "screens/accounting/chart_tree.h"
#include "screens/accounting/yes_no_prompt.h"

#include <QJsonObject>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class DataTable;
class FormField;
class ListScreen;
class NumberField;
class Query;
class RecordActions;
class RecordTableModel;
class SearchablePicker;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Chart of Accounts: the tree of groups and ledgers, read by everyone; superadmins add, edit
// and delete groups and ledgers in side panels. The service judges what may go and its refusal
// is shown as it is.
class ChartScreen : public QWidget {
    Q_OBJECT

public:
    ChartScreen(const frame::ScreenContext& context, AccountingService service,
                QWidget* parent = nullptr);

    // The chart's list; the rows are `tree`'s, laid out with what is folded.
    static frame::ListDeclaration declaration(AccountingService service, ChartTree* tree,
                                              bool mayChange);

    ChartTree& tree() { return tree_; }
    frame::ListScreen* list() const { return list_; }
    frame::Query* query() const;
    frame::DataTable* table() const;
    frame::RecordTableModel* model() const;
    YesNoPrompt& prompt() { return prompt_; }

    // New group (no parent) or sub-group of `parent`; edit when `group` is given.
    void openGroup(const QJsonObject& group, const QJsonObject& parent = {});
    // New ledger in group `groupId`, or edit `ledger`.
    void openLedger(const QJsonObject& ledger, qint64 groupId = 0);
    void runAction(const QString& id, const QJsonObject& row);

    frame::SidePanel* groupPanel() const { return groupPanel_; }
    frame::SidePanel* ledgerPanel() const { return ledgerPanel_; }

private:
    void updateSubmits();
    void submitGroup();
    void submitLedger();
    void askDelete(const QJsonObject& row);

    frame::ScreenContext context_;
    AccountingService service_;
    ChartTree tree_;
    YesNoPrompt prompt_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;
    bool saving_ = false;

    frame::FloatingWidgets floating_;
    frame::SidePanel* groupPanel_;
    frame::PanelForm groupForm_;
    QLineEdit* groupName_;
    QComboBox* nature_;
    frame::FormField* natureField_;
    QLineEdit* displayOrder_;
    qint64 editingGroup_ = 0;
    QJsonValue groupParent_;

    frame::SidePanel* ledgerPanel_;
    frame::PanelForm ledgerForm_;
    frame::SearchablePicker* ledgerGroup_;
    QLineEdit* ledgerName_;
    QLineEdit* ledgerCode_;
    QLineEdit* ledgerType_;
    frame::NumberField* opening_;
    QComboBox* side_;
    QCheckBox* active_;
    frame::FormField* activeField_;
    qint64 editingLedger_ = 0;
};

}  // namespace brenmoor::screens
