#pragma once

#include <QWidget>

class QLabel;

namespace brenmoor::screens {

// One labelled input of a form: the label (with a red asterisk when required, or a grey
// "(optional)"), the input, and the error message under it.
class FormField : public QWidget {
    Q_OBJECT

public:
    enum class Mark { None, Required, Optional };

    FormField(const QString& label, QWidget* input, Mark mark = Mark::None,
              QWidget* parent = nullptr);

    QWidget* input() const { return input_; }
    // Empty text hides the message.
    void setError(const QString& message);
    QString error() const;

private:
    QWidget* input_;
    QLabel* error_;
};

}  // namespace brenmoor::screens
