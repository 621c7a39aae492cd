/*
 * Builds the parts of a foldable card, whose head runs a callback when clicked and folds nothing
 * itself. The open state is read once, in the constructor, to pick the chevron, so showing the
 * other state takes a new card. Static helpers serve the lists that hold such cards, while they
 * load and when they are emptied.
 */
#include "screens/fleet/fold_card.h"

#include "frame/controls/look.h"
#include "frame/controls/spinner.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// A row head that folds its row when clicked anywhere outside its own buttons.
class FoldHead : public QFrame {
public:
    FoldHead(std::function<void()> onClick, QWidget* parent)
        : QFrame(parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Enabled buttons inside the head take their own mouse events, so their clicks do not fold the
    // card. The rect test lets the user cancel by dragging off the head before release.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

FoldCard::FoldCard(const frame::Look& look, bool open, std::function<void()> toggle,
                   int textSpacing) {
    setProperty("role", QStringLiteral("card"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    head_ = new FoldHead(std::move(toggle), this);
    headLayout_ = new QHBoxLayout(head_);
    headLayout_->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceMd, metrics::kSpaceSm,
                                    metrics::kSpaceMd);
    headLayout_->setSpacing(metrics::kSpaceMd);
    auto* marker = new QLabel(head_);
    marker->setPixmap(
        look.pixmap(open ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right"), 16));
    headLayout_->addWidget(marker, 0, Qt::AlignTop);
    text_ = new QVBoxLayout;
    text_->setSpacing(textSpacing);
}

void FoldCard::clear(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt hands over the item but not its widget, so each is deleted separately;
        // deleteLater lets a click inside a card clear the list that holds it.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

// Returned without a parent, so the caller must place it in a layout or own it.
QWidget* FoldCard::loadingRow(const frame::Look& look) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, metrics::kSpaceXl, 0, metrics::kSpaceXl);
    l->addStretch(1);
    l->addWidget(new frame::Spinner(look, 28, row));
    l->addStretch(1);
    return row;
}

QLabel* FoldCard::label(const QString& text, const QString& role) {
    auto* l = new QLabel(text);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

}  // namespace brenmoor::screens
