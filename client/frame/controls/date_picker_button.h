#pragma once

#include <QDate>
#include <QPushButton>

namespace brenmoor::frame {

class Look;

// A date chosen from the calendar, not typed: a button showing the date as "2 Jan 2027" (or
// "Pick a date") that opens the program's month calendar, with "Clear date" once one is chosen.
// It holds the date as yyyy-mm-dd text, empty for none.
class DatePickerButton : public QPushButton {
    Q_OBJECT

public:
    DatePickerButton(const Look& look, const QDate& today, QWidget* parent = nullptr);

    QString value() const { return value_; }
    // Shows `isoDate` (yyyy-mm-dd; empty or unreadable: none) without emitting changed().
    void setValue(const QString& isoDate);
    void setToday(const QDate& today) { today_ = today; }
    void openCalendar();

signals:
    // The user picked or cleared the date.
    void changed();

private:
    void display(const QString& isoDate);

    const Look& look_;
    QDate today_;
    QString value_;
};

}  // namespace brenmoor::frame
