/*
 * Turns colour tokens into theme colours before the icon library draws with them, and takes today
 * from the given clock, or from a temporary OfficeClock when that pointer is null.
 */
#include "frame/controls/look.h"

#include "frame/office_clock.h"

#include "shell/icon_library.h"
#include "shell/theme.h"

namespace brenmoor::frame {

QDate Look::today() const {
    return clock_ != nullptr ? clock_->today() : OfficeClock().today();
}

QIcon Look::icon(const QString& name, const QString& colorToken) const {
    return icons_->icon(name, theme_->color(colorToken),
                        theme_->color(QStringLiteral("border-input")));
}

QPixmap Look::pixmap(const QString& name, int size, const QString& colorToken,
                     qreal devicePixelRatio) const {
    return icons_->pixmap(name, size, theme_->color(colorToken), devicePixelRatio);
}

}  // namespace brenmoor::frame
