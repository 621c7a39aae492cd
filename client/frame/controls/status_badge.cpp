/*
 * Turns a status value into a coloured pill. The setters store the status or the tone table and
 * call refresh(), which works out text, tone and size anew, so they may be called in any order.
 */
#include "frame/controls/status_badge.h"

#include "common/labels.h"
#include "shell/theme.h"

#include <algorithm>

namespace brenmoor::frame {

namespace {

constexpr int kPillPadding = 10;
constexpr int kPillHeight = 22;

}  // namespace

// Without a status the pill is gray and empty, 0 + 2 * 10 + 2 = 22 pixels wide.
StatusBadge::StatusBadge(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("statusBadge"));
    setProperty("role", QStringLiteral("badge"));
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

StatusBadge::StatusBadge(const QString& status, QWidget* parent) : StatusBadge(parent) {
    setStatus(status);
}

void StatusBadge::setStatus(const QString& status) {
    status_ = status;
    refresh();
}

void StatusBadge::setToneTable(const ToneTable& tones) {
    tones_ = tones;
    refresh();
}

QString StatusBadge::defaultTone(const QString& status) {
    // Matching is case-sensitive: "completed" is green, but "COMPLETED" falls through to gray.
    static const QHash<QString, QString> tones{
        {QStringLiteral("COMPLIANT"), QStringLiteral("green")},
        {QStringLiteral("completed"), QStringLiteral("green")},
        {QStringLiteral("delivered"), QStringLiteral("green")},
        {QStringLiteral("confirmed"), QStringLiteral("green")},
        {QStringLiteral("finalized"), QStringLiteral("green")},
        {QStringLiteral("DUE"), QStringLiteral("yellow")},
        {QStringLiteral("pending"), QStringLiteral("yellow")},
        {QStringLiteral("OVERDUE"), QStringLiteral("red")},
    };
    return tones.value(status, QStringLiteral("gray"));
}

QString StatusBadge::displayText(const QString& status) {
    return QString::fromStdString(common::underscores_to_spaces(status.toStdString()));
}

void StatusBadge::refresh() {
    setText(displayText(status_));
    // A table that is not empty replaces the defaults instead of adding to them: with only "draft"
    // in it, "completed" turns gray.
    const QString tone =
        tones_.isEmpty() ? defaultTone(status_) : tones_.value(status_, QStringLiteral("gray"));
    setStyleProperty(this, "tone", tone);
    // A pill: as tall as the sheet's small type and padding ask, and exactly as wide as its text
    // plus the same padding on both sides, so the text sits in the middle.
    ensurePolished();
    // Measured only after polishing, when the style sheet's font is in force. A font 14 high gives
    // 20, raised to 22; one 18 high gives 24. Text 60 wide gives 60 + 20 + 2 = 82.
    const int height = fontMetrics().height() + 6;
    setFixedSize(fontMetrics().horizontalAdvance(text()) + 2 * kPillPadding + 2,
                 std::max(height, kPillHeight));
}

}  // namespace brenmoor::frame
