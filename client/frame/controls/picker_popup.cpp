#include "frame/controls/picker_popup.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace brenmoor::frame {

namespace {

constexpr int kPadding = 6;       // around the search box and the list, inside the frame
constexpr int kItemHeight = 36;   // one unwrapped option
constexpr int kTextInset = 44;    // horizontal room around an option's text: check mark + insets
constexpr int kWrapPadding = 16;  // vertical room around a wrapped option's text
constexpr int kDetailRole = Qt::UserRole + 1;
constexpr int kDetailGap = 12;  // between an option's text and its detail

// Draws an option as the list does, then its detail muted at the right edge.
class DetailDelegate : public QStyledItemDelegate {
public:
    DetailDelegate(const QColor& muted, QObject* parent)
        : QStyledItemDelegate(parent), muted_(muted) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString detail = index.data(kDetailRole).toString();
        if (detail.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QFontMetrics fm(o.font);
        const QRect box = o.rect.adjusted(0, 0, -kDetailGap, 0);
        // Fractional advances: a few pixels of slack keep a detail that fits from being cut.
        const int detailWidth = std::min(
            int(std::ceil(QFontMetricsF(o.font).horizontalAdvance(detail))) + 4, box.width() / 3);
        const int textRoom = box.width() - detailWidth - kDetailGap - kTextInset;
        // The label gives way to the detail: it is cut before the two could meet.
        QStyleOptionViewItem shown(option);
        QStyledItemDelegate::initStyleOption(&shown, index);
        shown.text = fm.elidedText(shown.text, Qt::ElideRight, std::max(0, textRoom));
        shown.textElideMode = Qt::ElideNone;
        if (const QWidget* view = option.widget)
            view->style()->drawControl(QStyle::CE_ItemViewItem, &shown, painter, view);
        painter->save();
        painter->setFont(o.font);
        painter->setPen(muted_);
        painter->drawText(QRect(box.right() - detailWidth, box.top(), detailWidth, box.height()),
                          Qt::AlignRight | Qt::AlignVCenter,
                          fm.elidedText(detail, Qt::ElideRight, detailWidth));
        painter->restore();
    }

private:
    QColor muted_;
};

}  // namespace

PickerPopup::PickerPopup(const Look& look, QWidget* owner) : QFrame(owner, Qt::Popup) {
    setObjectName(QStringLiteral("pickerPopup"));
    setAttribute(Qt::WA_StyledBackground, true);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("pickerSearch"));
    search_->setPlaceholderText(QStringLiteral("Search..."));
    search_->setClearButtonEnabled(false);
    search_->addAction(look.icon(QStringLiteral("search"), QStringLiteral("text-muted")),
                       QLineEdit::LeadingPosition);
    search_->installEventFilter(this);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("pickerList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setIconSize(QSize(metrics::kIconSize, metrics::kIconSize));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMouseTracking(true);
    list_->setItemDelegate(
        new DetailDelegate(look.theme().color(QStringLiteral("text-muted")), list_));

    empty_ = new QLabel(QStringLiteral("No results"), this);
    empty_->setObjectName(QStringLiteral("pickerEmpty"));
    empty_->setProperty("role", QStringLiteral("muted"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(kItemHeight + 8);
    empty_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kPadding);
    layout->addWidget(search_);
    layout->addWidget(list_);
    layout->addWidget(empty_);

    check_ = look.icon(QStringLiteral("check"), QStringLiteral("accent"));
    QPixmap transparent(metrics::kIconSize, metrics::kIconSize);
    transparent.fill(Qt::transparent);
    blank_ = QIcon(transparent);

    connect(search_, &QLineEdit::textChanged, this, &PickerPopup::applyFilter);
    connect(list_, &QListWidget::itemClicked, this, &PickerPopup::chooseItem);
}

void PickerPopup::setOptions(const PickerOptions& options, const QVariant& selected) {
    list_->clear();
    for (const PickerOption& option : options) {
        auto* item = new QListWidgetItem(option.label, list_);
        item->setData(Qt::UserRole, option.value);
        item->setData(kDetailRole, option.detail);
        const bool isSelected = selected.isValid() && option.value == selected;
        item->setIcon(isSelected ? check_ : blank_);
        item->setToolTip(wrap_ ? QString()
                         : option.detail.isEmpty()
                             ? option.label
                             : option.label + QStringLiteral(" — ") + option.detail);
        if (isSelected) {
            QFont f = item->font();
            f.setWeight(QFont::DemiBold);
            item->setFont(f);
        }
    }
    applyFilter(search_->text());
}

void PickerPopup::setWrapLabels(bool wrap) {
    wrap_ = wrap;
    list_->setWordWrap(wrap);
    list_->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    // Uniform sizes let the view measure one item for all of them, which holds only while no label
    // wraps onto more lines.
    list_->setUniformItemSizes(!wrap);
}

int PickerPopup::visibleOptionCount() const {
    int n = 0;
    for (int i = 0; i < list_->count(); ++i)
        n += list_->item(i)->isHidden() ? 0 : 1;
    return n;
}

void PickerPopup::applyFilter(const QString& text) {
    QListWidgetItem* firstShown = nullptr;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        const bool shown = text.isEmpty() || item->text().contains(text, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && firstShown == nullptr)
            firstShown = item;
    }
    const bool none = firstShown == nullptr;
    list_->setVisible(!none);
    empty_->setVisible(none);
    // A closed popup needs no fitting here, as showAt does it before showing.
    if (isVisible()) {
        fitList(width());
        adjustSize();
    }
}

// Gives each item its height and the list the height of its shown items, up to listHeight_. The
// scroll bar's width is set aside even when no bar is needed. At width 300 with a 10 pixel bar,
// the text gets 300 - 12 - 44 - 10 = 234 pixels; very narrow popups still count on 40.
void PickerPopup::fitList(int width) {
    const int textWidth = std::max(
        40, width - 2 * kPadding - kTextInset - list_->verticalScrollBar()->sizeHint().width());
    int total = 0;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        int h = kItemHeight;
        if (wrap_) {
            const QRect r = list_->fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000),
                                                              Qt::TextWordWrap, item->text());
            // A text 50 pixels high makes a 66 pixel item; one of 18 would need 34 and gets the
            // minimum of 36.
            h = std::max(kItemHeight, r.height() + kWrapPadding);
        }
        item->setSizeHint(QSize(textWidth, h));
        if (!item->isHidden())
            total += h;
    }
    // With the default limit of 240, three unwrapped options take 108 pixels, while ten would need
    // 360 and so scroll within 240.
    list_->setFixedHeight(std::min(listHeight_, total + 2 * list_->frameWidth()));
}

// Fits the list as a side effect, so the list keeps this height until the next fit; showAt fits
// again for its own width.
int PickerPopup::preferredHeight(int width) {
    fitList(width);
    // isHidden tells whether the list itself was hidden by the filter. isVisible would be false
    // for both widgets while the popup is closed.
    const int body = list_->isHidden() ? empty_->minimumHeight() : list_->height();
    // Three paddings: above the search box, between it and the body, and below the body. The
    // hidden one of list and label takes no space.
    return 3 * kPadding + search_->sizeHint().height() + body + 2 * frameWidth();
}

void PickerPopup::showAt(const QPoint& topLeft, int width) {
    setFixedWidth(width);
    fitList(width);
    adjustSize();
    move(topLeft);
    show();
    // Wheel events outside the popup go to other widgets, so only a filter on the application sees
    // them. hideEvent removes it.
    qApp->installEventFilter(this);
    search_->setFocus(Qt::PopupFocusReason);
    // Start on the chosen option so the keyboard continues from it.
    for (int i = 0; i < list_->count(); ++i) {
        // Copies of an icon share its cache key, so this finds the item that setOptions gave the
        // check mark. Without a chosen option the current row is left as it was.
        if (list_->item(i)->icon().cacheKey() == check_.cacheKey()) {
            list_->setCurrentRow(i);
            list_->scrollToItem(list_->item(i), QAbstractItemView::PositionAtCenter);
            break;
        }
    }
}

void PickerPopup::chooseItem(QListWidgetItem* item) {
    // The current item can be one the filter has hidden; Return then does nothing and the popup
    // stays open.
    if (item == nullptr || item->isHidden())
        return;
    // Read the value before hiding: hide emits dismissed, and a handler that refills the list
    // would delete the item.
    const QVariant value = item->data(Qt::UserRole);
    hide();
    emit chosen(value);
}

// Moves to the next shown row in the direction of `step`, without wrapping round at the ends. With
// rows 1 and 2 hidden, Down from row 0 lands on row 3. With no current row the search starts at
// -1, so Down takes the first shown row and Up does nothing.
void PickerPopup::moveCurrent(int step) {
    int row = list_->currentRow();
    const int n = list_->count();
    for (int i = 0; i < n; ++i) {
        row += step;
        if (row < 0 || row >= n)
            return;
        if (!list_->item(row)->isHidden()) {
            list_->setCurrentRow(row);
            return;
        }
    }
}

bool PickerPopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Wheel events over the popup's own children, such as the list, must not close it.
        // Returning false lets the widget under the pointer still scroll.
        if (w != nullptr && w != this && !isAncestorOf(w)) {
            hide();
            return false;
        }
    }
    // While the popup is open this object filters both the application and the search box. The
    // application filter runs first, and returning true ends delivery there, so one key press
    // moves the list one row and not two.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Down:
                moveCurrent(1);
                return true;
            case Qt::Key_Up:
                moveCurrent(-1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                chooseItem(list_->currentItem());
                return true;
            case Qt::Key_Escape:
                hide();
                return true;
            default:
                break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PickerPopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    // Clearing the text runs applyFilter through textChanged, so the next opening starts with all
    // options shown.
    search_->clear();
    QFrame::hideEvent(event);
    emit dismissed();
}

}  // namespace brenmoor::frame
