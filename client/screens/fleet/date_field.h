#pragma once

#include <QWidget>

class QDateEdit;
class QToolButton;

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// A date input that may be left blank: a date box with a calendar and a clear button. Its text
// is yyyy-mm-dd, or empty while blank.
class DateField : public QWidget {
    Q_OBJECT

public:
    DateField(const frame::Look& look, const QString& blankText, QWidget* parent = nullptr);

    QString text() const;
    // yyyy-mm-dd (or the date part of a date-time); anything else leaves the field blank.
    void setText(const QString& text);
    QDateEdit* dateEdit() const { return edit_; }

signals:
    void changed();

private:
    void showBlank();

    QDateEdit* edit_;
    QToolButton* clear_;
};

}  // namespace brenmoor::screens
