/*
 * Edits one payslip of a given class, from choosing the person and period to printing. It starts
 * empty through clear, gets its amounts from applyPreview or a stored record from openStored, and
 * hides them again when the person or period changes. figures_ holds the amounts that count:
 * typing writes into it, showValues writes it back to the fields, and the totals, the body and the
 * printed record are read from it. The form sends nothing itself; its buttons emit signals, and
 * storedId_, figuresShown_ and the finalized state decide which of them are visible.
 */
#include "screens/payroll/payslip_form.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "frame/controls/screen_blocks.h"
#include "frame/format/json_fields.h"
#include "screens/payroll/payroll_format.h"
#include "screens/payroll/payroll_labels.h"
#include "shell/metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Adds one line with the label on the left and an empty figure on the right. The figure's label
// comes back through `value`, so the caller can name it and fill it later; the row gets its parent
// when it joins the layout.
QLabel* totalLine(const QString& label, QLabel** value, QVBoxLayout* into, bool grand) {
    auto* row = new QWidget;
    row->setProperty("role", grand ? QStringLiteral("total-grand") : QStringLiteral("total"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(label, row);
    name->setProperty("role", QStringLiteral("card-title"));
    *value = new QLabel(row);
    (*value)->setProperty("role", QStringLiteral("card-title"));
    (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(name);
    layout->addStretch(1);
    layout->addWidget(*value);
    into->addWidget(row);
    return name;
}

}  // namespace

// The fields, sections and totals are built from `kind`, so one form serves each class. figures_
// keeps a pointer to `kind`, which must therefore outlive the form. `year` is also the fallback
// for an unreadable year.
PayslipForm::PayslipForm(const frame::Look& look, const PayslipKind& kind, int year, int month,
                         QWidget* parent)
    : QWidget(parent), kind_(kind), currentYear_(year), figures_(kind) {
    setObjectName(QStringLiteral("payslipForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                              metrics::kSpaceXl);
    outer->setSpacing(metrics::kSpaceLg);

    person_ = new QComboBox(this);
    person_->setObjectName(QStringLiteral("payslipPerson"));
    outer->addWidget(new frame::FormField(kind.personLabel, true, person_));
    year_ = new frame::NumberField(0, this);
    year_->setObjectName(QStringLiteral("payslipYear"));
    year_->setText(QString::number(year));
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("payslipMonth"));
    for (int m = 1; m <= 12; ++m)
        month_->addItem(PayrollFormat::monthName(m), m);
    // The list index is the month less one; a month outside 1 to 12 is pulled to the nearer end.
    month_->setCurrentIndex(std::clamp(month, 1, 12) - 1);
    auto* period = new QHBoxLayout;
    period->setSpacing(metrics::kSpaceLg);
    period->addWidget(new frame::FormField(QStringLiteral("Year"), true, year_), 1);
    period->addWidget(new frame::FormField(QStringLiteral("Month"), true, month_), 1);
    frame::alignTop(period);
    outer->addLayout(period);
    preview_ = frame::makeButton(look, QStringLiteral("Load Preview"), QStringLiteral("calculator"),
                                 QStringLiteral("secondary"), this);
    preview_->setObjectName(QStringLiteral("loadPreview"));
    outer->addWidget(preview_);

    figuresBox_ = new QWidget(this);
    auto* figures = new QVBoxLayout(figuresBox_);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(metrics::kSpaceMd);
    for (const PayslipGroup& group : kind.groups) {
        figures->addWidget(frame::formSection(group.heading));
        auto* grid = new QVBoxLayout;
        grid->setSpacing(metrics::kSpaceSm);
        // Two amounts to a row: a group of five gives the rows 0-1, 2-3 and 4 alone.
        for (qsizetype i = 0; i < group.amounts.size(); i += 2) {
            auto* row = new QHBoxLayout;
            row->setSpacing(metrics::kSpaceLg);
            for (qsizetype j = i; j < std::min<qsizetype>(i + 2, group.amounts.size()); ++j) {
                const PayslipAmount& a = group.amounts.at(j);
                auto* field = new frame::NumberField(2, figuresBox_);
                field->setObjectName(QStringLiteral("amount_") + a.key);
                amounts_.insert(a.key, field);
                auto* cell = new QVBoxLayout;
                cell->setSpacing(2);
                cell->addWidget(new frame::FormField(a.label, field));
                // Only a class with this amount gets a marker; for the others updateTotals skips
                // it.
                if (a.key == QLatin1String("tripage")) {
                    marker_ = new QLabel(figuresBox_);
                    marker_->setObjectName(QStringLiteral("tripageMarker"));
                    marker_->setProperty("role", QStringLiteral("muted"));
                    cell->addWidget(marker_);
                }
                // Fields stay at the top of their cell when the partner carries a marker.
                cell->addStretch(1);
                row->addLayout(cell, 1);
                // textEdited comes only from the user's typing, not from setText, so showValues
                // can fill the fields without writing back into figures_. The totals follow each
                // keystroke.
                connect(field, &QLineEdit::textEdited, this, [this, key = a.key](const QString& t) {
                    figures_.setAmount(key, PayrollFormat::typedAmount(t));
                    updateTotals();
                });
                // What does not read as a number counts as 0, and the field says so.
                connect(field, &QLineEdit::editingFinished, this, [this, field, key = a.key]() {
                    if (!common::Money::parse(field->text().trimmed().toStdString()))
                        field->setText(QStringLiteral("0"));
                    // Read again because the text may just have been replaced by "0", which
                    // textEdited does not report.
                    figures_.setAmount(key, PayrollFormat::typedAmount(field->text()));
                    updateTotals();
                });
            }
            // A lone last amount gets an empty partner of equal stretch, so it stays half a row
            // wide like the others.
            if (i + 1 >= group.amounts.size())
                row->addStretch(1);
            frame::alignTop(row);
            grid->addLayout(row);
        }
        figures->addLayout(grid);
        QLabel* value = nullptr;
        totalLine(group.totalLabel, &value, figures, false);
        // updateTotals finds the figure by this record key and asks figures_ for the total of the
        // same name.
        value->setObjectName(QStringLiteral("total_") + group.totalKey);
        totals_.insert(group.totalKey, value);
    }
    QLabel* payable = nullptr;
    totalLine(kind.payableLabel, &payable, figures, true);
    payable->setObjectName(QStringLiteral("total_") + kind.payableKey);
    totals_.insert(kind.payableKey, payable);
    notes_ = new QPlainTextEdit(figuresBox_);
    notes_->setObjectName(QStringLiteral("payslipNotes"));
    notes_->setFixedHeight(64);
    figures->addWidget(new frame::FormField(QStringLiteral("Notes (optional)"), notes_));
    outer->addWidget(figuresBox_);
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(metrics::kSpaceSm);
    auto* cancel = frame::makeButton(look, QStringLiteral("Cancel"), QString(),
                                     QStringLiteral("secondary"), this);
    print_ = frame::makeButton(look, QStringLiteral("Print"), QStringLiteral("printer"),
                               QStringLiteral("secondary"), this);
    print_->setObjectName(QStringLiteral("printFormPayslip"));
    buttons->addWidget(cancel);
    buttons->addWidget(print_);
    buttons->addStretch(1);
    finalize_ = frame::makeButton(look, QStringLiteral("Finalize"), QStringLiteral("lock"),
                                  QStringLiteral("secondary"), this);
    finalize_->setObjectName(QStringLiteral("finalizePayslip"));
    save_ = new frame::BusyButton(look, QStringLiteral("Save Draft"), QString(),
                                  QStringLiteral("text-inverse"), false, this);
    save_->setObjectName(QStringLiteral("saveDraft"));
    save_->setProperty("variant", QStringLiteral("primary"));
    save_->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(finalize_);
    buttons->addWidget(save_);
    outer->addLayout(buttons);

    connect(preview_, &QPushButton::clicked, this, &PayslipForm::previewRequested);
    connect(save_, &QPushButton::clicked, this, &PayslipForm::saveRequested);
    connect(finalize_, &QPushButton::clicked, this, &PayslipForm::finalizeRequested);
    connect(print_, &QPushButton::clicked, this, &PayslipForm::printRequested);
    connect(cancel, &QPushButton::clicked, this, &PayslipForm::cancelRequested);
    // A new person or period makes the figures shown stale: they must be loaded anew.
    connect(person_, &QComboBox::currentIndexChanged, this, [this]() {
        hideFigures();
        updateButtons();
    });
    // Both signals carry an argument that hideFigures does not take. The year listens to typing
    // only, so setting it from code does not hide the figures.
    connect(month_, &QComboBox::currentIndexChanged, this, &PayslipForm::hideFigures);
    connect(year_, &QLineEdit::textEdited, this, &PayslipForm::hideFigures);
    // An emptied (or unreadable) year is the current year, and the field says so.
    connect(year_, &QLineEdit::editingFinished, this, [this]() {
        // year() gives the year that is in force, and the field is rewritten when it shows
        // something else: "2025x" becomes "2025", and an empty field the current year.
        const QString shown = QString::number(this->year());
        if (year_->text().trimmed() != shown)
            year_->setText(shown);
    });
    // setPeople comes first, as clear selects entry 0, the placeholder that setPeople adds.
    setPeople({});
    clear();
}

// Rebuilds the person list and keeps the chosen person when still in it. people_ receives the same
// people as the box, without the excluded roles, so person() can look up the full record. Signals
// are blocked, because emptying and refilling the box would otherwise hide the figures of an open
// payslip.
void PayslipForm::setPeople(const QJsonArray& people) {
    const qint64 chosen = personId();
    people_ = QJsonArray();
    const QSignalBlocker quiet(person_);
    person_->clear();
    person_->addItem(kind_.personPlaceholder, qint64(0));
    for (const auto& value : people) {
        const QJsonObject p = value.toObject();
        const QString role = p.value(QLatin1String("role")).toString();
        if (kind_.excludedRoles.contains(role))
            continue;
        people_.append(p);
        QString text = p.value(QLatin1String("name")).toString();
        if (kind_.roleInEntry)
            text += QStringLiteral(" (") + role + QLatin1Char(')');
        person_->addItem(text, frame::recordId(p));
    }
    // findData gives -1 when the person is gone, which the max turns into 0, the placeholder with
    // id 0.
    person_->setCurrentIndex(std::max(0, person_->findData(chosen)));
}

// Back to a new, unsaved payslip: no stored id, no amounts, no person and all fields unlocked. The
// year and month keep their values. The id is reset before hideFigures, whose button update reads
// it.
void PayslipForm::clear() {
    storedId_ = 0;
    finalizedRecord_ = {};
    setFiguresEditable(true);
    figures_.clear();
    {
        const QSignalBlocker quiet(person_);
        person_->setCurrentIndex(0);
    }
    notes_->clear();
    person_->setEnabled(true);
    year_->setEnabled(true);
    month_->setEnabled(true);
    showValues();
    hideFigures();
}

// Shows a payslip already stored. Person and period are locked, since they say whose payslip it
// is; the amounts and notes stay open for a draft and are locked once it is finalized.
void PayslipForm::openStored(const QJsonObject& record) {
    storedId_ = frame::recordId(record);
    finalizedRecord_ = PayrollLabels::isFinalized(record) ? record : QJsonObject();
    setFiguresEditable(!finalized());
    figures_.fill(record);
    {
        // Without the blockers, choosing the person and month here would run the handlers that
        // treat the figures as stale. The year needs none, as setText does not emit textEdited.
        const QSignalBlocker a(person_);
        const QSignalBlocker b(month_);
        const qint64 person = qint64(record.value(kind_.personKey).toDouble());
        int index = person_->findData(person);
        if (index < 0) {
            // A person the list no longer offers (inactive): shown by the embedded name.
            person_->addItem(
                record.value(kind_.personObject).toObject().value(QLatin1String("name")).toString(),
                person);
            // Also kept in people_, so that person() returns the embedded record and not just a
            // name.
            people_.append(record.value(kind_.personObject).toObject());
            index = person_->count() - 1;
        }
        person_->setCurrentIndex(index);
        year_->setText(QString::number(record.value(QLatin1String("year")).toInt()));
        // A missing month reads as 0 and so shows January.
        month_->setCurrentIndex(std::clamp(record.value(QLatin1String("month")).toInt(), 1, 12) -
                                1);
    }
    notes_->setPlainText(record.value(QLatin1String("notes")).toString());
    person_->setEnabled(false);
    year_->setEnabled(false);
    month_->setEnabled(false);
    showValues();
    showFigures();
}

// Takes over the calculated amounts for the chosen person and period, replacing what was typed,
// notes included. storedId_ is left alone, so a new payslip is still new.
void PayslipForm::applyPreview(const QJsonObject& preview) {
    figures_.fill(preview);
    notes_->clear();
    showValues();
    showFigures();
}

qint64 PayslipForm::personId() const {
    return person_->currentData().toLongLong();
}

QJsonObject PayslipForm::person() const {
    const qint64 id = personId();
    for (const auto& value : people_) {
        if (frame::recordId(value.toObject()) == id)
            return value.toObject();
    }
    // When no record has the id, the entry's text stands in as the name, so the printed record
    // still has one.
    return {{QStringLiteral("name"), person_->currentText()}};
}

// Reads the digits at the start, after any spaces: " 2025 a" gives 2025. No leading digits, a
// value of 0 or a number too large for an int, which toInt turns into 0, gives the current year.
// Other values are not checked for range.
int PayslipForm::readYear(const QString& text, int currentYear) {
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    const int year = match.hasMatch() ? match.captured(1).toInt() : 0;
    return year == 0 ? currentYear : year;
}

int PayslipForm::year() const {
    return readYear(year_->text(), currentYear_);
}

int PayslipForm::month() const {
    return month_->currentData().toInt();
}

QString PayslipForm::notes() const {
    return notes_->toPlainText();
}

QJsonObject PayslipForm::body() const {
    return figures_.body(personId(), year(), month(), notes());
}

// A finalized payslip prints from the record as it was stored, not from the form.
QJsonObject PayslipForm::printRecord() const {
    if (finalized())
        return finalizedRecord_;
    const QString number =
        storedId_ == 0 ? QStringLiteral("PREVIEW")
                       : kind_.numberPrefix + QString::number(year()) + QStringLiteral("-???");
    return figures_.record(number, person(), year(), month());
}

// Only hides: figures_ and the fields keep their amounts. Save, Finalize and Print vanish with the
// box, so stale amounts cannot be sent or printed with them.
void PayslipForm::hideFigures() {
    figuresShown_ = false;
    figuresBox_->hide();
    updateButtons();
}

void PayslipForm::showFigures() {
    figuresShown_ = true;
    figuresBox_->show();
    updateButtons();
}

// Copies figures_ into the fields after it was filled or cleared as a whole. The fields get the
// plain text of the amount, while the totals are written with grouping commas.
void PayslipForm::showValues() {
    for (auto it = amounts_.begin(); it != amounts_.end(); ++it)
        it.value()->setText(QString::fromStdString(figures_.amount(it.key()).to_string()));
    updateTotals();
}

// Asks figures_ for every total afresh, so no total depends on the one shown before. The marker is
// hidden when it has no text, as without an automatic allowance.
void PayslipForm::updateTotals() {
    for (auto it = totals_.begin(); it != totals_.end(); ++it)
        it.value()->setText(PayrollFormat::money(figures_.total(it.key())));
    if (marker_) {
        marker_->setText(figures_.tripageMarker());
        marker_->setVisible(!marker_->text().isEmpty());
    }
}

// A new payslip starts with Load Preview, usable once a person is chosen; with figures shown, Save
// Draft and Print join it. A stored draft has Save Draft, Print and Finalize but no Load Preview,
// and a finalized one only Print. Cancel is not touched here. It must run after each change of
// storedId_, figuresShown_ or the person.
void PayslipForm::updateButtons() {
    const bool stored = storedId_ != 0;
    preview_->setVisible(!stored);
    preview_->setEnabled(personId() != 0);
    save_->setVisible(figuresShown_ && !finalized());
    print_->setVisible(figuresShown_);
    finalize_->setVisible(stored && figuresShown_ && !finalized());
}

void PayslipForm::setFiguresEditable(bool editable) {
    // Locked as the person and the period are, and drawn so.
    for (frame::NumberField* field : std::as_const(amounts_))
        field->setEnabled(editable);
    notes_->setEnabled(editable);
}

}  // namespace brenmoor::screens
