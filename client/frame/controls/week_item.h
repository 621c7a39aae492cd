#pragma once

#include "frame/controls/week_entry.h"

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QLabel;

namespace brenmoor::frame {

// One week in the week picker: its label with any tags, and under it the first and last day
// ("5 Mar – 11 Mar") when both are known. Clicking or pressing Space/Enter selects it.
class WeekItem : public QFrame {
    Q_OBJECT

public:
    WeekItem(const WeekEntry& week, QWidget* parent = nullptr);

    const WeekEntry& week() const { return week_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setTags(const QList<WeekTag>& tags);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WeekEntry week_;
    QHBoxLayout* tags_;
    bool selected_ = false;
};

}  // namespace brenmoor::frame
