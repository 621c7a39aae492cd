/*
 * Shows a question with two buttons in a single row and passes their clicks on as confirmed and
 * cancelled. It neither hides itself nor turns busy on a click; the owner has to do both in answer
 * to the signals.
 */
#include "frame/weekly/inline_confirm.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brenmoor::frame {

InlineConfirm::InlineConfirm(const Look& look, const QString& message, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("inlineConfirm"));
    setProperty("role", QStringLiteral("error-box"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceMd, metrics::kSpaceLg,
                            metrics::kSpaceMd);
    row->setSpacing(metrics::kSpaceMd);
    message_ = new QLabel(message, this);
    message_->setWordWrap(true);
    // The stretch gives all spare width to the message, which keeps the buttons at the right edge.
    row->addWidget(message_, 1);
    confirm_ = new QPushButton(QStringLiteral("Confirm"), this);
    confirm_->setProperty("variant", QStringLiteral("danger"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setProperty("variant", QStringLiteral("secondary"));
    for (QPushButton* b : {confirm_, cancel_})
        b->setCursor(Qt::PointingHandCursor);
    row->addWidget(confirm_);
    row->addWidget(cancel_);
    (void)look;
    connect(confirm_, &QPushButton::clicked, this, &InlineConfirm::confirmed);
    connect(cancel_, &QPushButton::clicked, this, &InlineConfirm::cancelled);
}

// Cancel stays clickable while busy. Confirm remains disabled until the owner passes false, for
// instance after a failed change.
void InlineConfirm::setBusy(bool busy) {
    confirm_->setEnabled(!busy);
}

}  // namespace brenmoor::frame
