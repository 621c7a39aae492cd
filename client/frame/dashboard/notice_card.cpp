/*
 * Lays out a fixed-width card holding a lock icon, a title and a message, placed near the top of
 * the space it gets. Everything happens in the constructor: the texts are set once, and a
 * different notice needs a new card.
 */
#include "frame/dashboard/notice_card.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::frame {

NoticeCard::NoticeCard(const Look& look, const QString& title, const QString& message,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noticeCard"));
    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    card->setFixedWidth(440);

    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("noticeIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(56, 56);
    icon->setPixmap(
        look.pixmap(QStringLiteral("lock"), 26, QStringLiteral("red"), devicePixelRatioF()));
    auto* heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("noticeTitle"));
    heading->setProperty("role", QStringLiteral("card-title"));
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(message, card);
    text->setObjectName(QStringLiteral("noticeMessage"));
    text->setProperty("role", QStringLiteral("page-subtitle"));
    text->setAlignment(Qt::AlignCenter);
    // The card is 440 wide with margins of 32 on each side, which leaves 376 for the text; a
    // longer message wraps and makes the card taller instead of wider.
    text->setWordWrap(true);

    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(32, 32, 32, 32);
    cardLayout->setSpacing(metrics::kSpaceMd);
    cardLayout->addWidget(icon, 0, Qt::AlignHCenter);
    cardLayout->addWidget(heading);
    cardLayout->addWidget(text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 48, 0, 0);
    layout->addWidget(card, 0, Qt::AlignHCenter | Qt::AlignTop);
    // Takes up the height left over, so the card keeps its 48 pixel distance from the top in a
    // tall window.
    layout->addStretch(1);
}

}  // namespace brenmoor::frame
