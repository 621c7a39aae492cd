/*
 * Builds two centred labels in a column, with equal stretches above and below that keep the pair
 * in the vertical middle at any window height. The object names are what style sheet rules can use
 * to address each part.
 */
#include "shell/start_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/metrics.h"

namespace brenmoor {

StartPlaceholder::StartPlaceholder(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startPlaceholder"));

    auto* badge = new QLabel(tr("Brenmoor"), this);
    badge->setObjectName(QStringLiteral("startBadge"));
    badge->setAlignment(Qt::AlignCenter);

    auto* text = new QLabel(tr("Loading..."), this);
    text->setObjectName(QStringLiteral("startText"));
    text->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(metrics::kSpaceLg);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace brenmoor
