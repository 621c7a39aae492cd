/*
 * Shows one week as a row that acts like a button. The constructor lays out what stays fixed, the
 * label and the dates; setTags() refills the small layout beside the label, and setSelected()
 * passes the state on to the style. Mouse and keyboard both end in clicked(), and the row does not
 * select itself: its owner answers the signal with setSelected().
 */
#include "frame/controls/week_item.h"

#include "common/date.h"
#include "common/date_format.h"
#include "frame/format/formatters.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brenmoor::frame {

WeekItem::WeekItem(const WeekEntry& week, QWidget* parent) : QFrame(parent), week_(week) {
    setObjectName(QStringLiteral("weekItem"));
    setAttribute(Qt::WA_StyledBackground, true);
    // Lets the row take the focus by Tab as well as by click; without it no key press would
    // arrive.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto* label = new QLabel(week.label, this);
    label->setObjectName(QStringLiteral("weekLabel"));
    tags_ = new QHBoxLayout;
    tags_->setSpacing(metrics::kSpaceXs);

    auto* top = new QHBoxLayout;
    top->setSpacing(metrics::kSpaceSm);
    top->addWidget(label, 1);
    top->addLayout(tags_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceSm, metrics::kSpaceMd,
                               metrics::kSpaceSm);
    layout->setSpacing(2);
    layout->addLayout(top);

    const auto first = commonDate(week.startDate);
    const auto last = commonDate(week.endDate);
    // One missing date leaves out the whole line, as a range needs both ends.
    if (first && last) {
        auto* range =
            new QLabel(QString::fromStdString(common::format_day_month_range(*first, *last)), this);
        range->setObjectName(QStringLiteral("weekRange"));
        layout->addWidget(range);
    }
}

void WeekItem::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    setStyleProperty(this, "selected", selected);
    // The labels carry the property too, so that style rules can match them directly and not only
    // the row.
    for (QLabel* child : findChildren<QLabel*>())
        setStyleProperty(child, "selected", selected);
}

void WeekItem::setTags(const QList<WeekTag>& tags) {
    // takeAt() hands over the layout item but not its widget, so both are deleted here; otherwise
    // the old marks would stay on the row.
    while (QLayoutItem* item = tags_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const WeekTag& tag : tags) {
        auto* mark = new QLabel(tag.dot ? QString() : tag.text, this);
        mark->setObjectName(tag.dot ? QStringLiteral("weekDot") : QStringLiteral("weekTag"));
        mark->setProperty("tone", tag.tone);
        mark->setToolTip(tag.toolTip);
        // A dot has no text to give it a size, so it gets a fixed one.
        if (tag.dot)
            mark->setFixedSize(8, 8);
        tags_->addWidget(mark, 0, Qt::AlignVCenter);
    }
}

void WeekItem::mouseReleaseEvent(QMouseEvent* event) {
    // Counts on release and only inside the row, so dragging off before letting go cancels the
    // click. The event is still passed on after the signal, so a handler must not delete the row
    // at once; deleteLater() is fine.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void WeekItem::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    // Other keys go to the base class, so that the widgets around the row can still use them.
    QFrame::keyPressEvent(event);
}

}  // namespace brenmoor::frame
