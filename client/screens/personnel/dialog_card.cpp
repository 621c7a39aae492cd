/*
 * Lays a card of fixed width over its host, with a heading row, a scrolled content area and an
 * optional footer, and keeps its height in step with the content. Setting the content or footer,
 * opening, resizing and fitContent() all lead to place(), which measures and centres the card. The
 * close button, a background click and Escape all lead to close(), which one flag can hold back.
 * loadList() shows a spinner first and the caller's view later, numbering its requests to tell old
 * answers from the newest.
 */
#include "screens/personnel/dialog_card.h"

#include "frame/controls/look.h"
#include "frame/controls/spinner.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

DialogCard::DialogCard(const frame::Look& look, QWidget* host, int width)
    : Overlay(host), look_(look) {
    card_ = new QFrame(this);
    card_->setObjectName(QStringLiteral("confirmCard"));
    card_->setProperty("role", QStringLiteral("card"));
    card_->setFixedWidth(width);

    title_ = new QLabel(card_);
    title_->setProperty("role", QStringLiteral("card-title"));
    description_ = new QLabel(card_);
    description_->setProperty("role", QStringLiteral("muted"));
    description_->setWordWrap(true);
    auto* close = new QToolButton(card_);
    close->setProperty("variant", QStringLiteral("ghost"));
    close->setIcon(look.icon(QStringLiteral("x")));
    close->setToolTip(QStringLiteral("Close"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &DialogCard::close);

    auto* text = new QVBoxLayout;
    text->setSpacing(metrics::kSpaceXs);
    text->addWidget(title_);
    text->addWidget(description_);
    auto* head = new QHBoxLayout;
    head->addLayout(text, 1);
    head->addWidget(close, 0, Qt::AlignTop);

    scroll_ = new QScrollArea(card_);
    scroll_->setObjectName(QStringLiteral("sidePanelScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceLg);
    layout->addLayout(head);
    // The scroll area takes the stretch, so when the window limits the card's height it is this
    // part that shrinks and scrolls, while the heading and footer stay in view.
    layout->addWidget(scroll_, 1);
    cardLayout_ = layout;

    connect(this, &Overlay::backgroundClicked, this, &DialogCard::close);
    connect(this, &Overlay::escapePressed, this, &DialogCard::close);
}

void DialogCard::setTitle(const QString& title) {
    title_->setText(title);
}

void DialogCard::setDescription(const QString& description) {
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

// The content must not be null and should already have its layout, because it is measured before
// this returns.
void DialogCard::setContent(QWidget* content) {
    if (content_)
        content_->deleteLater();
    content_ = content;
    scroll_->setWidget(content);
    // The scroll area paints its widget with the window colour; the card's own shows through.
    content->setAutoFillBackground(false);
    place();
}

void DialogCard::setFooter(QWidget* footer) {
    if (footer_)
        footer_->deleteLater();
    footer_ = footer;
    footer->setParent(card_);
    cardLayout_->addWidget(footer);
    place();
}

void DialogCard::open() {
    raiseOver();
    place();
    // Takes the focus for the overlay, so a dialog that wants it in a field has to set it after
    // this call.
    setFocus(Qt::OtherFocusReason);
}

void DialogCard::close() {
    // A card that is already hidden emits nothing, so closed() comes once for each closing. It is
    // emitted after hide(), so handlers find the card no longer visible.
    if (!isVisible() || !closable_)
        return;
    hide();
    emit closed();
}

void DialogCard::fitContent() {
    place();
    // New rows are laid out on the next turn of the event loop; measure again then.
    QTimer::singleShot(0, this, &DialogCard::place);
}

void DialogCard::resizeEvent(QResizeEvent* event) {
    Overlay::resizeEvent(event);
    place();
}

void DialogCard::place() {
    // Brings the layout up to date first, so that the size hint read below counts rows added since
    // the last pass.
    if (content_ && content_->layout())
        content_->layout()->activate();
    // As tall as the content wants, but never beyond the window.
    int chrome = 2 * metrics::kSpaceXl + metrics::kSpaceLg + 56;
    // A footer adds its own height and one more gap of the card's layout.
    if (footer_)
        chrome += footer_->sizeHint().height() + metrics::kSpaceLg;
    const int wanted = (content_ ? content_->sizeHint().height() : 0) + chrome;
    const int h = std::min(wanted, height() - 2 * metrics::kSpace2Xl);
    // The minimum height gives way to the window too. With a minimum of 600 and content wanting
    // 300, a window leaving 900 gives 600 and one leaving 500 gives 500; content wanting 800 in
    // the larger window gives 800.
    card_->setFixedHeight(std::max(h, std::min(minimumHeight_, height() - 2 * metrics::kSpace2Xl)));
    card_->move((width() - card_->width()) / 2, (height() - card_->height()) / 2);
}

QRect DialogCard::contentRect() const {
    return card_->geometry();
}

void DialogCard::loadList(ServiceReply* reply, ListView show) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, metrics::kSpaceXl, 0, metrics::kSpaceXl);
    layout->addWidget(new frame::Spinner(look_), 0, Qt::AlignCenter);
    setContent(box);

    // With calls 1 and 2 both running, listRequest_ is 2, so the answer to call 1 fails the
    // comparison and is not shown, whichever arrives first.
    const quint64 request = ++listRequest_;
    reply->then(
        this,
        [this, request, show](const QJsonValue& data) {
            if (request == listRequest_)
                show(data.toArray(), false);
            fitContent();
        },
        [this, request, show](const ServiceError&) {
            // An empty list with the flag set lets the view tell a failure from an answer without
            // entries.
            if (request == listRequest_)
                show({}, true);
        });
}

}  // namespace brenmoor::screens
