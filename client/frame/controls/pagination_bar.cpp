#include "frame/controls/pagination_bar.h"

#include "common/pagination.h"
#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace brenmoor::frame {

namespace {

QToolButton* pageButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("pageButton"));
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(metrics::kIconButton);
    b->setMinimumWidth(metrics::kIconButton);
    return b;
}

}  // namespace

PaginationBar::PaginationBar(const Look& look, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pagination"));
    previous_ = pageButton(this);
    previous_->setIcon(look.icon(QStringLiteral("chevron-left"), QStringLiteral("text-secondary")));
    previous_->setToolTip(QStringLiteral("Previous page"));
    next_ = pageButton(this);
    next_->setIcon(look.icon(QStringLiteral("chevron-right"), QStringLiteral("text-secondary")));
    next_->setToolTip(QStringLiteral("Next page"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs);
    layout->addWidget(previous_);
    pages_ = new QHBoxLayout;
    pages_->setSpacing(metrics::kSpaceXs);
    layout->addLayout(pages_);
    layout->addWidget(next_);

    // Both arrow handlers read the fields at click time, so one connection stays right after every
    // setPages. With current_ at 3, this one asks for page 2.
    connect(previous_, &QToolButton::clicked, this, [this]() {
        if (current_ > 1)
            emit pageRequested(current_ - 1);
    });
    connect(next_, &QToolButton::clicked, this, [this]() {
        if (current_ < last_)
            emit pageRequested(current_ + 1);
    });
    rebuild();
}

void PaginationBar::setPages(int current, int last) {
    // Unchanged numbers keep the existing buttons. The constructor calls rebuild directly because
    // setPages(1, 1) would return here on the default values.
    if (current == current_ && last == last_)
        return;
    current_ = current;
    last_ = last;
    rebuild();
}

void PaginationBar::setStyle(Style style) {
    if (style == style_)
        return;
    style_ = style;
    rebuild();
}

void PaginationBar::rebuild() {
    while (QLayoutItem* item = pages_->takeAt(0)) {
        // Later: the button being clicked may be the one that asked for this rebuild.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    previous_->setEnabled(current_ > 1);
    next_->setEnabled(current_ < last_);
    previous_->setVisible(style_ != Style::Words);
    next_->setVisible(style_ != Style::Words);
    if (style_ == Style::Words) {
        setVisible(last_ > 1);
        const auto word = [this](const QString& text, int page, bool enabled) {
            auto* b = new QPushButton(text, this);
            b->setProperty("variant", QStringLiteral("secondary"));
            b->setCursor(Qt::PointingHandCursor);
            b->setEnabled(enabled);
            connect(b, &QPushButton::clicked, this, [this, page]() { emit pageRequested(page); });
            return b;
        };
        pages_->addWidget(word(QStringLiteral("Previous"), current_ - 1, current_ > 1));
        auto* where =
            new QLabel(QStringLiteral("Page %1 of %2").arg(current_).arg(std::max(last_, 1)), this);
        where->setObjectName(QStringLiteral("pageWords"));
        where->setContentsMargins(metrics::kSpaceSm, 0, metrics::kSpaceSm, 0);
        pages_->addWidget(where);
        pages_->addWidget(word(QStringLiteral("Next"), current_ + 1, current_ < last_));
        return;
    }
    if (style_ == Style::Counter) {
        setVisible(true);
        auto* counter =
            new QLabel(QStringLiteral("%1 / %2").arg(current_).arg(std::max(last_, 1)), this);
        counter->setObjectName(QStringLiteral("pageCounter"));
        counter->setAlignment(Qt::AlignCenter);
        counter->setContentsMargins(metrics::kSpaceSm, 0, metrics::kSpaceSm, 0);
        pages_->addWidget(counter);
        return;
    }
    const std::vector<int> buttons = common::page_buttons(current_, last_);
    setVisible(!buttons.empty());
    for (int page : buttons) {
        if (page == common::kPageGap) {
            auto* gap = new QLabel(QStringLiteral("..."), this);
            gap->setObjectName(QStringLiteral("pageGap"));
            gap->setAlignment(Qt::AlignCenter);
            gap->setMinimumWidth(metrics::kIconButton);
            pages_->addWidget(gap);
            continue;
        }
        QToolButton* b = pageButton(this);
        b->setText(QString::number(page));
        b->setProperty("current", page == current_);
        connect(b, &QToolButton::clicked, this, [this, page]() {
            if (page != current_)
                emit pageRequested(page);
        });
        pages_->addWidget(b);
    }
}

// Walks the layout, not the bar's children, since removed buttons waiting for deletion are still
// children.
QStringList PaginationBar::buttonTexts() const {
    QStringList out;
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* w = pages_->itemAt(i)->widget();
        if (auto* b = qobject_cast<QToolButton*>(w))
            out << b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
    }
    return out;
}

}  // namespace brenmoor::frame
