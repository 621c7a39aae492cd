#pragma once

#include "frame/controls/week_entry.h"

#include <QDate>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brenmoor::frame {

class Look;
class WeekItem;

// The column of weeks headed "Weeks". Weeks of months that are over gather under a month
// heading that folds and unfolds them (all start unfolded); weeks of the current month stand
// alone. The selected week is highlighted, and a folded month holding it is marked.
class WeekPicker : public QFrame {
    Q_OBJECT

public:
    using TagProvider = std::function<QList<WeekTag>(const WeekEntry&)>;

    explicit WeekPicker(const Look& look, QWidget* parent = nullptr);

    void setWeeks(const QList<WeekEntry>& weeks);
    const QList<WeekEntry>& weeks() const { return weeks_; }
    void setSelected(int weekNumber, int year);
    // The day that decides which months are over (the screen's today); until set, none is.
    void setToday(const QDate& today);
    // Marks beside each week's label (report status tags or dots). Re-run by refreshTags().
    void setTagProvider(TagProvider provider);
    void refreshTags();
    // Puts a small action on each month heading (e.g. "View monthly report"); it emits
    // monthActionTriggered with the month's key.
    void setMonthAction(const QString& iconName, const QString& toolTip);
    // Highlights one month heading (the month whose own view is shown); empty for none.
    void setHighlightedMonth(const QString& monthKey);
    // Content under the list (totals of the selected week and the like).
    void setFooter(QWidget* footer);

    bool isFolded(const QString& monthKey) const { return folded_.contains(monthKey); }
    void setFolded(const QString& monthKey, bool folded);
    // Keys of the month headings in display order.
    QStringList monthKeys() const;
    QPushButton* monthHeader(const QString& monthKey) const { return headers_.value(monthKey); }
    QList<WeekItem*> weekItems() const { return items_; }

signals:
    void weekSelected(int weekNumber, int year);
    void monthActionTriggered(const QString& monthKey);

private:
    void rebuild();
    void updateMarks();

    const Look& look_;
    QList<WeekEntry> weeks_;
    int selectedWeek_ = 0;
    int selectedYear_ = 0;
    QDate today_;
    TagProvider tags_;
    QString monthActionIcon_;
    QString monthActionTip_;
    QString highlightedMonth_;
    QSet<QString> folded_;

    QVBoxLayout* list_;
    QVBoxLayout* footer_;
    QLabel* empty_;
    QHash<QString, QPushButton*> headers_;
    QHash<QString, QList<WeekItem*>> monthItems_;
    QList<WeekItem*> items_;
};

}  // namespace brenmoor::frame
