#pragma once

#include <QDateTime>
#include <QLineEdit>

namespace brenmoor::screens {

// A local date-and-time box that may stay empty: "yyyy-mm-dd hh:mm" on the machine's clock.
class DateTimeInput : public QLineEdit {
    Q_OBJECT

public:
    explicit DateTimeInput(QWidget* parent = nullptr);

    // Shows `local` (invalid: empty).
    void setMoment(const QDateTime& local);
    // What the box holds: invalid when empty; `readable` false when the text is no moment.
    QDateTime moment(bool* readable = nullptr) const;

    static QString textOf(const QDateTime& local);
    static QDateTime parse(const QString& text, bool* readable = nullptr);
};

}  // namespace brenmoor::screens
