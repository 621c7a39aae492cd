/*
 * A line edit for dates in yyyy-mm-dd text that can be typed or picked. The text itself is the
 * only record of the date: a validator limits typing to the shape of a date, and the calendar
 * writes its answer back as text. Both routes end in textChanged, which is passed on as changed().
 */
#include "frame/controls/date_field.h"

#include "frame/controls/calendar_popup.h"
#include "frame/controls/look.h"

#include <QAction>
#include <QRegularExpressionValidator>

namespace brenmoor::frame {

DateField::DateField(const Look& look, const QString& blankText, QWidget* parent)
    : QLineEdit(parent), look_(look), today_(look.today()) {
    setPlaceholderText(blankText.isEmpty() ? QStringLiteral("yyyy-mm-dd") : blankText);
    // Each part may be short or absent so that half-typed text is accepted; 2027-13-45 fits too,
    // so a reader must still parse the text.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}(-[0-9]{0,2}(-[0-9]{0,2})?)?")), this));
    auto* pick = addAction(look.icon(QStringLiteral("calendar")), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Pick a date"));
    connect(pick, &QAction::triggered, this, &DateField::openCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateField::changed);
}

void DateField::openCalendar() {
    auto* calendar = new CalendarPopup(look_, today_, this);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setChosen(QDate::fromString(text().trimmed(), Qt::ISODate));
    const auto take = [this](const QString& text) {
        setText(text);
        // setText() emits textChanged but not textEdited, so a pick announces itself here to
        // listeners that follow user edits only.
        emit textEdited(text);
    };
    connect(calendar, &CalendarPopup::picked, this,
            [take](const QDate& date) { take(date.toString(Qt::ISODate)); });
    connect(calendar, &CalendarPopup::cleared, this, [take]() { take(QString()); });
    calendar->openAt(this);
}

}  // namespace brenmoor::frame
