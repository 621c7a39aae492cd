#include "frame/controls/summary_card.h"

#include "common/decimal.h"
#include "common/money_format.h"
#include "frame/controls/look.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace brenmoor::frame {

SummaryCard::SummaryCard(const Look& look, const QString& title, const QString& iconName,
                         const QString& tone, QWidget* parent)
    : QFrame(parent), look_(look), iconName_(iconName) {
    setObjectName(QStringLiteral("summaryCard"));
    setAttribute(Qt::WA_StyledBackground, true);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("summaryTitle"));
    value_ = new QLabel(QStringLiteral("0"), this);
    value_->setObjectName(QStringLiteral("summaryValue"));
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("summarySubtitle"));
    // Cards stand in rows: one without a note keeps the note's line, so a row stays level.
    QSizePolicy keepLine = subtitle_->sizePolicy();
    keepLine.setRetainSizeWhenHidden(true);
    subtitle_->setSizePolicy(keepLine);
    subtitle_->hide();
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("summaryIcon"));
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setFixedSize(44, 44);
    // As tall as its content wherever it stands: spare height in a page is not the card's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* text = new QVBoxLayout;
    text->setSpacing(metrics::kSpaceXs);
    text->addWidget(title_);
    text->addWidget(value_);
    text->addWidget(subtitle_);
    text->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceLg + 4, metrics::kSpaceLg, metrics::kSpaceLg,
                               metrics::kSpaceLg);
    layout->setSpacing(metrics::kSpaceMd);
    layout->addLayout(text, 1);
    layout->addWidget(icon_, 0, Qt::AlignTop);

    setTitle(title);
    setTone(tone);
}

void SummaryCard::setTitle(const QString& title) {
    title_->setText(title.toUpper());
}

void SummaryCard::setValue(qint64 value) {
    setValueText(
        QString::fromStdString(common::format_grouped(common::Decimal::from_integer(value), 0, 0)));
}

void SummaryCard::setValueText(const QString& text) {
    value_->setText(text);
}

QString SummaryCard::valueText() const {
    return value_->text();
}

void SummaryCard::setSubtitle(const QString& subtitle) {
    // A narrow card wraps its second line only between phrases ("Active 6 · Maintenance 2 |
    // Assigned 8 · Unassigned 0"), never inside one: the spaces within a phrase do not break.
    QStringList phrases;
    static const QRegularExpression separator(QStringLiteral(" (·|\\|) "));
    qsizetype from = 0;
    for (auto it = separator.globalMatch(subtitle); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        phrases.append(subtitle.mid(from, m.capturedStart() - from).replace(' ', QChar(0x00A0)) +
                       QChar(0x00A0) + m.captured(1));
        from = m.capturedEnd();
    }
    phrases.append(subtitle.mid(from).replace(' ', QChar(0x00A0)));
    subtitle_->setText(phrases.join(QLatin1Char(' ')));
    subtitle_->setVisible(!subtitle.isEmpty());
}

void SummaryCard::setTone(const QString& tone) {
    setStyleProperty(this, "tone", tone);
    setStyleProperty(icon_, "tone", tone);
    // The icon is drawn in the tone's strong colour, read from the theme like everything else.
    icon_->setPixmap(look_.pixmap(iconName_, 22, tone, devicePixelRatioF()));
}

}  // namespace brenmoor::frame
