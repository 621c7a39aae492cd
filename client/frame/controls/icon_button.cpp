/*
 * Sets up a fixed-size tool button around one themed icon.
 */
#include "frame/controls/icon_button.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

namespace brenmoor::frame {

IconButton::IconButton(const Look& look, const QString& iconName, const QString& toolTip,
                       const QString& colorToken, QWidget* parent)
    : QToolButton(parent) {
    setProperty("variant", QStringLiteral("ghost"));
    setIcon(look.icon(iconName, colorToken));
    setIconSize(QSize(metrics::kIconSize, metrics::kIconSize));
    setFixedSize(metrics::kIconButton, metrics::kIconButton);
    setToolTip(toolTip);
    // An icon has no text for a screen reader to announce, so the tooltip also serves as the name.
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
}

}  // namespace brenmoor::frame
