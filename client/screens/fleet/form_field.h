#pragma once

#include <QWidget>

class QLabel;

namespace brenmoor::screens {

// One labelled field of a side-panel form: the label (with a red "*" when required), the
// editor, an optional hint and the error line under it, which stays hidden until set.
class FormField : public QWidget {
    Q_OBJECT

public:
    FormField(const QString& label, bool required, QWidget* editor, const QString& hint = QString(),
              QWidget* parent = nullptr);

    QWidget* editor() const { return editor_; }
    // Empty text clears the error.
    void setError(const QString& message);
    QString error() const;

private:
    QWidget* editor_;
    QLabel* error_;
};

}  // namespace brenmoor::screens
