/*
 * Lets a QDateEdit, which must hold some date, stand for no date at all. One marker date, kBlank,
 * is the box's minimum and is shown as the blank text; text() turns it into an empty string and
 * setText() turns unusable text back into it. The constructor sets the minimum and the calendar
 * popup before it calls showBlank(), which relies on both.
 */
#include "screens/fleet/date_field.h"

#include "frame/controls/icon_button.h"
#include "shell/metrics.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>

namespace brenmoor::screens {

namespace {

// The date a QDateEdit shows as its "special value": here, no date at all.
const QDate kBlank(1900, 1, 1);

}  // namespace

DateField::DateField(const frame::Look& look, const QString& blankText, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs);
    edit_ = new QDateEdit(this);
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    // Qt shows the special text only at the minimum date, so the minimum must stay equal to
    // kBlank.
    edit_->setMinimumDate(kBlank);
    // Qt takes an empty special text as none and would show 01 Jan 1900, hence the single space.
    edit_->setSpecialValueText(blankText.isEmpty() ? QStringLiteral(" ") : blankText);
    layout->addWidget(edit_, 1);
    clear_ = new frame::IconButton(look, QStringLiteral("x"), QStringLiteral("Clear date"),
                                   QStringLiteral("text-muted"), this);
    layout->addWidget(clear_);
    connect(clear_, &QToolButton::clicked, this, [this]() {
        setText(QString());
        emit changed();
    });
    // Also fires when code calls setText() with a different date, not just on user input.
    connect(edit_, &QDateEdit::dateChanged, this, [this](const QDate&) { emit changed(); });
    showBlank();
}

QString DateField::text() const {
    const QDate date = edit_->date();
    return date == kBlank ? QString() : date.toString(Qt::ISODate);
}

void DateField::setText(const QString& text) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // The marker itself and earlier dates count as blank, so "1900-01-01" clears the field.
    if (date.isValid() && date > kBlank) {
        edit_->setDate(date);
    } else {
        showBlank();
    }
}

void DateField::showBlank() {
    edit_->setDate(kBlank);
    // Opening the calendar on a blank field starts at this month, not at the blank marker.
    const QDate today = QDate::currentDate();
    // calendarWidget() is null unless the calendar popup is enabled.
    edit_->calendarWidget()->setCurrentPage(today.year(), today.month());
}

}  // namespace brenmoor::screens
