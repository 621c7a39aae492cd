#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/accounting/accounting_service.h"
#include "screens/accounting/yes_no_prompt.h"

#include <QJsonObject>
#include <QWidget>

namespace brenmoor::frame {
class ListScreen;
class Query;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class VoucherForm;

// Vouchers: the list of manual and auto-posted vouchers with its filters and pager, and the
// voucher form in a side panel. Deleting a posted voucher makes the service reverse it.
class VouchersScreen : public QWidget {
    Q_OBJECT

public:
    VouchersScreen(const frame::ScreenContext& context, AccountingService service,
                   QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(AccountingService service);

    frame::ListScreen* list() const { return list_; }
    VoucherForm* form() const { return form_; }
    frame::SidePanel* panel() const { return panel_; }
    YesNoPrompt& prompt() { return prompt_; }

    // A new voucher (empty record) or the voucher to edit.
    void openVoucher(const QJsonObject& voucher);
    void runAction(const QString& id, const QJsonObject& voucher);

private:
    void submit();
    void showLedgers();

    frame::ScreenContext context_;
    AccountingService service_;
    QString today_;
    YesNoPrompt prompt_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;
    frame::Query* ledgers_;
    frame::FloatingWidgets floating_;
    frame::SidePanel* panel_;
    VoucherForm* form_;
    qint64 editing_ = 0;
};

}  // namespace brenmoor::screens
