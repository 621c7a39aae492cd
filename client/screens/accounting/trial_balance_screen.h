/*
 * Declares the widget that requests a trial balance, keeps the latest result and shows it in
 * sections that can be folded. It owns that result, while generate() and toggleSection() are the
 * two ways to change what the table shows.
 */
#pragma once

#include "frame/screen_context.h"
#include "screens/accounting/accounting_service.h"

#include <QDate>
#include <QSet>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace brenmoor::frame {
class BusyButton;
class DataTable;
class DateField;
class RecordTableModel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class ReportOutputs;

class LiveOverviewCard;
class TrialBalance;

// Trial Balance: the live overview of the month, then the trial balance of a period by nature,
// generated when asked, with its verdict, workbook, CSV file and print.
class TrialBalanceScreen : public QWidget {
    Q_OBJECT

public:
    TrialBalanceScreen(const frame::ScreenContext& context, AccountingService service,
                       QWidget* parent = nullptr);
    // Declared here and defined in the source file, because TrialBalance is an incomplete type in
    // this header.
    ~TrialBalanceScreen() override;

    LiveOverviewCard* overview() const { return overview_; }
    frame::DateField* fromField() const { return from_; }
    frame::DateField* toField() const { return to_; }
    frame::BusyButton* generateButton() const { return generate_; }
    QLabel* verdict() const { return verdict_; }
    frame::DataTable* table() const { return table_; }
    frame::RecordTableModel* model() const { return model_; }
    // Null until a first request succeeds. The pointer is valid only until the next successful
    // one, so callers should not keep it.
    const TrialBalance* result() const { return result_.get(); }

    // Does nothing while an earlier request is still running.
    void generate();
    void toggleSection(const QString& nature);
    QString exportWorkbook();
    QString exportCsv();
    QString printHtml() const;

private:
    void showResult();
    void updateButton();

    frame::ScreenContext context_;
    AccountingService service_;
    LiveOverviewCard* overview_;
    frame::DateField* from_;
    frame::DateField* to_;
    frame::BusyButton* generate_;
    QLabel* verdict_;
    ReportOutputs* outputs_ = nullptr;
    QWidget* card_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    // True from the start of a request until its answer or error has been handled.
    bool loading_ = false;
    // Natures of the folded sections, kept from one result to the next.
    QSet<QString> collapsed_;
    std::unique_ptr<TrialBalance> result_;
};

}  // namespace brenmoor::screens
