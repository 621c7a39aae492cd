/*
 * Declares the invoices screen as one widget that holds the list, the panel with its form and the
 * state they share. Rows and form lead to the same private finalize step, while the accessors let
 * outside code reach the list, form and panel.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/list/list_declaration.h"
#include "frame/list/row_action.h"
#include "frame/screen_context.h"
#include "screens/payroll/payroll_letterhead.h"
#include "screens/payroll/payroll_service.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <functional>

namespace brenmoor::frame {
class ListScreen;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class DraftActions;

class InvoiceForm;

// General invoices: the list by status, the form with its lines and running total, the
// confirmed finalize and delete, and the printed invoice.
class InvoicesScreen : public QWidget {
    Q_OBJECT

public:
    using Printer = std::function<void(const QString& html)>;

    InvoicesScreen(const frame::ScreenContext& context, PayrollService service,
                   QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(PayrollService service);
    static QList<frame::RowAction> rowActions(const QJsonObject& invoice, bool mayDelete);

    frame::ListScreen* list() const { return list_; }
    InvoiceForm* form() const { return form_; }
    frame::SidePanel* panel() const { return panel_; }
    // Replaces the function the constructor sets, so the invoice's HTML can go elsewhere; an empty
    // function turns printing off.
    void setPrinter(Printer printer) { printer_ = std::move(printer); }

    void openForm(const QJsonObject& invoice = {});

private:
    void save();
    void askFinalize(qint64 id);
    void askDelete(qint64 id);
    void print(const QJsonObject& invoice);
    void closeForm();

    frame::ScreenContext context_;
    PayrollService service_;
    // Taken once from the context's clock; each new form is dated with it.
    QDate today_;
    frame::RecordActions* actions_;
    // Receives actions_ on construction, so it must stay declared after it: members are
    // initialized in this order.
    DraftActions* drafts_;
    frame::ListScreen* list_;
    frame::SidePanel* panel_;
    InvoiceForm* form_;
    frame::FloatingWidgets floating_;
    // The record waiting to be printed; when it is empty, a due print does nothing.
    QJsonObject picked_;
    PayrollLetterhead letterhead_;
    Printer printer_;
};

}  // namespace brenmoor::screens
