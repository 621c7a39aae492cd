/*
 * Slides a fixed-width panel in and out over its host, with a header, a scrolling content area and
 * a footer band stacked inside it. `open_` holds the state last asked for, and the single position
 * animation catches up with it: open() and close() flip the flag and restart the slide, and the
 * overlay is hidden only once a closing slide has finished. setContent() can swap the form at any
 * time, moving its footer out of the scrolling part. No layout manages the panel itself;
 * placePanel() and the animation position it.
 */
#include "frame/controls/side_panel.h"

#include "shell/notification_overlay.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

SidePanel::SidePanel(const Look& look, QWidget* host) : Overlay(host) {
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("sidePanel"));
    panel_->setFixedWidth(metrics::kSidePanelWidth);

    auto* header = new QFrame(panel_);
    header->setObjectName(QStringLiteral("sidePanelHeader"));
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("sidePanelTitle"));
    title_->setProperty("role", QStringLiteral("card-title"));
    title_->setWordWrap(true);
    description_ = new QLabel(header);
    description_->setObjectName(QStringLiteral("sidePanelDescription"));
    description_->setProperty("role", QStringLiteral("muted"));
    description_->setWordWrap(true);
    description_->hide();
    close_ = new QToolButton(header);
    close_->setObjectName(QStringLiteral("sidePanelClose"));
    close_->setProperty("variant", QStringLiteral("ghost"));
    close_->setIcon(look.icon(QStringLiteral("x"), QStringLiteral("text-muted")));
    close_->setIconSize(QSize(18, 18));
    close_->setFixedSize(metrics::kIconButton, metrics::kIconButton);
    close_->setToolTip(QStringLiteral("Close"));
    close_->setCursor(Qt::PointingHandCursor);

    auto* headerText = new QVBoxLayout;
    headerText->setSpacing(metrics::kSpaceXs);
    headerText->addWidget(title_);
    headerText->addWidget(description_);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceLg,
                                     metrics::kSpaceLg);
    headerLayout->setSpacing(metrics::kSpaceMd);
    headerLayout->addLayout(headerText, 1);
    headerLayout->addWidget(close_, 0, Qt::AlignTop);

    scroll_ = new QScrollArea(panel_);
    scroll_->setObjectName(QStringLiteral("sidePanelScroll"));
    // The content follows the width of the view and scrolls only in height; with the horizontal
    // bar off, anything wider than the panel is cut off.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    footerBand_ = new QFrame(panel_);
    footerBand_->setObjectName(QStringLiteral("sidePanelFooter"));
    auto* footerLayout = new QVBoxLayout(footerBand_);
    footerLayout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceLg, metrics::kSpaceXl,
                                     metrics::kSpaceLg);
    footerBand_->hide();

    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // The stretch gives the scroll area all the height that header and footer leave, which keeps
    // the footer at the bottom edge.
    layout->addWidget(scroll_, 1);
    layout->addWidget(footerBand_);

    slide_ = new QPropertyAnimation(panel_, "pos", this);
    slide_->setDuration(200);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // This fires after slides in both directions, so the flag decides whether to hide. A slide cut
    // short by stop() does not emit it, so reopening during a close does not hide the panel.
    connect(slide_, &QPropertyAnimation::finished, this, [this]() {
        if (!open_)
            hide();
    });

    connect(close_, &QToolButton::clicked, this, &SidePanel::close);
    connect(this, &Overlay::backgroundClicked, this, &SidePanel::close);
    connect(this, &Overlay::escapePressed, this, &SidePanel::close);
}

QString SidePanel::title() const {
    return title_->text();
}

void SidePanel::setTitle(const QString& title) {
    title_->setText(title);
}

void SidePanel::setDescription(const QString& description) {
    description_->setText(description);
    // Hidden when empty, so that no blank line or spacing is left under the title.
    description_->setVisible(!description.isEmpty());
}

void SidePanel::setContent(QWidget* content) {
    // QScrollArea::setWidget() ignores null, so this is what removes the old content when the
    // panel is emptied.
    if (content_ != nullptr)
        content_->deleteLater();
    // The old footer was moved into the band and no longer goes with its form, so it needs its own
    // deletion.
    if (footer_ != nullptr)
        footer_->deleteLater();
    content_ = content;
    // A widget of this name nested deeper is not found and scrolls with the rest.
    footer_ = content != nullptr ? content->findChild<QWidget*>(QStringLiteral("panelFooter"),
                                                                Qt::FindDirectChildrenOnly)
                                 : nullptr;
    if (footer_ != nullptr) {
        // Taken out of the form's layout first, so that the band's layout alone places it.
        if (QLayout* layout = content->layout())
            layout->removeWidget(footer_);
        footer_->setParent(footerBand_);
        footerBand_->layout()->addWidget(footer_);
        // setParent() hides a widget, even one that was visible before.
        footer_->show();
    }
    footerBand_->setVisible(footer_ != nullptr);
    scroll_->setWidget(content);
    // The scroll area paints a grey window background behind its widget unless told otherwise.
    if (content != nullptr)
        content->setAutoFillBackground(false);
}

void SidePanel::open() {
    if (open_)
        return;
    open_ = true;
    raiseOver();
    // Starts beyond the right edge each time, even when reopened halfway through a closing slide.
    placePanel(false);
    // Notifications keep their place at the window's top right, above the panel.
    if (auto* notes = window()->findChild<NotificationOverlay*>())
        notes->raise();
    // A form opened again starts at its first field, not where it was last scrolled to.
    scroll_->verticalScrollBar()->setValue(0);
    slide_->stop();
    slide_->setStartValue(panel_->pos());
    slide_->setEndValue(QPoint(width() - panel_->width(), 0));
    slide_->start();
    // Moves the keyboard focus off the page behind, to the overlay itself when there is no
    // content.
    if (content_ != nullptr)
        content_->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void SidePanel::close() {
    // The ×, the background and Escape all lead here; a repeated call does nothing, so closed()
    // comes once per opening.
    if (!open_)
        return;
    open_ = false;
    slide_->stop();
    // Starting from the current position lets a panel closed while still sliding in turn back
    // without a jump.
    slide_->setStartValue(panel_->pos());
    slide_->setEndValue(QPoint(width(), 0));
    slide_->start();
    // Sent as the slide begins, so the panel is still visible when the handlers run.
    emit closed();
}

QRect SidePanel::contentRect() const {
    // This is the live geometry, so during a slide the rectangle moves along with the panel.
    return panel_->geometry();
}

void SidePanel::resizeEvent(QResizeEvent* event) {
    Overlay::resizeEvent(event);
    // During a slide the animation owns the position, and moving the panel here would make it
    // jump; only its height follows the window.
    if (slide_->state() != QAbstractAnimation::Running)
        placePanel(open_);
    else
        panel_->resize(panel_->width(), height());
}

void SidePanel::placePanel(bool shown) {
    panel_->resize(panel_->width(), height());
    // In an overlay 1200 wide, a panel of 400 sits at x = 800 when shown and at x = 1200, just out
    // of sight, when not.
    panel_->move(shown ? width() - panel_->width() : width(), 0);
}

}  // namespace brenmoor::frame
