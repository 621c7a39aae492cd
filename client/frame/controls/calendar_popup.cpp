/*
 * Shows one month as 42 day buttons that are made once and relabelled whenever the month changes.
 * The dates are not stored with the buttons: gridDates() works them out from month_, and button i
 * stands for date i, in filling, in lookup and on a click. setChosen() picks the month,
 * showMonth() sets month_ and fill() rewrites the title, the day numbers and the properties that
 * the style reads. A click closes the popup and then emits its signal, leaving it to the receiver
 * to pass a new choice back through setChosen().
 */
#include "frame/controls/calendar_popup.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

namespace calendar_popup {

constexpr int kWeeks = 6;
constexpr int kDaySize = 34;

// A style sheet rule that depends on a property is not evaluated again when the property changes;
// polishing the widget anew makes it take effect.
void restyle(QWidget* w) {
    w->style()->unpolish(w);
    w->style()->polish(w);
}

}  // namespace calendar_popup

using namespace calendar_popup;

CalendarPopup::CalendarPopup(const Look& look, const QDate& today, QWidget* owner)
    : QFrame(owner, Qt::Popup), today_(today) {
    setObjectName(QStringLiteral("calendarPopup"));
    setAttribute(Qt::WA_StyledBackground, true);

    auto* previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("calendarPrevious"));
    previous->setProperty("variant", QStringLiteral("ghost"));
    previous->setIcon(look.icon(QStringLiteral("chevron-left"), QStringLiteral("text-secondary")));
    previous->setToolTip(QStringLiteral("Previous month"));
    previous->setFixedSize(metrics::kIconButton, metrics::kIconButton);
    auto* next = new QToolButton(this);
    next->setObjectName(QStringLiteral("calendarNext"));
    next->setProperty("variant", QStringLiteral("ghost"));
    next->setIcon(look.icon(QStringLiteral("chevron-right"), QStringLiteral("text-secondary")));
    next->setToolTip(QStringLiteral("Next month"));
    next->setFixedSize(metrics::kIconButton, metrics::kIconButton);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("calendarMonth"));
    title_->setAlignment(Qt::AlignCenter);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(previous);
    head->addWidget(title_, 1);
    head->addWidget(next);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int d = 1; d <= 7; ++d) {
        auto* label = new QLabel(QLocale(QLocale::English).standaloneDayName(d).left(2), this);
        label->setObjectName(QStringLiteral("calendarWeekday"));
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, d - 1);
        heads_.append(label);
    }
    for (int i = 0; i < kWeeks * 7; ++i) {
        auto* day = new QToolButton(this);
        day->setObjectName(QStringLiteral("calendarDay"));
        day->setFixedSize(kDaySize, kDaySize);
        day->setCursor(Qt::PointingHandCursor);
        grid->addWidget(day, 1 + i / 7, i % 7);
        days_.append(day);
        connect(day, &QToolButton::clicked, this, [this, i]() {
            // The button knows just its place in the grid, so the date is read at the click, from
            // the month then shown. It is taken before the popup closes and the signal goes out,
            // as a receiver may change the month.
            const QDate date = gridDates().value(i);
            close();
            emit picked(date);
        });
    }

    clear_ = new QPushButton(QStringLiteral("Clear date"), this);
    clear_->setObjectName(QStringLiteral("calendarClear"));
    clear_->setProperty("variant", QStringLiteral("link"));
    clear_->setCursor(Qt::PointingHandCursor);
    connect(clear_, &QPushButton::clicked, this, [this]() {
        close();
        emit cleared();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceMd,
                               metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceSm);
    layout->addLayout(head);
    layout->addLayout(grid);
    layout->addWidget(clear_, 0, Qt::AlignHCenter);

    // month_ is the first of a month, so stepping never has to shorten a day, and the year follows
    // by itself: back from January 2025 gives December 2024.
    connect(previous, &QToolButton::clicked, this,
            [this]() { showMonth(month_.addMonths(-1).year(), month_.addMonths(-1).month()); });
    connect(next, &QToolButton::clicked, this,
            [this]() { showMonth(month_.addMonths(1).year(), month_.addMonths(1).month()); });
    // This comes last because it uses the title, the day buttons and the clear button built above.
    setChosen({});
}

void CalendarPopup::setChosen(const QDate& chosen) {
    chosen_ = chosen;
    const QDate shown = chosen.isValid() ? chosen : today_;
    clear_->setVisible(chosen.isValid());
    showMonth(shown.year(), shown.month());
}

void CalendarPopup::showMonth(int year, int month) {
    month_ = QDate(year, month, 1);
    fill();
}

QString CalendarPopup::monthTitle() const {
    return QLocale(QLocale::English).standaloneMonthName(month_.month()) + QLatin1Char(' ') +
           QString::number(month_.year());
}

QStringList CalendarPopup::weekdayHeads() const {
    QStringList heads;
    for (const QLabel* label : heads_)
        heads.append(label->text());
    return heads;
}

QList<QDate> CalendarPopup::gridDates() const {
    QList<QDate> dates;
    // dayOfWeek() is 1 for Monday, so a month that starts on a Wednesday (3) goes back two days,
    // and one that starts on a Monday goes back none. At most 6 leading days and 31 of the month
    // make 37, so 42 cells hold any month.
    const QDate first = month_.addDays(1 - month_.dayOfWeek());
    for (int i = 0; i < kWeeks * 7; ++i)
        dates.append(first.addDays(i));
    return dates;
}

QToolButton* CalendarPopup::dayButton(const QDate& date) const {
    // Days of the neighbouring months that fill the grid are found too; a date outside the 42
    // shown gives null.
    const qsizetype at = gridDates().indexOf(date);
    return at >= 0 ? days_.at(at) : nullptr;
}

void CalendarPopup::fill() {
    title_->setText(monthTitle());
    const QList<QDate> dates = gridDates();
    for (int i = 0; i < days_.size(); ++i) {
        QToolButton* day = days_.at(i);
        const QDate date = dates.at(i);
        day->setText(QString::number(date.day()));
        day->setProperty("outside", date.month() != month_.month());
        day->setProperty("today", date == today_);
        day->setProperty("chosen", date == chosen_);
        restyle(day);
    }
}

void CalendarPopup::openAt(QWidget* anchor) {
    // The popup is still hidden here, and the placing below needs its real width and height.
    adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    QRect room = anchor->window()->geometry();
    if (const QScreen* screen = anchor->screen())
        room = room.intersected(screen->availableGeometry());
    QPoint at = below;
    if (below.y() + height() > room.bottom()) {
        const QPoint above = anchor->mapToGlobal(QPoint(0, -height() - 4));
        // When neither side has room, the popup is pushed up until it ends at the bottom edge,
        // even though it then covers part of its field.
        at = above.y() >= room.top() ? above : QPoint(below.x(), room.bottom() - height());
    }
    // The right edge is applied first and the left edge last, so a popup wider than the room keeps
    // its left side in view.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() - width())));
    move(at);
    show();
}

}  // namespace brenmoor::frame
