/*
 * Holds a date as ISO text behind a button label. Value, label and the "empty" property change
 * together in display(), so they can't drift apart. setValue() goes through it silently, while an
 * answer from the calendar goes through it and then emits changed().
 */
#include "frame/controls/date_picker_button.h"

#include "frame/controls/calendar_popup.h"
#include "frame/controls/look.h"
#include "frame/format/formatters.h"

#include <QStyle>

namespace brenmoor::frame {

DatePickerButton::DatePickerButton(const Look& look, const QDate& today, QWidget* parent)
    : QPushButton(parent), look_(look), today_(today) {
    setProperty("role", QStringLiteral("date-button"));
    setIcon(look.icon(QStringLiteral("calendar")));
    setCursor(Qt::PointingHandCursor);
    display(QString());
    connect(this, &QPushButton::clicked, this, &DatePickerButton::openCalendar);
}

void DatePickerButton::setValue(const QString& isoDate) {
    // Text that is no real date, such as 2027-02-30, is stored as empty, so value_ is either a
    // valid date or blank.
    display(QDate::fromString(isoDate.trimmed(), Qt::ISODate).isValid() ? isoDate.trimmed()
                                                                        : QString());
}

void DatePickerButton::display(const QString& isoDate) {
    value_ = isoDate;
    setText(value_.isEmpty() ? QStringLiteral("Pick a date") : formatDate(value_));
    setProperty("empty", value_.isEmpty());
    // Style sheet rules that select on a dynamic property are not applied again when it changes;
    // unpolishing and polishing forces that.
    style()->unpolish(this);
    style()->polish(this);
}

void DatePickerButton::openCalendar() {
    auto* calendar = new CalendarPopup(look_, today_, this);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setChosen(QDate::fromString(value_, Qt::ISODate));
    connect(calendar, &CalendarPopup::picked, this, [this](const QDate& date) {
        // Stored before the signal, so a slot calling value() reads the new date.
        display(date.toString(Qt::ISODate));
        emit changed();
    });
    connect(calendar, &CalendarPopup::cleared, this, [this]() {
        display(QString());
        emit changed();
    });
    calendar->setMinimumWidth(width());
    calendar->openAt(this);
}

}  // namespace brenmoor::frame
