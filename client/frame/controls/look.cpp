/*
 * Turns colour token names into theme colours before asking the icon library to draw; icon() also
 * passes the "border-input" colour, whichever token was chosen.
 */
#include "frame/controls/look.h"

#include "shell/icon_library.h"
#include "shell/theme.h"

namespace brenmoor::frame {

QIcon Look::icon(const QString& name, const QString& colorToken) const {
    return icons_->icon(name, theme_->color(colorToken),
                        theme_->color(QStringLiteral("border-input")));
}

QPixmap Look::pixmap(const QString& name, int size, const QString& colorToken,
                     qreal devicePixelRatio) const {
    return icons_->pixmap(name, size, theme_->color(colorToken), devicePixelRatio);
}

}  // namespace brenmoor::frame
