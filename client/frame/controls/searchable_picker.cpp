/*
 * Runs a button that shows the current choice as text and a popup list from which the user changes
 * it. Changes to the options, the value or the placeholder end in refreshLabel(), which looks the
 * value up and keeps the full text, and elide() then cuts that text to the room there is.
 * openList() hands the current options and value to the popup before placing it, so options set
 * while the list is closed reach it at the next opening.
 */
#include "frame/controls/searchable_picker.h"

#include "frame/controls/look.h"
#include "frame/controls/picker_popup.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace brenmoor::frame {

namespace {
constexpr int kGap = 4;  // between the button and the list
}

SearchablePicker::SearchablePicker(const Look& look, QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("pickerButton"));
    setProperty("size", QStringLiteral("md"));
    setCursor(Qt::PointingHandCursor);

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("pickerText"));
    // Lets clicks on the text go through to the button underneath.
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_->setTextFormat(Qt::PlainText);
    // With its width hint ignored, a long label cannot widen the button: it takes what the layout
    // leaves, and elide() fits the text to that.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* chevron = new QLabel(this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setPixmap(look.pixmap(QStringLiteral("chevron-down"), metrics::kIconSize,
                                   QStringLiteral("text-muted"), devicePixelRatioF()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceMd, 0, metrics::kSpaceSm + 2, 0);
    layout->setSpacing(metrics::kSpaceSm);
    layout->addWidget(text_, 1);
    layout->addWidget(chevron);

    popup_ = new PickerPopup(look, this);
    // value_ is already the new one when valueChanged goes out, so a handler may read value().
    connect(popup_, &PickerPopup::chosen, this, [this](const QVariant& v) {
        value_ = v;
        refreshLabel();
        emit valueChanged(v);
    });
    connect(popup_, &PickerPopup::dismissed, this,
            [this]() { setStyleProperty(this, "open", false); });
    connect(this, &QPushButton::clicked, this, [this]() {
        if (isOpen())
            closeList();
        else
            openList();
    });
    refreshLabel();
}

// value_ stays even when no option matches it, so a value set before its options arrive gets its
// label once they do.
void SearchablePicker::setOptions(const PickerOptions& options) {
    options_ = options;
    refreshLabel();
    if (isOpen())
        popup_->setOptions(options_, value_);
}

void SearchablePicker::setValue(const QVariant& value) {
    value_ = value;
    refreshLabel();
}

void SearchablePicker::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void SearchablePicker::setListHeight(int height) {
    popup_->setListHeight(height);
}

void SearchablePicker::setWrapLabels(bool wrap) {
    wrap_ = wrap;
    popup_->setWrapLabels(wrap);
}

void SearchablePicker::setSize(Size size) {
    setStyleProperty(this, "size",
                     size == Size::Small ? QStringLiteral("sm") : QStringLiteral("md"));
}

bool SearchablePicker::isOpen() const {
    return popup_->isVisible();
}

bool SearchablePicker::opensBelow(int spaceBelow, int optionCount) {
    // Two options want 36 * 2 + 56 = 128 pixels, so a room of 130 is enough. Ten want 416, capped
    // at 300, but a room of 150 is accepted as well.
    const int wanted = std::min(300, 36 * optionCount + 56);
    return spaceBelow >= wanted || spaceBelow >= 150;
}

// Measured to the lower edge of the window, not of the screen; negative when the button's bottom
// lies beyond that edge.
int SearchablePicker::spaceBelow() const {
    const QWidget* top = window();
    const int bottom = mapTo(top, QPoint(0, height())).y();
    return top->height() - bottom;
}

void SearchablePicker::openList() {
    if (!isEnabled() || isOpen())
        return;
    popup_->setOptions(options_, value_);
    const int width = std::max(this->width(), kMinimumListWidth);
    // Only the place above the button needs the height: with the button's top at 600 and a list
    // 200 high, the list starts at 600 - 4 - 200 = 396.
    const int height = popup_->preferredHeight(width);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QPoint at = opensBelow(spaceBelow(), int(options_.size()))
                          ? QPoint(origin.x(), origin.y() + this->height() + kGap)
                          : QPoint(origin.x(), origin.y() - kGap - height);
    setStyleProperty(this, "open", true);
    popup_->showAt(at, width);
}

void SearchablePicker::closeList() {
    popup_->hide();
}

void SearchablePicker::refreshLabel() {
    QString label;
    bool found = false;
    // An invalid value counts as no choice. The first option with an equal value gives the label;
    // later duplicates are not looked at.
    if (value_.isValid()) {
        for (const PickerOption& o : options_) {
            if (o.value == value_) {
                label = o.label;
                found = true;
                break;
            }
        }
    }
    fullText_ = found ? label : placeholder_;
    elide();
    setToolTip(found ? label : QString());
    setStyleProperty(text_, "placeholder", !found);
}

// Cuts from fullText_, not from the text on show, so a button that grows again gets its lost
// letters back.
void SearchablePicker::elide() {
    text_->setText(text_->fontMetrics().elidedText(fullText_, Qt::ElideRight, text_->width()));
}

void SearchablePicker::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    elide();
}

}  // namespace brenmoor::frame
