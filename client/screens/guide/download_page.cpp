/*
 * Builds a page that offers the service's published Debian package and explains how to install it.
 * The constructor lays out three cards and then starts a lookup, whose answer is reduced to a
 * package and a state. showOffer turns these two into the button, hint, size, file name and
 * command on screen. A click on the button fetches the package's bytes through the same client
 * that read the listing and hands them to the download folder. Code that changes the package or
 * the state must call showOffer afterwards, as nothing else redraws them.
 */
#include "screens/guide/download_page.h"

#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/output/download_folder.h"
#include "frame/output/download_notice.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "service/service_error.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/resource_table.h"
#include "shell/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
QLabel* label(const QString& text, const QString& role, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    // The text is parsed as HTML, so callers can mark words bold or as code. Text taken from the
    // listing must therefore be escaped before it is set on such a label.
    l->setTextFormat(Qt::RichText);
    if (!role.isEmpty())
        l->setProperty("role", role);
    return l;
}

QString bold(const QString& text) {
    // Escaping comes before the bold tags are added, so the ampersand in "Login & Start Tracking"
    // is shown as typed while the tags still work.
    return QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped());
}

// A ticked fact of the package card.
QWidget* fact(const frame::Look& look, QLabel* text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceSm);
    auto* tick = new QLabel(row);
    tick->setPixmap(look.pixmap(QStringLiteral("circle-check"), metrics::kIconSize,
                                QStringLiteral("green"), row->devicePixelRatioF()));
    layout->addWidget(tick);
    // Adding the label to this layout makes the row its parent, whatever parent it was created
    // with. The stretch of 1 gives it the width left beside the tick, where it can wrap.
    layout->addWidget(text, 1);
    return row;
}

// A numbered step of the install card.
QWidget* step(int number, const QString& title, QWidget* body, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceMd);
    auto* badge = new QLabel(QString::number(number), row);
    badge->setProperty("role", QStringLiteral("step-number"));
    badge->setAlignment(Qt::AlignCenter);
    // Aligned to the top so that the number stays beside the title when the body runs over several
    // lines.
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(metrics::kSpaceXs);
    text->addWidget(label(bold(title), {}, row));
    text->addWidget(body);
    layout->addLayout(text, 1);
    return row;
}

// A card whose content stands in from its edges, as its title does.
QFrame* paddedCard(const QString& title, QVBoxLayout** body, QWidget* parent) {
    // makeCard hands back the card's own layout through this pointer. The padded layout is nested
    // inside it and is the one callers receive, so what they add stands in from the edges.
    QVBoxLayout* outer = nullptr;
    QFrame* card = frame::makeCard(title, &outer, parent);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(metrics::kSpaceXl - 1, 0, metrics::kSpaceXl, metrics::kSpaceSm);
    inner->setSpacing(metrics::kSpaceMd);
    outer->addLayout(inner);
    *body = inner;
    return card;
}

}  // namespace

// The root client gets the base address without "/api/v1", because the listing and the packages
// sit under /downloads/ beside the API, and it shares the application's session. The application
// context and the download folder are kept as references, so both must outlive the page.
DownloadPage::DownloadPage(AppContext& app, const frame::Look& look,
                           const frame::DownloadFolder& downloads, Place place, QWidget* parent)
    : QWidget(parent),
      app_(app),
      downloads_(downloads),
      root_(std::make_unique<ServiceClient>(download_listing::serviceRoot(app.client.baseUrl()),
                                            app.session)) {
    setObjectName(QStringLiteral("downloadPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The widget that will hold the column: the page itself when framed, or the scroll area's
    // child when shown from sign-in. The choice of layout further down depends on which of the two
    // it is.
    QWidget* content = this;
    if (place == Place::SignIn) {
        setProperty("role", QStringLiteral("page"));
        auto* header = new QFrame(this);
        header->setObjectName(QStringLiteral("downloadHeader"));
        header->setProperty("role", QStringLiteral("panel"));
        auto* bar = new QHBoxLayout(header);
        bar->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceMd, metrics::kSpaceXl,
                                metrics::kSpaceMd);
        auto* brand = new QPushButton(QStringLiteral("Brenmoor Logistics"), header);
        brand->setObjectName(QStringLiteral("downloadBrand"));
        brand->setProperty("variant", QStringLiteral("link"));
        // If the image resource is absent, the empty bytes give an empty icon and the button shows
        // its text alone.
        brand->setIcon(QIcon(QPixmap::fromImage(QImage::fromData(
            app.resources.file(QStringLiteral("/brenmoor-mark.png")).value_or(QByteArray())))));
        brand->setIconSize(QSize(28, 28));
        brand->setCursor(Qt::PointingHandCursor);
        auto* back =
            frame::makeButton(look, QStringLiteral("Back to Sign In"), QStringLiteral("arrow-left"),
                              QStringLiteral("secondary"), header);
        back->setObjectName(QStringLiteral("backToSignIn"));
        for (QPushButton* toLogin : {brand, back})
            connect(toLogin, &QPushButton::clicked, this,
                    [this] { app_.router.navigate(QStringLiteral("/login")); });
        bar->addWidget(brand);
        bar->addStretch(1);
        bar->addWidget(back);
        outer->addWidget(header);
        auto* scroll = new QScrollArea(this);
        // Lets the content follow the width of the viewport, so the wrapped labels reflow when the
        // window is resized.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        content = new QWidget(scroll);
        content->setProperty("role", QStringLiteral("page"));
        scroll->setWidget(content);
        outer->addWidget(scroll, 1);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(metrics::kSpaceXl);
    column->addWidget(
        label(QStringLiteral("Get the Desktop App"), QStringLiteral("page-title"), content));
    column->addWidget(label(QStringLiteral("Access all logistics tools directly from your "
                                           "desktop's application menu with enhanced speed and "
                                           "native system integrations."),
                            QStringLiteral("page-subtitle"), content));
    column->addWidget(packageCard(look));
    column->addWidget(installCard());
    column->addWidget(troubleshootingCard());
    column->addStretch(1);
    // A readable column in the middle of a wide window.
    auto* centred = new QHBoxLayout;
    // The stretches share the width 1:8:1 until the holder reaches its maximum of 880. In 1000
    // pixels the column gets about 800; in 1600 it stays at 880 and the two sides take about 360
    // each.
    centred->addStretch(1);
    auto* holder = new QWidget(content);
    holder->setLayout(column);
    holder->setMaximumWidth(880);
    centred->addWidget(holder, 8);
    centred->addStretch(1);
    // When framed, the page already has its outer layout, without margins, and the column joins it
    // directly. The scroll area's child has no layout yet, so it gets one here with margins of its
    // own.
    if (content == this) {
        outer->addLayout(centred);
    } else {
        auto* inner = new QVBoxLayout(content);
        inner->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                                  metrics::kSpaceXl);
        inner->addLayout(centred);
    }
    // Must stay last: the lookup calls showOffer at once, and that writes to the button and labels
    // which packageCard and installCard create.
    lookForPackage();
}

// Defined here because the header only forward-declares ServiceClient, and the unique_ptr needs
// the complete type to delete it.
DownloadPage::~DownloadPage() = default;

QWidget* DownloadPage::packageCard(const frame::Look& look) {
    QVBoxLayout* body = nullptr;
    QFrame* card = paddedCard(QStringLiteral("Linux Version (Debian package)"), &body, this);
    card->setObjectName(QStringLiteral("packageCard"));
    body->addWidget(label(QStringLiteral("Compatible with Debian 12 \"bookworm\" and later "
                                         "(64-bit, amd64)"),
                          QStringLiteral("muted"), card));
    download_ = frame::makeButton(look, QStringLiteral("Download for Debian"),
                                  QStringLiteral("download"), QStringLiteral("primary"), card);
    download_->setObjectName(QStringLiteral("downloadPackage"));
    // Hidden until the lookup finds a package, so there is no button to press before there is
    // something to fetch. showOffer decides this from then on.
    download_->setVisible(false);
    connect(download_, &QPushButton::clicked, this, &DownloadPage::downloadPackage);
    availability_ = label(QString(), QStringLiteral("hint"), card);
    availability_->setObjectName(QStringLiteral("packageAvailability"));
    auto* row = new QHBoxLayout;
    row->addWidget(download_);
    row->addWidget(availability_, 1);
    body->addLayout(row);
    // The dash stands until a package is known; showOffer then rewrites the whole text with its
    // size.
    sizeFact_ = label(QStringLiteral("Package Size: —"), QString(), card);
    body->addWidget(fact(look, sizeFact_, card));
    body->addWidget(
        fact(look, label(QStringLiteral("Runs natively on your desktop"), {}, card), card));
    body->addWidget(
        fact(look,
             label(QStringLiteral("Upgrades in place when a newer package is installed"), {}, card),
             card));
    return card;
}

// Creates the file name and command labels empty. showOffer fills both from the same package name,
// so the command the reader copies matches the file that is saved.
QWidget* DownloadPage::installCard() {
    QVBoxLayout* body = nullptr;
    QFrame* card = paddedCard(QStringLiteral("How to Install"), &body, this);
    fileName_ = label(QString(), {}, card);
    body->addWidget(step(1, QStringLiteral("Download the Package"), fileName_, card));

    auto* install = new QWidget(card);
    auto* installText = new QVBoxLayout(install);
    installText->setContentsMargins(0, 0, 0, 0);
    installText->addWidget(label(
        QStringLiteral("Open a terminal in your Downloads folder and install the package with "
                       "the system's package tool; it fetches the Qt libraries the program "
                       "needs."),
        {}, install));
    auto* notice = new QFrame(install);
    notice->setProperty("role", QStringLiteral("notice"));
    auto* noticeText = new QVBoxLayout(notice);
    noticeText->addWidget(label(QStringLiteral("<b>Administrator rights needed</b>"), {}, notice));
    noticeText->addWidget(
        label(QStringLiteral("Installing asks for your password once (<code>sudo</code>). If your "
                             "account may not install software, ask whoever looks after the "
                             "computer to run the command."),
              {}, notice));
    installText->addWidget(notice);
    command_ = label(QString(), QStringLiteral("code"), install);
    // Lets the reader select the command with the mouse and paste it into a terminal.
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    installText->addWidget(command_);
    body->addWidget(step(2, QStringLiteral("Install the Package"), install, card));

    body->addWidget(step(
        3, QStringLiteral("Login & Start Tracking"),
        label(QStringLiteral("Open <b>Brenmoor Logistics</b> from the application menu (or run "
                             "<code>brenmoor</code>), then sign in with your e-mail and "
                             "password."),
              {}, card),
        card));
    return card;
}

// Fixed text that takes nothing from the lookup, so it reads the same whether or not a package was
// found.
QWidget* DownloadPage::troubleshootingCard() {
    QVBoxLayout* body = nullptr;
    QFrame* card = paddedCard(QStringLiteral("Troubleshooting"), &body, this);
    body->addWidget(
        label(bold(QStringLiteral("App does not start / shows a blank window")), {}, card));
    body->addWidget(label(
        QStringLiteral("Run <code>brenmoor</code> in a terminal to read what stops it. Missing "
                       "libraries are completed with <code>sudo apt install -f</code>. When the "
                       "sign-in card shows but nothing loads, the program cannot reach the fleet "
                       "service: ask your administrator for the service address and start the "
                       "program with <code>BRENMOOR_SERVICE_URL</code> set to it."),
        QStringLiteral("muted"), card));
    body->addWidget(label(bold(QStringLiteral("Updating the application")), {}, card));
    body->addWidget(label(
        QStringLiteral("Come back to this page, download the latest package and install it "
                       "with the same command. The package tool replaces the older version; "
                       "your signed-in session and saved drafts stay, since they live in your "
                       "own application data folder."),
        QStringLiteral("muted"), card));
    return card;
}

// Can be called again to repeat the lookup. The package from an earlier answer is kept while the
// new one is awaited, so its name and size stay on screen although the button is hidden.
void DownloadPage::lookForPackage() {
    offer_ = Offer::Looking;
    showOffer();
    root_->get(QStringLiteral("/downloads/"))
        ->then(
            this,
            [this](const QJsonValue& data) {
                // A listing without an acceptable .deb gives no package, which is shown as none
                // published and not as an error.
                package_ = download_listing::debianPackage(data);
                offer_ = package_ ? Offer::Package : Offer::NonePublished;
                showOffer();
            },
            [this](const ServiceError& error) {
                // Dropping the earlier package puts the size back to the dash and the file name
                // back to its placeholder.
                package_.reset();
                // A 404 means the service answered but has no such listing, so the reader is told
                // nothing is published. Other failures, such as a 500, are shown as unreachable.
                offer_ = error.status == 404 ? Offer::NonePublished : Offer::Unreachable;
                showOffer();
            });
}

// Redraws from the state and the package together. The Package state requires a package to be set,
// since that case reads it without a check; lookForPackage sets the state from the package to keep
// this true.
void DownloadPage::showOffer() {
    download_->setVisible(offer_ == Offer::Package);
    // The placeholder contains angle brackets, which a rich text label would take for a tag; the
    // escaping below keeps them visible.
    const QString name = package_ ? package_->name : QStringLiteral("brenmoor_<version>_amd64.deb");
    // The leading "./" makes apt install the file in the current folder instead of searching its
    // repositories for a package of that name.
    command_->setText(QStringLiteral("sudo apt install ./%1").arg(name.toHtmlEscaped()));
    fileName_->setText(
        QStringLiteral("Save the package file <code>%1</code>; it goes to your Downloads folder.")
            .arg(name.toHtmlEscaped()));
    switch (offer_) {
        case Offer::Looking:
            availability_->setText(QStringLiteral("Looking for the published package…"));
            break;
        case Offer::Package:
            // A listing entry may carry no version; the file name then stands in for it. With
            // "1.4.0" the hint reads "Version 1.4.0".
            availability_->setText(
                package_->version.isEmpty()
                    ? package_->name.toHtmlEscaped()
                    : QStringLiteral("Version %1").arg(package_->version.toHtmlEscaped()));
            break;
        case Offer::NonePublished:
            availability_->setText(QStringLiteral(
                "No package is published on the fleet service yet. Ask your administrator to "
                "publish one."));
            break;
        case Offer::Unreachable:
            availability_->setText(QStringLiteral(
                "The fleet service could not be reached to look for the package. Try again "
                "later."));
            break;
    }
    sizeFact_->setText(
        QStringLiteral("Package Size: %1")
            .arg(package_ ? download_listing::sizeText(package_->size) : QStringLiteral("—")));
}

void DownloadPage::downloadPackage() {
    // The button is hidden without a package, but the method is public and can be called directly.
    if (!package_)
        return;
    // The callback below captures this copy, so the bytes are saved under the name they were
    // requested for even if another lookup replaces the package meanwhile.
    const PublishedPackage package = *package_;
    // Stops a second click from starting another download while this one runs; the last step of
    // the chain enables the button again.
    download_->setEnabled(false);
    // The path was checked against the downloads folder when the listing was read, and it is
    // resolved on the root client. The binary answer type goes with thenBytes, as the body is a
    // package and not JSON.
    root_->get(package.path, {}, AnswerType::Binary)
        ->thenBytes(
            this,
            [this, package](const QByteArray& bytes) {
                frame::DownloadNotice::announce(app_.notifier, downloads_.save(package.name, bytes),
                                                QStringLiteral("Failed to download the package"));
            },
            [this](const ServiceError&) {
                app_.notifier.error(QStringLiteral("Failed to download the package"));
            })
        ->finally(this, [this] { download_->setEnabled(true); });
}

}  // namespace brenmoor::screens
