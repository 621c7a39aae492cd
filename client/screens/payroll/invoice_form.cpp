/*
 * Builds the invoice panel and keeps its widgets and an InvoiceLines in step. Text typed into a
 * line is written to values_ at once, and a new quantity or price also refreshes the amounts,
 * while date, title, recipient and notes stay in their widgets until values() gathers them. Adding
 * or removing a line changes values_ first and then rebuilds the line boxes from it. Saving,
 * finalizing and cancelling leave as signals, so the owner does that work. clear() or openStored()
 * must follow construction, since the constructor draws no line boxes.
 */
#include "screens/payroll/invoice_form.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/number_field.h"
#include "frame/controls/screen_blocks.h"
#include "screens/payroll/payroll_format.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

InvoiceForm::InvoiceForm(const frame::Look& look, QWidget* parent) : QWidget(parent), look_(look) {
    setObjectName(QStringLiteral("invoiceForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                              metrics::kSpaceXl);
    outer->setSpacing(metrics::kSpaceLg);

    date_ = new frame::DateField(look, QString(), this);
    date_->setObjectName(QStringLiteral("invoiceDate"));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("invoiceTitle"));
    title_->setPlaceholderText(QStringLiteral("Invoice title"));
    auto* top = new QHBoxLayout;
    top->setSpacing(metrics::kSpaceLg);
    top->addWidget(new frame::FormField(QStringLiteral("Date"), true, date_), 1);
    top->addWidget(new frame::FormField(QStringLiteral("Title"), true, title_), 2);
    frame::alignTop(top);
    outer->addLayout(top);
    recipient_ = new QLineEdit(this);
    recipient_->setPlaceholderText(QStringLiteral("Company or person name"));
    outer->addWidget(new frame::FormField(QStringLiteral("Recipient Name (optional)"), recipient_));
    address_ = new QPlainTextEdit(this);
    address_->setPlaceholderText(QStringLiteral("Address"));
    address_->setFixedHeight(58);
    outer->addWidget(
        new frame::FormField(QStringLiteral("Recipient Address (optional)"), address_));

    outer->addWidget(frame::formSection(QStringLiteral("Line Items")));
    // Holds line boxes and nothing else, because rebuildLines() empties it completely. Its place
    // here keeps the lines between the heading and Add Row.
    linesBox_ = new QVBoxLayout;
    linesBox_->setSpacing(metrics::kSpaceSm);
    outer->addLayout(linesBox_);
    auto* addRow = frame::makeButton(look, QStringLiteral(" Add Row"), QStringLiteral("plus"),
                                     QStringLiteral("secondary"), this);
    addRow->setObjectName(QStringLiteral("addInvoiceRow"));
    outer->addWidget(addRow, 0, Qt::AlignLeft);
    // The new line starts with quantity "1" and price "0". The rebuild can run at once, as this
    // button sits outside linesBox_ and is not deleted by it.
    connect(addRow, &QPushButton::clicked, this, [this]() {
        values_ = values();
        values_.lines.append(InvoiceLine{});
        rebuildLines();
    });

    auto* totalRow = new QHBoxLayout;
    auto* totalName = new QLabel(QStringLiteral("Total Amount"), this);
    totalName->setProperty("role", QStringLiteral("card-title"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("invoiceTotal"));
    total_->setProperty("role", QStringLiteral("card-title"));
    totalRow->addWidget(totalName);
    totalRow->addStretch(1);
    totalRow->addWidget(total_);
    outer->addLayout(totalRow);

    notes_ = new QPlainTextEdit(this);
    notes_->setFixedHeight(58);
    outer->addWidget(new frame::FormField(QStringLiteral("Notes (optional)"), notes_));
    outer->addStretch(1);

    // Named so that the side panel pins the buttons under the scrolling form: a long list of
    // lines never pushes Save below the window.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("panelFooter"));
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(metrics::kSpaceSm);
    auto* cancel = frame::makeButton(look, QStringLiteral("Cancel"), QString(),
                                     QStringLiteral("secondary"), footer);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    finalize_ = frame::makeButton(look, QStringLiteral("Finalize"), QStringLiteral("lock"),
                                  QStringLiteral("secondary"), footer);
    finalize_->setObjectName(QStringLiteral("finalizeInvoice"));
    save_ = new frame::BusyButton(look, QStringLiteral("Save Invoice"), QString(),
                                  QStringLiteral("text-inverse"), false, footer);
    save_->setObjectName(QStringLiteral("saveInvoice"));
    save_->setProperty("variant", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(finalize_);
    buttons->addWidget(save_);
    outer->addWidget(footer);
    connect(cancel, &QPushButton::clicked, this, &InvoiceForm::cancelRequested);
    connect(finalize_, &QPushButton::clicked, this, &InvoiceForm::finalizeRequested);
    connect(save_, &QPushButton::clicked, this, &InvoiceForm::saveRequested);
}

// Passes values_ itself to openStored(), whose parameter then refers to the member it assigns; the
// self-assignment leaves the Qt values unchanged. A fresh InvoiceLines holds one default line, so
// the new form shows one box.
void InvoiceForm::clear(const QString& today) {
    storedId_ = 0;
    values_ = InvoiceLines{};
    values_.date = today;
    openStored(0, values_);
}

// Replaces everything on the form, unsaved typing included. An id of 0 stands for an invoice not
// stored yet: Finalize is hidden, as there is no record to finalize, and the save button reads
// "Save Invoice" instead of "Update Invoice".
void InvoiceForm::openStored(qint64 id, const InvoiceLines& values) {
    storedId_ = id;
    values_ = values;
    date_->setText(values.date);
    title_->setText(values.title);
    recipient_->setText(values.recipientName);
    address_->setPlainText(values.recipientAddress);
    notes_->setPlainText(values.notes);
    finalize_->setVisible(id != 0);
    save_->setText(id != 0 ? QStringLiteral("Update Invoice") : QStringLiteral("Save Invoice"));
    rebuildLines();
}

// Starts from values_ because the lines are already current there through the textChanged
// handlers; only the other fields must be read from their widgets. The date alone is trimmed.
InvoiceLines InvoiceForm::values() const {
    InvoiceLines v = values_;
    v.date = date_->text().trimmed();
    v.title = title_->text();
    v.recipientName = recipient_->text();
    v.recipientAddress = address_->toPlainText();
    v.notes = notes_->toPlainText();
    return v;
}

void InvoiceForm::rebuildLines() {
    // Deleting a box deletes its fields and buttons too, and with them their connections, so no
    // handler with an old index remains. The layout item is a separate object that takeAt() hands
    // over, hence the second delete.
    while (QLayoutItem* item = linesBox_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The labels went with their boxes, so their pointers must leave the list before
    // updateAmounts() runs again.
    lineAmounts_.clear();
    // A single line gets no remove button, so the form cannot be emptied of lines by hand.
    const bool removable = values_.lines.size() > 1;
    for (int i = 0; i < values_.lines.size(); ++i) {
        const InvoiceLine& line = values_.lines.at(i);
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("invoiceLine"));
        box->setProperty("role", QStringLiteral("card"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceMd,
                                   metrics::kSpaceMd);
        layout->setSpacing(metrics::kSpaceSm);
        auto* head = new QHBoxLayout;
        auto* description = new QLineEdit(line.description, box);
        description->setPlaceholderText(QStringLiteral("Item description"));
        head->addWidget(new frame::FormField(QStringLiteral("Description"), description), 1);
        if (removable) {
            auto* remove =
                new frame::IconButton(look_, QStringLiteral("x"), QStringLiteral("Remove line"),
                                      QStringLiteral("red"), box);
            head->addWidget(remove, 0, Qt::AlignTop);
            connect(remove, &QToolButton::clicked, this, [this, i]() {
                values_ = values();
                // Checked again because the rebuild is queued: with two lines, a second click
                // handled before it finds only one left and removes nothing.
                if (values_.lines.size() > 1 && i < values_.lines.size())
                    values_.lines.removeAt(i);
                // Rebuilt once the click that asked for it has finished with its button.
                QMetaObject::invokeMethod(this, &InvoiceForm::rebuildLines, Qt::QueuedConnection);
            });
        }
        layout->addLayout(head);
        auto* numbers = new QHBoxLayout;
        numbers->setSpacing(metrics::kSpaceMd);
        auto* quantity = new frame::NumberField(3, box);
        // Quantity and price are set before their handlers are connected below, so filling a box
        // neither writes back into values_ nor refreshes the amounts halfway.
        quantity->setText(line.quantity);
        quantity->setToolTip(QStringLiteral("At least 0.01"));
        auto* price = new frame::NumberField(2, box);
        price->setText(line.unitPrice);
        price->setToolTip(QStringLiteral("At least 0"));
        auto* amount = new QLabel(box);
        amount->setObjectName(QStringLiteral("invoiceLineAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Appended in line order, so label i shows the amount of values_.lines[i].
        lineAmounts_.append(amount);
        numbers->addWidget(new frame::FormField(QStringLiteral("Qty"), quantity), 1);
        numbers->addWidget(new frame::FormField(QStringLiteral("Unit Price"), price), 2);
        numbers->addWidget(new frame::FormField(QStringLiteral("Amount"), amount), 2);
        frame::alignTop(numbers);
        layout->addLayout(numbers);
        connect(description, &QLineEdit::textChanged, this,
                [this, i](const QString& t) { values_.lines[i].description = t; });
        connect(quantity, &QLineEdit::textChanged, this, [this, i](const QString& t) {
            values_.lines[i].quantity = t;
            updateAmounts();
        });
        connect(price, &QLineEdit::textChanged, this, [this, i](const QString& t) {
            values_.lines[i].unitPrice = t;
            updateAmounts();
        });
        linesBox_->addWidget(box);
    }
    updateAmounts();
}

// Reads the typed text from values_, not from the widgets, so a handler must store its change
// before calling this. The double bound covers the time between a removal and its queued rebuild:
// with three labels and two lines left, the loop stops after two.
void InvoiceForm::updateAmounts() {
    for (int i = 0; i < lineAmounts_.size() && i < values_.lines.size(); ++i)
        lineAmounts_.at(i)->setText(
            PayrollFormat::money(InvoiceLines::lineAmount(values_.lines.at(i))));
    total_->setText(PayrollFormat::money(values_.total()));
}

}  // namespace brenmoor::screens
