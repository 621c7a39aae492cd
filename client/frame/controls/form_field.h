#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace brenmoor::frame {

// One labelled input of a form: the label (with a red "*" when required, or a grey
// "(optional)"), the input, an optional hint, and the error message under it, hidden until set.
class FormField : public QWidget {
    Q_OBJECT

public:
    enum class Mark { None, Required, Optional };

    FormField(const QString& label, QWidget* input, Mark mark = Mark::None,
              const QString& hint = QString(), QWidget* parent = nullptr);
    // Shorthand used by side-panel forms: required or not, with a hint.
    FormField(const QString& label, bool required, QWidget* input, const QString& hint = QString(),
              QWidget* parent = nullptr);

    QWidget* input() const { return input_; }
    QWidget* editor() const { return input_; }
    // Empty text hides the message. The message goes by itself when the user changes the field.
    void setError(const QString& message);
    QString error() const;

    // Two fields side by side, each half the row, both held at the top.
    static QHBoxLayout* pair(FormField* left, FormField* right);

signals:
    // The user changed the input (the message, if any, is gone).
    void edited();

private slots:
    void clearOnEdit();

private:
    void watchInput(QWidget* input);

    QWidget* input_;
    QLabel* error_;
};

}  // namespace brenmoor::frame
