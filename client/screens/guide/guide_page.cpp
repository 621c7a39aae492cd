/*
 * Shows one guide as a header bar, a column of section links and a text browser, and prints it.
 * The scroll bar decides which section is current: its signals, like showing and resizing, run
 * updateCurrent, which asks guide_layout for the index and hands it to setCurrent to restyle the
 * links and emit the signal. Column links and links inside the text go through goToSection, which
 * just moves the scroll bar, so the highlight follows by the same path. Printing lays out a clone
 * of the document and leaves the one on screen as it is.
 */
#include "screens/guide/guide_page.h"

#include "frame/controls/look.h"
#include "frame/controls/screen_blocks.h"
#include "screens/guide/guide_layout.h"
#include "service/app_context.h"
#include "shell/metrics.h"
#include "shell/resource_table.h"
#include "shell/router.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>

#include <memory>

namespace brenmoor::screens {

namespace {
constexpr int kScrollMs = 450;

// A resource that is not found reads as empty text, so the page still opens, with nothing to read
// or no styling.
QString resourceText(const AppContext& app, const QString& path) {
    return QString::fromUtf8(app.resources.file(path).value_or(QByteArray()));
}

// Keeps the order of spec.sections. The index into this list is also the index into links_ and
// anchorTops() and the value of current_, so the order must stay the same in all of them.
QStringList sectionIds(const GuideSpec& spec) {
    QStringList ids;
    for (const GuideSection& s : spec.sections)
        ids.append(s.id);
    return ids;
}
}  // namespace

GuidePage::GuidePage(AppContext& app, const frame::Look& look, const GuideSpec& spec,
                     QWidget* parent)
    : QWidget(parent), app_(app), spec_(spec) {
    setObjectName(QStringLiteral("guidePage"));
    setProperty("role", QStringLiteral("page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header bar.
    auto* header = new QFrame(this);
    header_ = header;
    header->setObjectName(QStringLiteral("guideHeader"));
    header->setProperty("role", QStringLiteral("guide-header"));
    auto* bar = new QHBoxLayout(header);
    bar->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceMd, metrics::kSpaceXl,
                            metrics::kSpaceMd);
    bar->setSpacing(metrics::kSpaceMd);
    auto* badge = new QLabel(QStringLiteral("B"), header);
    badge->setProperty("role", QStringLiteral("guide-badge"));
    badge->setAlignment(Qt::AlignCenter);
    bar->addWidget(badge);
    // The company's name leads back into the program (the frame sends a signed-out user to
    // sign-in), since a desktop window has no address bar to leave the guide by.
    auto* home = new QPushButton(QStringLiteral("Brenmoor Logistics"), header);
    home->setObjectName(QStringLiteral("guideHome"));
    home->setProperty("role", QStringLiteral("guide-home"));
    home->setCursor(Qt::PointingHandCursor);
    home->setToolTip(QStringLiteral("Back to the dashboard"));
    connect(home, &QPushButton::clicked, this,
            [this] { app_.router.navigate(QStringLiteral("/dashboard")); });
    bar->addWidget(home);
    auto* title = new QLabel(QStringLiteral("\u00b7  %1").arg(spec.name), header);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("guideTitle"));
    bar->addWidget(title);
    bar->addStretch(1);
    // The init-capture copies the route into the handler, which may run long after the spec passed
    // to the constructor is gone.
    for (const auto& [text, route] : spec.headerLinks) {
        auto* link = new QPushButton(text, header);
        link->setProperty("variant", QStringLiteral("link"));
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QPushButton::clicked, this,
                [this, route = route] { app_.router.navigate(route); });
        bar->addWidget(link);
    }
    auto* print = frame::makeButton(look, QStringLiteral("\U0001F5A8 Print / Save PDF"), QString(),
                                    QStringLiteral("primary"), header);
    print->setObjectName(QStringLiteral("guidePrint"));
    connect(print, &QPushButton::clicked, this, &GuidePage::openPrintDialog);
    bar->addWidget(print);
    outer->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    outer->addLayout(body, 1);

    // Left column.
    auto* column = new QFrame(this);
    contents_ = column;
    column->setObjectName(QStringLiteral("guideContents"));
    column->setProperty("role", QStringLiteral("guide-contents"));
    column->setFixedWidth(248);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceXl, metrics::kSpaceLg,
                             metrics::kSpaceXl);
    list->setSpacing(2);
    auto* heading = new QLabel(spec.contentsHeading, column);
    heading->setProperty("role", QStringLiteral("field-label"));
    list->addWidget(heading);
    list->addSpacing(metrics::kSpaceSm);
    for (const GuideSection& section : spec.sections) {
        // "&" would mark a shortcut key.
        auto* link = new QPushButton(
            QString(section.title).replace(QLatin1Char('&'), QLatin1String("&&")), column);
        link->setObjectName(QStringLiteral("section-") + section.id);
        link->setProperty("role", QStringLiteral("guide-link"));
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QPushButton::clicked, this, [this, id = section.id] { goToSection(id); });
        list->addWidget(link);
        links_.append(link);
    }
    list->addStretch(1);
    for (const char* line : {"Version 1.0", "May 2026", "Brenmoor Logistics Ltd"}) {
        auto* l = new QLabel(QString::fromUtf8(line), column);
        l->setProperty("role", QStringLiteral("muted"));
        list->addWidget(l);
    }
    body->addWidget(column);

    // The text.
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("guideText"));
    // With its own navigation off, the browser still reports a click through anchorClicked, and
    // followLink decides where it leads.
    browser_->setOpenLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    // The style sheet must be in place before setHtml, because a document applies its default
    // sheet to HTML set afterwards and does not restyle what it already holds.
    browser_->document()->setDefaultStyleSheet(
        resourceText(app, QStringLiteral("/guides/guide.css")));
    browser_->document()->setDocumentMargin(metrics::kSpace2Xl);
    browser_->setHtml(resourceText(app, spec.resource));
    connect(browser_, &QTextBrowser::anchorClicked, this, &GuidePage::followLink);
    connect(browser_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &GuidePage::updateCurrent);
    // When the text is laid out anew the maximum can change while the value stands still, and the
    // current section depends on both.
    connect(browser_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &GuidePage::updateCurrent);
    body->addWidget(browser_, 1);

    // The animation drives the scroll bar's own value, so each step emits valueChanged and the
    // highlight passes through the sections on the way.
    scrolling_ = new QPropertyAnimation(browser_->verticalScrollBar(), "value", this);
    scrolling_->setDuration(kScrollMs);
    scrolling_->setEasingCurve(QEasingCurve::OutCubic);
    // current_ starts at -1, so index 0 counts as a change and marks the first link. This has to
    // come after links_ is filled.
    setCurrent(0);
}

// Measured afresh at each call: the text wraps differently when the width changes, and the anchors
// move with it.
QList<int> GuidePage::anchorTops() const {
    return guide_layout::anchorTops(*browser_->document(), sectionIds(spec_));
}

// An identifier that is not among this guide's sections is ignored. Otherwise the anchor is
// brought 72 below the top as far as the range allows: an anchor at 1000 gives 928, but with a
// maximum of 900 the page stops at 900, and an anchor at 40 gives 0.
void GuidePage::goToSection(const QString& id, bool animate) {
    const qsizetype index = sectionIds(spec_).indexOf(id);
    if (index < 0)
        return;
    QScrollBar* bar = browser_->verticalScrollBar();
    const int target = guide_layout::scrollFor(anchorTops().at(index), bar->maximum());
    // A scroll still running would go on writing its own values over the jump or the new target.
    scrolling_->stop();
    if (!animate) {
        bar->setValue(target);
        return;
    }
    // Starting from the present value lets a second click in mid-scroll carry on from where the
    // page stands.
    scrolling_->setStartValue(bar->value());
    scrolling_->setEndValue(target);
    scrolling_->start();
}

// "#stock" has neither scheme nor path and scrolls within this page; "/guide/..." goes to the
// router with its path alone, without the fragment. A link with a scheme matches neither case and
// does nothing.
void GuidePage::followLink(const QUrl& url) {
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        goToSection(url.fragment());
        return;
    }
    if (url.isRelative() && url.path().startsWith(QLatin1String("/guide/"))) {
        app_.router.navigate(url.path());
        if (url.hasFragment())
            goToSection(url.fragment(), false);
    }
}

void GuidePage::updateCurrent() {
    const QScrollBar* bar = browser_->verticalScrollBar();
    setCurrent(guide_layout::currentSection(anchorTops(), bar->value(),
                                            browser_->viewport()->height(), bar->maximum()));
}

// A negative index keeps the last highlight, and an unchanged one returns early, which keeps the
// many calls during a scroll from restyling the links each time.
void GuidePage::setCurrent(int index) {
    if (index == current_ || index < 0)
        return;
    current_ = index;
    for (int i = 0; i < links_.size(); ++i) {
        QPushButton* link = links_.at(i);
        link->setProperty("current", i == index);
        // Style sheet rules that test a dynamic property are not evaluated again when it changes;
        // taking the style off and putting it on again makes the new value show.
        link->style()->unpolish(link);
        link->style()->polish(link);
    }
    emit currentSectionChanged(index);
}

// The constructor's choice was made before the page had its real size, so the section is worked
// out again now.
void GuidePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateCurrent();
}

// The band's bottom depends on the viewport's height, so the current section can change although
// the scroll bar has not moved.
void GuidePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateCurrent();
}

// Margin, page size and page breaks are changed on the clone, which the caller of clone() owns,
// hence the unique_ptr.
void GuidePage::printTo(QPrinter& printer) const {
    std::unique_ptr<QTextDocument> copy(browser_->document()->clone());
    copy->setDefaultStyleSheet(browser_->document()->defaultStyleSheet());
    // The screen's page colour stays on screen: the printed page is white.
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setBackground(Qt::white);
    root.setMargin(36);
    copy->rootFrame()->setFrameFormat(root);
    // The document lays out in the screen's units; the printer scales them to its own.
    const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
    const qreal dpi = browser_->logicalDpiY();
    const QSizeF page(inches.width() * dpi, inches.height() * dpi);
    // The page size must be set before paginate, and after the margin that narrows the text. A
    // document that already has a page height is printed with its own pages, so the breaks made by
    // paginate hold.
    copy->setPageSize(page);
    guide_layout::paginate(*copy, page.height(), spec_.cardsKeptWhole);
    copy->print(&printer);
}

// A4 is the starting choice; printTo reads the page layout after the dialog closes, so a paper
// size picked there is used. Cancelling prints nothing.
void GuidePage::openPrintDialog() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(spec_.name);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print / Save PDF"));
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

}  // namespace brenmoor::screens
