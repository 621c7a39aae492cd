/*
 * Restricts typing to the shape of a date and opens a calendar popup whose pick is written back as
 * ISO text, sent out as if the user had typed it.
 */
#include "frame/controls/date_field.h"

#include "frame/controls/look.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QFrame>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace brenmoor::frame {

DateField::DateField(const Look& look, const QString& blankText, QWidget* parent)
    : QLineEdit(parent) {
    setPlaceholderText(blankText.isEmpty() ? QStringLiteral("yyyy-mm-dd") : blankText);
    // Every part may be unfinished, so a blank field, "2024-" and "2024-13-45" all pass: this
    // checks the shape, not whether the date exists.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}(-[0-9]{0,2}(-[0-9]{0,2})?)?")), this));
    auto* pick = addAction(look.icon(QStringLiteral("calendar")), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Pick a date"));
    connect(pick, &QAction::triggered, this, &DateField::openCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateField::changed);
}

void DateField::openCalendar() {
    // The popup deletes itself on closing, so each opening builds a new one.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setProperty("role", QStringLiteral("card"));
    auto* calendar = new QCalendarWidget(popup);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate current = QDate::fromString(text(), Qt::ISODate);
    // Blank or incomplete text gives an invalid date, and the calendar then keeps its own default.
    if (current.isValid())
        calendar->setSelectedDate(current);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::clicked, this, [this, popup](const QDate& date) {
        setText(date.toString(Qt::ISODate));
        // setText() does not emit textEdited, which FormField listens to for clearing its error.
        emit textEdited(text());
        popup->close();
    });
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height() + 2)));
    popup->show();
}

}  // namespace brenmoor::frame
