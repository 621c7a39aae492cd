#pragma once

#include <QLineEdit>

namespace brenmoor::frame {

// A number input that takes what is typed, a minus sign too, and leaves the judging to the
// form's rules ("Salary must be positive"): a field that silently drops a key hides a mistake.
// Only the shape is held: an optional minus, digits, and up to `decimals` places.
class NumberField : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberField(int decimals = 2, QWidget* parent = nullptr);
};

}  // namespace brenmoor::frame
