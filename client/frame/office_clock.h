#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace brenmoor::frame {

// The program's one source of "now" and "today", on office time (the office zone of
// common/office_zone.h) whatever zone the machine is set to, so a screen's today is the
// service's office day. Made by the composition root and handed to screens in their context.
class OfficeClock {
public:
    using Source = std::function<QDateTime()>;

    // The machine's clock.
    OfficeClock();
    explicit OfficeClock(Source source);

    // Starts on `day` of the office calendar at the machine's time of day and runs on from
    // there, as the service's --today does.
    static OfficeClock startingOn(const QDate& day);
    // Stands still at `moment` (tests).
    static OfficeClock fixedAt(const QDateTime& moment);
    // Stands still at noon, office time, of `day` (tests).
    static OfficeClock fixedOn(const QDate& day);

    // The current moment on office time.
    QDateTime now() const;
    // The office calendar date of now.
    QDate today() const;
    // yyyy-mm-dd of today, as date inputs start.
    QString todayText() const;

    // Any moment as office time; a moment without a zone (Qt::LocalTime) is taken as office
    // wall-clock time already.
    static QDateTime inOfficeTime(const QDateTime& moment);
    static int officeOffsetSeconds();

private:
    Source source_;
};

}  // namespace brenmoor::frame
