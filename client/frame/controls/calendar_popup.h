#pragma once

#include <QDate>
#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;
class QToolButton;

namespace brenmoor::frame {

class Look;

// The program's own month calendar, floating under the field that opened it: the month's name
// and year between previous and next month buttons, weekday heads "Mo" to "Su" (weeks start on
// Monday), today outlined, the chosen day highlighted, and "Clear date" when a date is chosen.
// Choosing a day or clicking outside closes it. It opens above its field when the window has no
// room for it below, so it is never cut off at the window's bottom.
class CalendarPopup : public QFrame {
    Q_OBJECT

public:
    CalendarPopup(const Look& look, const QDate& today, QWidget* owner);

    // The chosen day (none: invalid) and the month shown: the chosen day's, else today's.
    void setChosen(const QDate& chosen);
    void showMonth(int year, int month);
    // Shows the popup under `anchor`, or above it when the window ends too soon below.
    void openAt(QWidget* anchor);

    QDate shownMonth() const { return month_; }
    QString monthTitle() const;
    QStringList weekdayHeads() const;
    // The day buttons' dates, row by row (six weeks from the Monday on or before the first).
    QList<QDate> gridDates() const;
    QToolButton* dayButton(const QDate& date) const;
    QPushButton* clearButton() const { return clear_; }

signals:
    void picked(const QDate& date);
    void cleared();

private:
    void fill();

    QDate today_;
    QDate chosen_;
    QDate month_;  // the first of the month shown
    QLabel* title_;
    QList<QLabel*> heads_;
    QList<QToolButton*> days_;
    QPushButton* clear_;
};

}  // namespace brenmoor::frame
