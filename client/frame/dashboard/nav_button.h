#pragma once

#include <QPushButton>

class QLabel;

namespace brenmoor::frame {

class Look;

// One sidebar entry: icon, label and, for a group, a fold chevron. Highlighted entries take
// the accent colours; in the narrow sidebar only the icon shows and the label becomes the
// hover title.
class NavButton : public QPushButton {
    Q_OBJECT

public:
    enum class Kind { Link, Group, Child };

    NavButton(const Look& look, Kind kind, const QString& label, const QString& iconName,
              const QString& route, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    const QString& route() const { return route_; }
    QString label() const;

    void setActive(bool active);
    bool isActive() const { return active_; }
    void setExpanded(bool expanded);
    void setCollapsed(bool collapsed);

private:
    void paintIcons();

    const Look& look_;
    Kind kind_;
    QString route_;
    QString iconName_;
    QLabel* icon_;
    QLabel* text_;
    QLabel* chevron_ = nullptr;
    bool active_ = false;
    bool expanded_ = false;
    bool collapsed_ = false;
};

}  // namespace brenmoor::frame
