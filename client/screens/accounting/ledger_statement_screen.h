/*
 * Declares a screen that fetches a ledger statement on request and keeps it for display and
 * output. A caller in code selects a ledger with choose, then calls viewStatement, and finds the
 * result in statement() once the reply has arrived.
 */
#pragma once

#include "frame/screen_context.h"
#include "screens/accounting/accounting_service.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace brenmoor::frame {
class BusyButton;
class DataTable;
class DateField;
class Query;
class RecordTableModel;
class SearchablePicker;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class ReportOutputs;

class LedgerStatement;

// Ledger Statement: one ledger's posted lines over a period with the running balance, fetched
// only when asked, and its workbook, CSV file and print.
class LedgerStatementScreen : public QWidget {
    Q_OBJECT

public:
    LedgerStatementScreen(const frame::ScreenContext& context, AccountingService service,
                          QWidget* parent = nullptr);
    ~LedgerStatementScreen() override;

    // The widgets handed out here stay owned by the screen through their Qt parents, so callers
    // must not delete them.
    frame::SearchablePicker* ledgerPicker() const { return ledger_; }
    frame::DateField* fromField() const { return from_; }
    frame::DateField* toField() const { return to_; }
    frame::BusyButton* viewButton() const { return view_; }
    frame::DataTable* table() const { return table_; }
    frame::RecordTableModel* model() const { return model_; }
    // Null until a load succeeds and again after another ledger is picked. The pointer is good
    // until the next such change.
    const LedgerStatement* statement() const { return statement_.get(); }

    void choose(qint64 ledgerId);
    void viewStatement();
    QString exportWorkbook();
    QString exportCsv();
    QString printHtml() const;

private:
    void showLedgers();
    void showStatement();
    void updateButton();

    frame::ScreenContext context_;
    AccountingService service_;
    frame::Query* ledgers_;
    frame::SearchablePicker* ledger_;
    frame::DateField* from_;
    frame::DateField* to_;
    frame::BusyButton* view_;
    // True from the moment a request is sent until it has ended, whether it succeeded or failed.
    bool loading_ = false;
    QWidget* card_;
    QLabel* title_;
    QLabel* meta_;
    QLabel* opening_;
    QStackedWidget* body_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    // The one object here that is held by a smart pointer; the raw pointers below and above it
    // rely on Qt parents.
    std::unique_ptr<LedgerStatement> statement_;
    ReportOutputs* outputs_ = nullptr;
};

}  // namespace brenmoor::screens
