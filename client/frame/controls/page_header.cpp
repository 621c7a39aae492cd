#include "frame/controls/page_header.h"

#include "shell/metrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace brenmoor::frame {

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageHeader"));
    title_ = new QLabel(title, this);
    title_->setProperty("role", QStringLiteral("page-title"));
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setProperty("role", QStringLiteral("page-subtitle"));
    subtitle_->setVisible(!subtitle.isEmpty());

    auto* text = new QVBoxLayout;
    text->setSpacing(metrics::kSpaceXs);
    text->addWidget(title_);
    text->addWidget(subtitle_);

    actions_ = new QHBoxLayout;
    actions_->setSpacing(metrics::kSpaceSm);
    // Stacked, the actions keep their widths from the left.
    actions_->addStretch(1);

    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(metrics::kSpaceLg);
    layout_->addLayout(text, 1);
    layout_->addLayout(actions_);
}

int PageHeader::rowWidth() const {
    const int text = std::max(title_->sizeHint().width(),
                              subtitle_->isVisible() ? subtitle_->sizeHint().width() : 0);
    return text + layout_->spacing() + actions_->sizeHint().width();
}

bool PageHeader::stacked() const {
    return layout_->direction() == QBoxLayout::TopToBottom;
}

QSize PageHeader::minimumSizeHint() const {
    // As narrow as the wider of the title and the actions: the two stack below that.
    const int text = std::max(title_->minimumSizeHint().width(),
                              subtitle_->isVisible() ? subtitle_->minimumSizeHint().width() : 0);
    const int height = QWidget::minimumSizeHint().height();
    return {std::max(text, actions_->minimumSize().width()), height};
}

void PageHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitDirection();
}

bool PageHeader::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        fitDirection();
    return QWidget::event(event);
}

void PageHeader::fitDirection() {
    const QBoxLayout::Direction wanted =
        width() < rowWidth() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (layout_->direction() != wanted) {
        layout_->setDirection(wanted);
        updateGeometry();
    }
}

void PageHeader::setTitle(const QString& title) {
    title_->setText(title);
}

void PageHeader::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void PageHeader::addAction(QWidget* action) {
    actions_->insertWidget(actions_->count() - 1, action, 0, Qt::AlignVCenter);
}

void PageHeader::addLeadingAction(QWidget* action) {
    actions_->insertWidget(leading_++, action, 0, Qt::AlignVCenter);
}

}  // namespace brenmoor::frame
