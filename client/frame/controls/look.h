#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace brenmoor {
class IconLibrary;
class Theme;
}  // namespace brenmoor

namespace brenmoor::frame {

// The theme and the icon set, handed together to every control that draws an icon or reads a
// colour token. Both must outlive the controls.
class Look {
public:
    Look(const Theme& theme, const IconLibrary& icons) : theme_(&theme), icons_(&icons) {}

    const Theme& theme() const { return *theme_; }
    const IconLibrary& icons() const { return *icons_; }

    // An icon of the set drawn in the colour of a theme token ("text-muted", "accent", ...),
    // with a paler disabled state.
    QIcon icon(const QString& name, const QString& colorToken = QStringLiteral("text-muted")) const;
    QPixmap pixmap(const QString& name, int size,
                   const QString& colorToken = QStringLiteral("text-muted"),
                   qreal devicePixelRatio = 1.0) const;

private:
    const Theme* theme_;
    const IconLibrary* icons_;
};

}  // namespace brenmoor::frame
