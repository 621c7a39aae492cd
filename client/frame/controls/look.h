#pragma once

#include <QDate>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace brenmoor {
class IconLibrary;
class Theme;
}  // namespace brenmoor

namespace brenmoor::frame {

class OfficeClock;

// The theme, the icon set and the program's clock, handed together to every shared control that
// draws an icon, reads a colour token or marks today (calendars). All must outlive the controls.
class Look {
public:
    Look(const Theme& theme, const IconLibrary& icons, const OfficeClock* clock = nullptr)
        : theme_(&theme), icons_(&icons), clock_(clock) {}

    const Theme& theme() const { return *theme_; }
    const IconLibrary& icons() const { return *icons_; }
    // Today on office time, from the program's clock (the machine's clock without one).
    QDate today() const;

    // An icon of the set drawn in the colour of a theme token ("text-muted", "accent", ...),
    // with a paler disabled state.
    QIcon icon(const QString& name, const QString& colorToken = QStringLiteral("text-muted")) const;
    QPixmap pixmap(const QString& name, int size,
                   const QString& colorToken = QStringLiteral("text-muted"),
                   qreal devicePixelRatio = 1.0) const;

private:
    const Theme* theme_;
    const IconLibrary* icons_;
    const OfficeClock* clock_;
};

}  // namespace brenmoor::frame
