#pragma once

#include <QDate>
#include <QLineEdit>

namespace brenmoor::frame {

class Look;

// The date input of every form: yyyy-mm-dd text that may be left blank, with a calendar button
// that opens a month view to pick from. While blank it shows `blankText` ("Not set"), else the
// format to type.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(const Look& look, const QString& blankText = QString(),
                       QWidget* parent = nullptr);

    // The day the calendar outlines as today (the machine's date unless told).
    void setToday(const QDate& today) { today_ = today; }
    // Opens the program's month calendar under the field; a day picked or cleared is typed in.
    void openCalendar();

signals:
    // The text changed, typed or picked.
    void changed();

private:
    const Look& look_;
    QDate today_;
};

}  // namespace brenmoor::frame
