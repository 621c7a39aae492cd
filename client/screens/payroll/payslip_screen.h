#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/list/list_declaration.h"
#include "frame/list/row_action.h"
#include "frame/screen_context.h"
#include "screens/payroll/payroll_letterhead.h"
#include "screens/payroll/payroll_service.h"
#include "screens/payroll/payslip_kind.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace brenmoor::frame {
class ListScreen;
class NumberField;
class Query;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class DraftActions;

class PayslipForm;

// The payslips of one class: the list for a period with its filters, the form that builds a
// payslip from the service's preview, and the confirmed finalize and delete. One screen serves
// the four classes; the class says where they differ.
class PayslipScreen : public QWidget {
    Q_OBJECT

public:
    // Hands a finished print document on (the print window by default).
    using Printer = std::function<void(const QString& html)>;

    PayslipScreen(const frame::ScreenContext& context, const PayslipKind& kind,
                  PayrollService service, QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(const PayslipKind& kind, PayrollService service,
                                              int year);
    // The icon actions of a list row for this user.
    static QList<frame::RowAction> rowActions(const QJsonObject& payslip, bool mayDelete);

    frame::ListScreen* list() const { return list_; }
    PayslipForm* form() const { return form_; }
    frame::SidePanel* panel() const { return panel_; }
    void setPrinter(Printer printer) { printer_ = std::move(printer); }
    // The document the next print shows: the picked payslip, else the open form's figures.
    QString printDocument() const;

    // Opens the form for a new payslip, or for the stored draft `record`.
    void openForm(const QJsonObject& record = {});

private:
    void loadPreview();
    void save();
    void askFinalize(qint64 id);
    void askDelete(qint64 id);
    void print(const QJsonObject& payslip);
    void closeForm();
    QStringList staleLists() const;

    frame::ScreenContext context_;
    const PayslipKind& kind_;
    PayrollService service_;
    frame::RecordActions* actions_;
    DraftActions* drafts_;
    frame::ListScreen* list_;
    frame::NumberField* yearFilter_;
    frame::Query* people_;
    frame::SidePanel* panel_;
    PayslipForm* form_;
    frame::FloatingWidgets floating_;
    bool previewing_ = false;
    QJsonObject picked_;
    PayrollLetterhead letterhead_;
    Printer printer_;
};

}  // namespace brenmoor::screens
