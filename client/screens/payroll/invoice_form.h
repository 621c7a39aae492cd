#pragma once

// moc cannot read the standard library's concepts behind common/'s amounts.
#ifndef Q_MOC_RUN
#include "screens/payroll/invoice_lines.h"
#endif

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace brenmoor::frame {
class BusyButton;
class DateField;
class Look;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The content of the invoice panel: date, title, recipient, one box per line with its amount,
// the running total, notes and the buttons. It keeps the values in an InvoiceLines.
class InvoiceForm : public QWidget {
    Q_OBJECT

public:
    InvoiceForm(const frame::Look& look, QWidget* parent = nullptr);

    // A new invoice dated `today` (yyyy-mm-dd) with one empty line.
    void clear(const QString& today);
    // A stored draft of the list.
    void openStored(qint64 id, const InvoiceLines& values);

    qint64 storedId() const { return storedId_; }
    // The values as they stand on the form.
    InvoiceLines values() const;
    frame::BusyButton* saveButton() const { return save_; }

signals:
    void saveRequested();
    void finalizeRequested();
    void cancelRequested();

private:
    void rebuildLines();
    void updateAmounts();

    const frame::Look& look_;
    qint64 storedId_ = 0;
    InvoiceLines values_;
    frame::DateField* date_;
    QLineEdit* title_;
    QLineEdit* recipient_;
    QPlainTextEdit* address_;
    QVBoxLayout* linesBox_;
    QList<QLabel*> lineAmounts_;
    QLabel* total_;
    QPlainTextEdit* notes_;
    QPushButton* finalize_;
    frame::BusyButton* save_;
};

}  // namespace brenmoor::screens
