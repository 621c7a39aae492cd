#pragma once

#include <QLineEdit>

namespace brenmoor::frame {
class Look;
}

namespace brenmoor::screens {

// A date field holding yyyy-mm-dd text that may also be left empty; the calendar button opens a
// month view to pick from.
class DateInput : public QLineEdit {
    Q_OBJECT

public:
    DateInput(const frame::Look& look, QWidget* parent = nullptr);

    void openCalendar();
};

}  // namespace brenmoor::screens
