/*
 * Builds the voucher form's widgets once and then works everything that depends on the typed
 * values out of the widgets themselves. A change of type, date, ledger or amount ends in
 * refresh(), which reads the whole form through input(), lets VoucherFigures judge it and repaints
 * totals, balance bar and submit button. The lines are rows of widgets under one holder each,
 * listed in lines_ in the order they stand in rows_, and adding, removing or rebuilding them has
 * to keep the two in step. saving_ is the one piece of state that cannot be read back from the
 * fields.
 */
#include "screens/accounting/voucher_form.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/date_field.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/searchable_picker.h"
#include "screens/accounting/accounting_labels.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Shared by the column headings, the amount fields of the rows and the totals in the foot, so the
// figures stand under each other. Changing the width in one place alone would break the columns.
constexpr int kAmountWidth = 116;
// The width of a row's remove button. The heading and the foot have no such button and leave this
// much space at their right end instead.
constexpr int kRemoveWidth = 32;

// `align` gives the horizontal side only, as the vertical centring is added here.
QLabel* headLabel(const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("field-label"));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

}  // namespace

VoucherForm::VoucherForm(const frame::Look& look, QWidget* parent) : QWidget(parent), look_(look) {
    setObjectName(QStringLiteral("voucherForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                              metrics::kSpaceXl);
    outer->setSpacing(metrics::kSpaceLg);

    type_ = new QComboBox(this);
    for (const AccountingLabels::VoucherType& t : AccountingLabels::voucherTypes())
        type_->addItem(t.label, t.value);
    status_ = new QComboBox(this);
    status_->addItem(QStringLiteral("Posted"), QStringLiteral("posted"));
    status_->addItem(QStringLiteral("Draft"), QStringLiteral("draft"));
    outer->addLayout(
        frame::FormField::pair(new frame::FormField(QStringLiteral("Type"), true, type_),
                               new frame::FormField(QStringLiteral("Status"), true, status_)));
    date_ = new frame::DateField(look, QString(), this);
    outer->addWidget(new frame::FormField(QStringLiteral("Date"), true, date_));
    narration_ = new QLineEdit(this);
    narration_->setPlaceholderText(QStringLiteral("Optional description"));
    outer->addWidget(new frame::FormField(QStringLiteral("Narration"), false, narration_));

    auto* linesHead = new QHBoxLayout;
    linesHead->setSpacing(metrics::kSpaceXs);
    auto* linesLabel = headLabel(QStringLiteral("Lines"), Qt::AlignLeft, this);
    linesHead->addWidget(linesLabel);
    auto* mark = new QLabel(QStringLiteral("*"), this);
    mark->setProperty("role", QStringLiteral("required"));
    linesHead->addWidget(mark);
    linesHead->addStretch(1);
    auto* add = frame::makeButton(look, QStringLiteral(" Add line"), QStringLiteral("plus"),
                                  QStringLiteral("secondary"), this);
    add->setObjectName(QStringLiteral("addLine"));
    linesHead->addWidget(add);
    outer->addLayout(linesHead);
    connect(add, &QPushButton::clicked, this, &VoucherForm::addLine);

    auto* tableHead = new QHBoxLayout;
    tableHead->setSpacing(metrics::kSpaceSm);
    // The stretch of 1 matches the one makeLine() gives the ledger column, so heading and rows
    // share out the spare width alike.
    tableHead->addWidget(headLabel(QStringLiteral("Ledger Account"), Qt::AlignLeft, this), 1);
    auto* debitHead = headLabel(QStringLiteral("Debit (₦)"), Qt::AlignRight, this);
    debitHead->setFixedWidth(kAmountWidth);
    tableHead->addWidget(debitHead);
    auto* creditHead = headLabel(QStringLiteral("Credit (₦)"), Qt::AlignRight, this);
    creditHead->setFixedWidth(kAmountWidth);
    tableHead->addWidget(creditHead);
    tableHead->addSpacing(kRemoveWidth);
    outer->addLayout(tableHead);

    // The rows get a layout of their own, so that a line added later lands under the last row and
    // still above the divider and the totals.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(metrics::kSpaceMd);
    outer->addLayout(rows_);

    auto* divider = new QFrame(this);
    divider->setProperty("role", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    outer->addWidget(divider);
    auto* foot = new QHBoxLayout;
    foot->setSpacing(metrics::kSpaceSm);
    auto* totals = new QLabel(QStringLiteral("Totals"), this);
    totals->setProperty("role", QStringLiteral("card-title"));
    foot->addWidget(totals, 1);
    totalDebit_ = new QLabel(this);
    totalDebit_->setObjectName(QStringLiteral("totalDebit"));
    totalCredit_ = new QLabel(this);
    totalCredit_->setObjectName(QStringLiteral("totalCredit"));
    for (QLabel* label : {totalDebit_, totalCredit_}) {
        label->setProperty("role", QStringLiteral("card-title"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedWidth(kAmountWidth);
        foot->addWidget(label);
    }
    foot->addSpacing(kRemoveWidth);
    outer->addLayout(foot);

    balance_ = new QLabel(this);
    balance_->setObjectName(QStringLiteral("balanceBar"));
    balance_->setProperty("role", QStringLiteral("badge"));
    balance_->setAlignment(Qt::AlignCenter);
    balance_->setMinimumHeight(metrics::kControlHeight);
    outer->addWidget(balance_);
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(metrics::kSpaceSm);
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setProperty("variant", QStringLiteral("secondary"));
    cancel_->setCursor(Qt::PointingHandCursor);
    submit_ = new frame::BusyButton(look, QStringLiteral("Create Voucher"), QString(),
                                    QStringLiteral("text-inverse"), false, this);
    submit_->setProperty("variant", QStringLiteral("primary"));
    submit_->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(cancel_);
    buttons->addWidget(submit_);
    outer->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &VoucherForm::cancelRequested);
    // The rules are checked again at the click, on the fields as they stand then, and not on the
    // state that refresh() last gave the button.
    connect(submit_, &QPushButton::clicked, this, [this]() {
        if (VoucherFigures::canSubmit(input(), saving_))
            emit submitRequested();
    });
    // Connected last, because refresh() uses the labels, the balance bar and the submit button,
    // which must exist by then. Filling the type box further up therefore triggers nothing. Status
    // and narration have no connection, since neither the totals nor the submit rules depend on
    // them.
    connect(type_, &QComboBox::currentIndexChanged, this, &VoucherForm::refresh);
    connect(date_, &QLineEdit::textChanged, this, &VoucherForm::refresh);
    // Starts with two empty lines and no date, so the form has its rows before anyone calls
    // setInput(), and submit stays off for want of a date.
    setInput(VoucherFigures::fresh(QString()), false);
}

// The ledgers may arrive after lines have been built. Each picker's choice is read before its
// options are replaced and put back afterwards, so a form already filled in keeps its ledgers.
// Lines made later take the list from ledgers_ in makeLine().
void VoucherForm::setLedgers(const frame::PickerOptions& ledgers) {
    ledgers_ = ledgers;
    for (const Line& line : std::as_const(lines_)) {
        const QVariant chosen = line.ledger->value();
        line.ledger->setOptions(ledgers_);
        line.ledger->setValue(chosen);
    }
}

// Setting the type or the date can already call refresh() while the previous lines are still in
// place. That passing result does no harm, because buildLines() comes last and refreshes again
// with the new lines. saving_ is left alone here, so the caller resets it with setSaving().
void VoucherForm::setInput(const VoucherInput& input, bool editing) {
    frame::selectValue(type_, input.type);
    frame::selectValue(status_, input.status);
    date_->setText(input.date);
    narration_->setText(input.narration);
    submit_->setText(editing ? QStringLiteral("Update Voucher") : QStringLiteral("Create Voucher"));
    buildLines(input.lines);
}

// Returns the lines in the order shown, including those without a ledger, which VoucherFigures
// leaves out of totals and body. Only the date is trimmed; notes and amounts are handed on as
// typed.
VoucherInput VoucherForm::input() const {
    VoucherInput input;
    input.type = type_->currentData().toString();
    input.status = status_->currentData().toString();
    input.date = date_->text().trimmed();
    input.narration = narration_->text();
    for (const Line& line : lines_) {
        input.lines.append({line.ledger->value().toString(), line.debit->text(),
                            line.credit->text(), line.narration->text()});
    }
    return input;
}

// saving_ has to change before refresh(), since canSubmit() is given it there. Once saving ends,
// the button comes back only if the voucher still meets the rules.
void VoucherForm::setSaving(bool saving) {
    saving_ = saving;
    submit_->setBusy(saving);
    refresh();
}

// The new line goes to the end of both lines_ and rows_, so an index in the list is also the
// position on screen.
void VoucherForm::addLine() {
    lines_.append(makeLine({}));
    rows_->addWidget(lines_.last().holder);
    refresh();
}

void VoucherForm::removeLine(int index) {
    // The form never holds fewer than two lines.
    if (lines_.size() <= 2 || index < 0 || index >= lines_.size())
        return;
    // The line leaves lines_ first, so refresh() no longer counts it. Its widgets go through
    // deleteLater() because this call usually comes from the clicked signal of the remove button
    // inside that very holder, and deleting at once would destroy the button while it is still
    // sending.
    const Line line = lines_.takeAt(index);
    line.holder->deleteLater();
    refresh();
}

// For this and the three getters below, `line` must lie between 0 and lineCount() - 1, as
// QList::at() does not cope with anything else. The pointer is good until that line is removed or
// setInput() rebuilds the rows.
frame::SearchablePicker* VoucherForm::ledgerPicker(int line) const {
    return lines_.at(line).ledger;
}
QLineEdit* VoucherForm::debitField(int line) const {
    return lines_.at(line).debit;
}
QLineEdit* VoucherForm::creditField(int line) const {
    return lines_.at(line).credit;
}
QPushButton* VoucherForm::removeButton(int line) const {
    return lines_.at(line).remove;
}

// Deleting a holder takes its fields with it and removes it from rows_. It is done at once here,
// so this must not run from a signal of one of the rows. Until clear(), lines_ holds dangling
// pointers, so nothing that calls input() or refresh() may come in between.
void VoucherForm::buildLines(const QList<VoucherLineInput>& lines) {
    for (const Line& line : std::as_const(lines_))
        delete line.holder;
    lines_.clear();
    for (const VoucherLineInput& value : lines) {
        lines_.append(makeLine(value));
        rows_->addWidget(lines_.last().holder);
    }
    refresh();
}

// Makes the widgets of one line but does not list or place them: the caller appends the result to
// lines_, adds its holder to rows_ and then refreshes. Values are set before the signals are
// connected, so filling a row does not set off a refresh for a line that is not yet in the list.
VoucherForm::Line VoucherForm::makeLine(const VoucherLineInput& value) {
    Line line{};
    line.holder = new QWidget(this);
    line.holder->setObjectName(QStringLiteral("voucherLine"));
    auto* row = new QHBoxLayout(line.holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics::kSpaceSm);
    auto* left = new QVBoxLayout;
    left->setSpacing(metrics::kSpaceXs);
    line.ledger = new frame::SearchablePicker(look_, line.holder);
    line.ledger->setSize(frame::SearchablePicker::Size::Small);
    line.ledger->setPlaceholder(QStringLiteral("Select ledger…"));
    line.ledger->setOptions(ledgers_);
    line.ledger->setValue(value.ledgerId);
    line.ledger->setAccessibleName(QStringLiteral("Ledger Account"));
    left->addWidget(line.ledger);
    line.narration = new QLineEdit(value.narration, line.holder);
    line.narration->setPlaceholderText(QStringLiteral("Line narration"));
    left->addWidget(line.narration);
    row->addLayout(left, 1);
    line.debit = new frame::NumberField(2, line.holder);
    line.credit = new frame::NumberField(2, line.holder);
    line.debit->setText(value.debit);
    line.credit->setText(value.credit);
    line.debit->setAccessibleName(QStringLiteral("Debit"));
    line.credit->setAccessibleName(QStringLiteral("Credit"));
    for (frame::NumberField* field : {line.debit, line.credit}) {
        field->setPlaceholderText(QStringLiteral("0.00"));
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(kAmountWidth);
        row->addWidget(field, 0, Qt::AlignTop);
        connect(field, &QLineEdit::textChanged, this, &VoucherForm::refresh);
    }
    line.remove = new QPushButton(line.holder);
    line.remove->setIcon(look_.icon(QStringLiteral("trash-2"), QStringLiteral("red")));
    line.remove->setToolTip(QStringLiteral("Remove line"));
    line.remove->setProperty("variant", QStringLiteral("ghost"));
    line.remove->setFixedWidth(kRemoveWidth);
    line.remove->setCursor(Qt::PointingHandCursor);
    row->addWidget(line.remove, 0, Qt::AlignTop);
    QWidget* holder = line.holder;
    // The row is looked up by its holder at the click, since indexes shift. With lines A, B and C,
    // removing A moves C from index 2 to 1, and a remembered 2 would then miss it. The loop must
    // end after removeLine(), which has changed the list it walks.
    connect(line.remove, &QPushButton::clicked, this, [this, holder]() {
        for (int i = 0; i < lines_.size(); ++i) {
            if (lines_.at(i).holder == holder) {
                removeLine(i);
                return;
            }
        }
    });
    connect(line.ledger, &frame::SearchablePicker::valueChanged, this, &VoucherForm::refresh);
    return line;
}

// Recomputes everything shown from the current fields, so it can be called at any time and in any
// order. With debits of 1,000 and credits of 400 on lines with a ledger, the bar is red and names
// a gap of 600.
void VoucherForm::refresh() {
    const VoucherInput now = input();
    const VoucherTotals totals = VoucherFigures::totals(now.lines);
    totalDebit_->setText(VoucherFigures::totalText(totals.debit));
    totalCredit_->setText(VoucherFigures::totalText(totals.credit));
    // A fresh form counts as balanced, because both sums are 0, and the bar is green. Submit still
    // stays off there, as canSubmit() also asks for two lines with a ledger.
    const bool balanced = totals.balanced();
    balance_->setText(balanced ? VoucherFigures::balanceText(totals)
                               : QStringLiteral("⚠  ") + VoucherFigures::balanceText(totals));
    setStyleProperty(balance_, "tone", balanced ? QStringLiteral("green") : QStringLiteral("red"));
    // The same limit as in removeLine(): with two lines left, neither offers its remove button.
    for (const Line& line : std::as_const(lines_))
        line.remove->setVisible(lines_.size() > 2);
    submit_->setEnabled(VoucherFigures::canSubmit(now, saving_));
}

}  // namespace brenmoor::screens
