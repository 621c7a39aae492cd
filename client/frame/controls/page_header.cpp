/*
 * Places a title block on the left and a row of action widgets on the right, which screens fill
 * through addAction().
 */
#include "frame/controls/page_header.h"

#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::frame {

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageHeader"));
    title_ = new QLabel(title, this);
    title_->setProperty("role", QStringLiteral("page-title"));
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setProperty("role", QStringLiteral("page-subtitle"));
    // An empty subtitle is hidden, not just blank, so that it leaves no gap under the title.
    subtitle_->setVisible(!subtitle.isEmpty());

    auto* text = new QVBoxLayout;
    text->setSpacing(metrics::kSpaceXs);
    text->addWidget(title_);
    text->addWidget(subtitle_);

    actions_ = new QHBoxLayout;
    actions_->setSpacing(metrics::kSpaceSm);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    // The text takes all spare width, which pushes the actions to the right edge.
    layout->addLayout(text, 1);
    layout->addLayout(actions_);
}

void PageHeader::setTitle(const QString& title) {
    title_->setText(title);
}

void PageHeader::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void PageHeader::addAction(QWidget* action) {
    // Actions appear from left to right in the order they are added.
    actions_->addWidget(action, 0, Qt::AlignVCenter);
}

}  // namespace brenmoor::frame
