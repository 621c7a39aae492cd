/*
 * Builds a card with a logo, headings, an error box and room for a form, and makes the widgets
 * that go into it. buildCardPage() comes first and returns pointers into the finished frame; a
 * screen then fills the top and body columns with the field, select and button helpers. Later
 * showFailure() and showFieldMessage() switch messages on and off through those pointers. Qt
 * parents own the widgets, so the returned structs own nothing and must not be used once the
 * screen is gone.
 */
#include "screens/accounts/card_page.h"

#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/resource_table.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
constexpr int kCardWidth = 440;
constexpr int kCardMargin = 40;
constexpr int kLogoSize = 64;

// A wrapped label of the card's column as tall as its lines at the column's width: the
// centred card does not pass heights for widths on to its labels by itself.
void fitHeight(QLabel* label) {
    // The style must be applied before measuring, or the height would come from a font the label
    // does not end up with.
    label->ensurePolished();
    // The text column is the card less both side margins: 440 - 2 * 40 = 360.
    const int width = kCardWidth - 2 * kCardMargin;
    label->setMinimumHeight(label->heightForWidth(width) + 2);
}

// The label has no parent yet; the layout it is added to gives it one.
QLabel* fieldLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setProperty("role", QStringLiteral("field-label"));
    label->setBuddy(buddy);
    return label;
}
}  // namespace

// The screen must not have a layout yet, because the outer one is installed on it here. The top
// and body columns come back empty for the caller to fill.
CardPage buildCardPage(AppContext& context, QWidget* screen, const QString& title,
                       const QString& subtitle) {
    CardPage page;
    page.card = new QFrame(screen);
    page.card->setProperty("role", QStringLiteral("account-card"));
    page.card->setFixedWidth(kCardWidth);

    auto* logo = new QLabel(page.card);
    logo->setAccessibleName(QStringLiteral("Brenmoor Logistics"));
    logo->setToolTip(QStringLiteral("Brenmoor Logistics"));
    logo->setFixedSize(kLogoSize, kLogoSize);
    // If the file is missing or does not decode, the label stays as an empty 64 by 64 square that
    // still has its name and tooltip, and the layout does not move.
    if (auto png = context.resources.file(QStringLiteral("/brenmoor-mark.png"))) {
        QPixmap pixmap;
        if (pixmap.loadFromData(*png, "PNG")) {
            const qreal ratio = screen->devicePixelRatioF();
            // Scales to physical pixels so the logo stays sharp: at a ratio of 1.5 the pixmap is
            // up to 96 pixels a side, and setting the ratio on it brings it back to 64 in layout
            // units.
            pixmap = pixmap.scaled(QSize(kLogoSize, kLogoSize) * ratio, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
            pixmap.setDevicePixelRatio(ratio);
            logo->setPixmap(pixmap);
        }
    }

    page.title = new QLabel(title, page.card);
    page.title->setProperty("role", QStringLiteral("account-title"));
    page.title->setAlignment(Qt::AlignCenter);
    page.subtitle = new QLabel(subtitle, page.card);
    page.subtitle->setProperty("role", QStringLiteral("account-subtitle"));
    page.subtitle->setAlignment(Qt::AlignCenter);
    page.subtitle->setWordWrap(true);

    // The red box sits in a holder that keeps its distance to the fields when shown.
    auto* failureHolder = new QWidget(page.card);
    auto* failureLayout = new QVBoxLayout(failureHolder);
    failureLayout->setContentsMargins(0, 0, 0, metrics::kSpaceLg);
    page.failure = new QLabel(failureHolder);
    page.failure->setProperty("role", QStringLiteral("error-box"));
    page.failure->setWordWrap(true);
    failureLayout->addWidget(page.failure);
    // Hiding the holder rather than the label takes the bottom margin away too, so an empty error
    // box leaves no gap.
    failureHolder->hide();

    page.top = new QVBoxLayout;
    page.top->setContentsMargins(0, 0, 0, 0);
    page.body = new QVBoxLayout;
    page.body->setContentsMargins(0, 0, 0, 0);
    page.body->setSpacing(metrics::kSpaceSm);

    auto* layout = new QVBoxLayout(page.card);
    layout->setContentsMargins(kCardMargin, 32, kCardMargin, 32);
    // With no automatic spacing, the gaps in the column are exactly the ones added by hand below.
    layout->setSpacing(0);
    layout->addLayout(page.top);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(metrics::kSpaceXl);
    layout->addWidget(page.title);
    layout->addSpacing(metrics::kSpaceSm);
    layout->addWidget(page.subtitle);
    layout->addSpacing(metrics::kSpaceXl);
    layout->addWidget(failureHolder);
    layout->addLayout(page.body);

    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                              metrics::kSpaceXl);
    // Equal stretches above and below share the spare height, which keeps the card in the middle.
    outer->addStretch();
    outer->addWidget(page.card, 0, Qt::AlignHCenter);
    outer->addStretch();
    return page;
}

// The text is set before the height is fitted, since the height is measured from it. What is shown
// or hidden is the label's parent, the holder made in buildCardPage().
void showFailure(const CardPage& page, const QString& text) {
    page.failure->setText(text);
    fitHeight(page.failure);
    page.failure->parentWidget()->setVisible(!text.isEmpty());
}

CardField addCardField(QVBoxLayout* body, const QString& label, const QString& placeholder,
                       const QString& objectName, bool password) {
    CardField field;
    field.input = new QLineEdit;
    field.input->setObjectName(objectName);
    field.input->setPlaceholderText(placeholder);
    if (password)
        field.input->setEchoMode(QLineEdit::Password);
    field.message = new QLabel;
    // The message's name is derived from the input's: "forgotEmail" gives "forgotEmailMessage".
    field.message->setObjectName(objectName + QStringLiteral("Message"));
    field.message->setProperty("role", QStringLiteral("field-error"));
    field.message->setWordWrap(true);
    field.message->hide();
    // The extra gap goes between fields, on top of the layout's own spacing; the first field in an
    // empty layout gets none.
    if (body->count() > 0)
        body->addSpacing(metrics::kSpaceSm);
    body->addWidget(fieldLabel(label, field.input));
    body->addWidget(field.input);
    body->addWidget(field.message);
    return field;
}

// Each choice's value is stored as item data, so callers read it with currentData() and not from
// the visible text. The first choice is current from the start. Pass labelOut when the label has
// to be shown and hidden with the select.
QComboBox* addCardSelect(QVBoxLayout* body, const QString& label,
                         const QList<QPair<QString, QString>>& choices, const QString& objectName,
                         QLabel** labelOut) {
    auto* select = new QComboBox;
    select->setObjectName(objectName);
    for (const auto& [text, value] : choices)
        select->addItem(text, value);
    QLabel* title = fieldLabel(label, select);
    if (body->count() > 0)
        body->addSpacing(metrics::kSpaceSm);
    body->addWidget(title);
    body->addWidget(select);
    if (labelOut)
        *labelOut = title;
    return select;
}

// An empty message undoes all three steps: it clears the text, hides the label and resets the
// input's "invalid" property. Callers can therefore pass a check's result straight in, whether it
// failed or not.
void showFieldMessage(const CardField& field, const QString& message) {
    field.message->setText(message);
    field.message->setVisible(!message.isEmpty());
    setStyleProperty(field.input, "invalid", !message.isEmpty());
}

QPushButton* cardLink(const QString& text, const QString& objectName, QWidget* parent) {
    auto* link = new QPushButton(text, parent);
    link->setObjectName(objectName);
    link->setProperty("variant", QStringLiteral("link"));
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

QPushButton* cardButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("primary"));
    button->setProperty("size", QStringLiteral("large"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* successBox(const QString& text, const QString& objectName, QWidget* parent) {
    auto* box = new QLabel(text, parent);
    box->setObjectName(objectName);
    box->setProperty("role", QStringLiteral("success-box"));
    box->setWordWrap(true);
    // Margins rather than style-sheet padding: a wrapped label counts only these when it
    // works out its height, so the text is never cut.
    box->setContentsMargins(14, 12, 14, 12);
    // Measured after the margins are set, because they count: of the 360 column, 360 - 14 - 14 =
    // 332 is left for text. The height is fitted once, so a later change of text would need
    // fitting again.
    fitHeight(box);
    return box;
}

}  // namespace brenmoor::screens
