/*
 * Turns a flat list of weeks into a column of rows, some gathered under foldable month headings,
 * and keeps their marks in step with the selection. Changes to what the column holds (the weeks,
 * the day, the month action) go through rebuild(), which discards the rows and makes new ones.
 * Selection, folding and the highlighted month only restyle what is there, through updateMarks().
 * The month key ties the state together: folded_ outlives a rebuild, while headers_ and
 * monthItems_ are filled again each time.
 */
#include "frame/controls/week_picker.h"

#include "common/week_groups.h"
#include "frame/controls/look.h"
#include "frame/controls/week_item.h"
#include "frame/format/formatters.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

WeekPicker::WeekPicker(const Look& look, QWidget* parent) : QFrame(parent), look_(look) {
    setObjectName(QStringLiteral("weekPicker"));
    setProperty("role", QStringLiteral("card"));

    auto* heading = new QLabel(QStringLiteral("Weeks"), this);
    heading->setObjectName(QStringLiteral("weekPickerHeading"));
    heading->setProperty("role", QStringLiteral("card-title"));

    // Made without a parent: the scroll area takes ownership in setWidget(). Rows added to list_
    // become children of this widget.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("weekPickerBody"));
    list_ = new QVBoxLayout(body);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(2);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("weekPickerScroll"));
    // The body follows the viewport's width; with the horizontal bar switched off, a wider body
    // could not be scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);

    empty_ = new QLabel(QStringLiteral("No weeks available"), this);
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);

    footer_ = new QVBoxLayout;
    footer_->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceLg, metrics::kSpaceMd,
                               metrics::kSpaceMd);
    layout->setSpacing(metrics::kSpaceMd);
    layout->addWidget(heading);
    layout->addWidget(empty_);
    layout->addWidget(scroll, 1);
    layout->addLayout(footer_);
    // Comes last because it uses list_ and empty_. With no weeks yet it leaves the empty note
    // showing.
    rebuild();
}

void WeekPicker::setWeeks(const QList<WeekEntry>& weeks) {
    weeks_ = weeks;
    rebuild();
}

// Emits nothing, so a screen can set the selection without hearing it back as weekSelected. A week
// not in the list is kept too: no row is marked until a later rebuild brings one that matches.
void WeekPicker::setSelected(int weekNumber, int year) {
    selectedWeek_ = weekNumber;
    selectedYear_ = year;
    updateMarks();
}

// The day decides which weeks fall under a month heading, so restyling the old rows would not be
// enough.
void WeekPicker::setToday(const QDate& today) {
    today_ = today;
    rebuild();
}

void WeekPicker::setTagProvider(TagProvider provider) {
    tags_ = std::move(provider);
    refreshTags();
}

void WeekPicker::refreshTags() {
    // Existing rows are kept and only their tags replaced. The provider is tested first because
    // calling an empty std::function throws; without one, each row's tags are cleared.
    for (WeekItem* item : items_)
        item->setTags(tags_ ? tags_(item->week()) : QList<WeekTag>{});
}

void WeekPicker::setMonthAction(const QString& iconName, const QString& toolTip) {
    monthActionIcon_ = iconName;
    monthActionTip_ = toolTip;
    rebuild();
}

void WeekPicker::setHighlightedMonth(const QString& monthKey) {
    highlightedMonth_ = monthKey;
    updateMarks();
}

void WeekPicker::setFooter(QWidget* footer) {
    // takeAt() hands over the layout item but not its widget, so both are deleted. The old footer
    // is gone before the new one is added: pass a different widget, or null to leave the space
    // empty.
    while (QLayoutItem* item = footer_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (footer != nullptr)
        footer_->addWidget(footer);
}

// Also accepts a month that has no heading at the moment: the key is remembered in folded_ and
// applied when a rebuild creates that heading. Repeating the current state is harmless, and
// rebuild() relies on that to give a new heading its chevron.
void WeekPicker::setFolded(const QString& monthKey, bool folded) {
    if (folded)
        folded_.insert(monthKey);
    else
        folded_.remove(monthKey);
    for (WeekItem* item : monthItems_.value(monthKey))
        item->setVisible(!folded);
    if (QPushButton* header = headers_.value(monthKey)) {
        header->setIcon(
            look_.icon(folded ? QStringLiteral("chevron-right") : QStringLiteral("chevron-down"),
                       QStringLiteral("text-muted")));
    }
    // Folding hides the selected row, so the mark may have to move to the heading, or back again.
    updateMarks();
}

// Walks the layout because headers_ is a hash and has no display order. The closing stretch has no
// widget, and week rows are given no month key here, so both are passed over.
QStringList WeekPicker::monthKeys() const {
    QStringList keys;
    for (int i = 0; i < list_->count(); ++i) {
        QWidget* w = list_->itemAt(i)->widget();
        if (w != nullptr && w->property("monthKey").isValid())
            keys << w->property("monthKey").toString();
    }
    return keys;
}

void WeekPicker::rebuild() {
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A row's click can lead a listener to call setWeeks() while that row is still
            // handling the event, so it must not be deleted at once. Hiding it keeps it off the
            // screen until the event loop deletes it.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // These hold plain pointers to the rows just discarded. folded_ stays, so months keep their
    // fold when the weeks are reloaded.
    headers_.clear();
    monthItems_.clear();
    items_.clear();

    std::vector<common::WeekRecord> records;
    records.reserve(weeks_.size());
    for (const WeekEntry& w : weeks_) {
        records.push_back(common::WeekRecord{w.weekNumber, w.year, w.label.toStdString(),
                                             commonDate(w.startDate), commonDate(w.endDate)});
    }
    // Until the screen names its day, no month counts as over.
    const QDate today = today_.isValid() ? today_ : QDate(1970, 1, 1);
    // Groups refer to weeks by index. One record is made for each entry, in the same order, so an
    // index is equally good for weeks_; skipping an entry above would shift the rest.
    const auto groups = common::group_weeks_by_month(records, *commonDate(today));

    auto addWeek = [this](std::size_t index, const QString& monthKey) {
        auto* item = new WeekItem(weeks_.at(qsizetype(index)));
        item->setTags(tags_ ? tags_(item->week()) : QList<WeekTag>{});
        const WeekEntry week = item->week();
        // The marks move before the signal goes out, so a listener finds the picker already
        // showing the new week. Clicking the selected week emits again.
        connect(item, &WeekItem::clicked, this, [this, week]() {
            setSelected(week.weekNumber, week.year);
            emit weekSelected(week.weekNumber, week.year);
        });
        if (!monthKey.isEmpty()) {
            item->setProperty("inMonth", true);
            monthItems_[monthKey].append(item);
            item->setVisible(!folded_.contains(monthKey));
        }
        items_.append(item);
        list_->addWidget(item);
    };

    for (const auto& group : groups) {
        if (group.kind == common::MonthGroupItem::Kind::week) {
            addWeek(group.week, QString());
            continue;
        }
        const QString key = QString::fromStdString(group.month_key);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("monthRow"));
        // The key sits on the row, not on the button, because monthKeys() sees only the widgets
        // placed directly in list_.
        row->setProperty("monthKey", key);
        auto* header = new QPushButton(QString::fromStdString(group.label), row);
        header->setObjectName(QStringLiteral("monthHeader"));
        header->setCursor(Qt::PointingHandCursor);
        header->setIconSize(QSize(metrics::kIconSize, metrics::kIconSize));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, metrics::kSpaceXs, 0, 0);
        rowLayout->setSpacing(metrics::kSpaceXs);
        rowLayout->addWidget(header, 1);
        if (!monthActionIcon_.isEmpty()) {
            auto* action = new QToolButton(row);
            action->setObjectName(QStringLiteral("monthAction"));
            action->setProperty("variant", QStringLiteral("ghost"));
            action->setIcon(look_.icon(monthActionIcon_, QStringLiteral("text-muted")));
            action->setToolTip(monthActionTip_);
            action->setCursor(Qt::PointingHandCursor);
            connect(action, &QToolButton::clicked, this,
                    [this, key]() { emit monthActionTriggered(key); });
            rowLayout->addWidget(action);
        }
        // The fold state is read at the time of the click, so the toggle stays right after
        // setFolded() is called from elsewhere.
        connect(header, &QPushButton::clicked, this,
                [this, key]() { setFolded(key, !folded_.contains(key)); });
        headers_.insert(key, header);
        list_->addWidget(row);
        for (std::size_t index : group.weeks)
            addWeek(index, key);
        // Has to follow the header's insertion and the month's weeks, since setFolded() finds both
        // through the maps.
        setFolded(key, folded_.contains(key));
    }
    list_->addStretch(1);
    empty_->setVisible(weeks_.isEmpty());
    // Needed even after the calls in the loop: weeks standing alone do not pass through
    // setFolded(), and new rows start unselected.
    updateMarks();
}

// Rows come first because the headings then read isSelected() from them. With week 10 of 2025
// selected inside a folded month, its heading is marked; unfolding the month clears that mark, as
// the row itself shows the selection.
void WeekPicker::updateMarks() {
    for (WeekItem* item : items_)
        item->setSelected(item->week().is(selectedWeek_, selectedYear_));
    for (auto it = headers_.begin(); it != headers_.end(); ++it) {
        bool holdsSelected = false;
        for (WeekItem* item : monthItems_.value(it.key()))
            holdsSelected = holdsSelected || item->isSelected();
        setStyleProperty(it.value(), "marked", holdsSelected && folded_.contains(it.key()));
        setStyleProperty(it.value(), "highlighted", it.key() == highlightedMonth_);
    }
}

}  // namespace brenmoor::frame
