/*
 * Turns typed text into a moment and a moment into text for a line edit. Both directions pass
 * through the office clock, and the two static functions do the work, so table cells can use the
 * same rules without a box.
 */
#include "screens/trips/date_time_input.h"

#include "frame/office_clock.h"

namespace brenmoor::screens {

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm");

}  // namespace

DateTimeInput::DateTimeInput(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("yyyy-mm-dd hh:mm"));
    setClearButtonEnabled(true);
}

void DateTimeInput::setMoment(const QDateTime& local) {
    setText(textOf(local));
}

QDateTime DateTimeInput::moment(bool* readable) const {
    return parse(text(), readable);
}

QString DateTimeInput::textOf(const QDateTime& local) {
    return local.isValid() ? frame::OfficeClock::inOfficeTime(local).toString(kFormat) : QString();
}

// Empty text is readable but gives no valid moment, so callers need the flag to tell a cleared box
// from a mistyped one. The second format takes a one-digit hour such as 7:30.
QDateTime DateTimeInput::parse(const QString& text, bool* readable) {
    const QString t = text.trimmed();
    QDateTime moment;
    if (!t.isEmpty()) {
        moment = QDateTime::fromString(t, kFormat);
        if (!moment.isValid())
            moment = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd H:mm"));
        if (!moment.isValid())
            moment = QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm"));
    }
    if (readable != nullptr)
        *readable = t.isEmpty() || moment.isValid();
    // What is typed is office time, whatever the machine's zone.
    return frame::OfficeClock::inOfficeTime(moment);
}

}  // namespace brenmoor::screens
