#pragma once

#include "frame/controls/picker_option.h"
#include "screens/accounting/voucher_figures.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class BusyButton;
class DateField;
class Look;
class NumberField;
class SearchablePicker;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The voucher form of the side panel: type, status, date, narration and the lines with their
// ledger pickers, the running totals and the balance bar. The submit button is enabled only for
// a voucher that may be sent.
class VoucherForm : public QWidget {
    Q_OBJECT

public:
    explicit VoucherForm(const frame::Look& look, QWidget* parent = nullptr);

    // The active ledgers the pickers offer.
    void setLedgers(const frame::PickerOptions& ledgers);
    // Fills the form; `editing` picks the submit button's label.
    void setInput(const VoucherInput& input, bool editing);
    VoucherInput input() const;
    void setSaving(bool saving);

    void addLine();
    void removeLine(int index);
    int lineCount() const { return lines_.size(); }

    QLabel* balanceBar() const { return balance_; }
    QLabel* totalDebit() const { return totalDebit_; }
    QLabel* totalCredit() const { return totalCredit_; }
    frame::BusyButton* submitButton() const { return submit_; }
    QPushButton* cancelButton() const { return cancel_; }
    frame::SearchablePicker* ledgerPicker(int line) const;
    QLineEdit* debitField(int line) const;
    QLineEdit* creditField(int line) const;
    QPushButton* removeButton(int line) const;

signals:
    void submitRequested();
    void cancelRequested();

private:
    struct Line {
        frame::SearchablePicker* ledger;
        QLineEdit* narration;
        frame::NumberField* debit;
        frame::NumberField* credit;
        QPushButton* remove;
        QWidget* holder;
    };

    void buildLines(const QList<VoucherLineInput>& lines);
    Line makeLine(const VoucherLineInput& value);
    void refresh();

    const frame::Look& look_;
    frame::PickerOptions ledgers_;
    QComboBox* type_;
    QComboBox* status_;
    frame::DateField* date_;
    QLineEdit* narration_;
    QVBoxLayout* rows_;
    QList<Line> lines_;
    QLabel* totalDebit_;
    QLabel* totalCredit_;
    QLabel* balance_;
    frame::BusyButton* submit_;
    QPushButton* cancel_;
    bool saving_ = false;
};

}  // namespace brenmoor::screens
