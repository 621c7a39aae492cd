/*
 * Turns a replaceable source of moments into office time. The factories differ only in the source
 * they install; now() converts what it yields through inOfficeTime, and today() and todayText()
 * build on now().
 */
#include "frame/office_clock.h"

#include "common/office_zone.h"

#include <QTimeZone>

namespace brenmoor::frame {

namespace {

QTimeZone officeZone() {
    return QTimeZone(OfficeClock::officeOffsetSeconds());
}

}  // namespace

OfficeClock::OfficeClock() : OfficeClock([] { return QDateTime::currentDateTimeUtc(); }) {}

OfficeClock::OfficeClock(Source source) : source_(std::move(source)) {}

int OfficeClock::officeOffsetSeconds() {
    return static_cast<int>(common::kOfficeUtcOffset.count());
}

OfficeClock OfficeClock::startingOn(const QDate& day) {
    // Whole days between the machine's office day and `day`, so the time of day stays real.
    const qint64 shiftDays = OfficeClock().today().daysTo(day);
    // The shift is fixed once but the clock is read on each call, so the date still advances at
    // midnight. Office today the 10th and `day` the 7th give a shift of -3.
    return OfficeClock([shiftDays] { return QDateTime::currentDateTimeUtc().addDays(shiftDays); });
}

OfficeClock OfficeClock::fixedAt(const QDateTime& moment) {
    return OfficeClock([moment] { return moment; });
}

OfficeClock OfficeClock::fixedOn(const QDate& day) {
    return fixedAt(QDateTime(day, QTime(12, 0), officeZone()));
}

QDateTime OfficeClock::now() const {
    return inOfficeTime(source_());
}

QDate OfficeClock::today() const {
    return now().date();
}

QString OfficeClock::todayText() const {
    return today().toString(Qt::ISODate);
}

QDateTime OfficeClock::inOfficeTime(const QDateTime& moment) {
    if (!moment.isValid())
        return moment;
    // Keeps the digits and only attaches the office zone: 09:00 stays 09:00.
    if (moment.timeSpec() == Qt::LocalTime)
        return QDateTime(moment.date(), moment.time(), officeZone());
    return moment.toTimeZone(officeZone());
}

}  // namespace brenmoor::frame
