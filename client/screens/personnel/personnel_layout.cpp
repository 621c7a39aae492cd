/*
 * Creates header buttons whose icon colour follows their variant.
 */
#include "screens/personnel/personnel_layout.h"

#include "frame/controls/look.h"

#include <QPushButton>

namespace brenmoor::screens::personnel_layout {

QPushButton* headerButton(const frame::Look& look, const QString& text, const QString& icon,
                          const QString& variant, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Stored as a dynamic property, which style sheets can select on.
    button->setProperty("variant", variant);
    button->setCursor(Qt::PointingHandCursor);
    // Any variant other than exactly "primary" gets the secondary icon colour.
    button->setIcon(look.icon(icon, variant == QLatin1String("primary")
                                        ? QStringLiteral("text-inverse")
                                        : QStringLiteral("text-secondary")));
    return button;
}

}  // namespace brenmoor::screens::personnel_layout
