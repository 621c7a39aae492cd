/*
 * Tests the download page and the guides, from pure rules up to whole widgets. Listing, size,
 * address and scroll rules are called directly with plain values. The download page runs against a
 * fake service that answers by request path, while the guide pages need no service and read their
 * content from the guide catalogue. Since the tables for the guide tests are built from that
 * catalogue, a guide added there is tested without a change here. The print test reads its PDF
 * back through pdftotext and is skipped without that tool.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "fake_service.h"
#include "frame/output/download_folder.h"
#include "screen_harness.h"
#include "screens/guide/download_listing.h"
#include "screens/guide/download_page.h"
#include "screens/guide/guide_catalog.h"
#include "screens/guide/guide_layout.h"
#include "screens/guide/guide_page.h"
#include "service/app_context.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Shared by the listing rules and the fake service. A file that is no package comes first, so
// taking simply the first entry would fail.
const char* kListing = R"({"data":[
  {"name":"README.txt","size":120,"version":null,"url":"/downloads/README.txt"},
  {"name":"brenmoor_1.4.0_amd64.deb","size":12582912,"version":"1.4.0",
   "url":"/downloads/brenmoor_1.4.0_amd64.deb"}]})";

QStringList titles(const GuideSpec& guide) {
    QStringList out;
    for (const GuideSection& s : guide.sections)
        out.append(s.title);
    return out;
}

// isHidden() tells whether the button itself was hidden, so this also works on a page that was
// never shown, where isVisible() would be false for all its buttons.
bool hasButton(const QWidget* page, const QString& text) {
    for (const QPushButton* b : page->findChildren<QPushButton*>())
        if (b->text() == text && !b->isHidden())
            return true;
    return false;
}

}  // namespace

class TestGuides : public QObject {
    Q_OBJECT

private slots:
    void listingOffersOnlyAPackageOfTheFolder_data() {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("path");  // empty: nothing offered
        QTest::newRow("package among other files")
            << kListing << "/downloads/brenmoor_1.4.0_amd64.deb";
        // Without a url the path is built from the downloads folder and the file name.
        QTest::newRow("no url: the folder and the name")
            << R"({"data":[{"name":"brenmoor_1.0_amd64.deb","size":1}]})"
            << "/downloads/brenmoor_1.0_amd64.deb";
        QTest::newRow("another host")
            << R"({"data":[{"name":"b.deb","size":1,"url":"https://evil.test/downloads/b.deb"}]})"
            << "";
        // A leading double slash names a host, although the text begins like a local path, so a
        // check for one slash would not be enough.
        QTest::newRow("scheme-relative host")
            << R"({"data":[{"name":"b.deb","size":1,"url":"//evil.test/downloads/b.deb"}]})"
            << "";
        // The path starts with the right folder, but its ".." part leads out again, so comparing
        // the beginning alone would not catch it.
        QTest::newRow("outside the folder")
            << R"({"data":[{"name":"b.deb","size":1,"url":"/downloads/../api/v1/b.deb"}]})"
            << "";
        // The fallback puts the name into a path, so a name with folders in it is refused as well.
        QTest::newRow("a name with a folder") << R"({"data":[{"name":"../b.deb","size":1}]})"
                                              << "";
        QTest::newRow("nothing published") << R"({"data":[]})"
                                           << "";
    }
    void listingOffersOnlyAPackageOfTheFolder() {
        QFETCH(QString, listing);
        QFETCH(QString, path);
        const auto package = download_listing::debianPackage(
            QJsonDocument::fromJson(listing.toUtf8()).object().value("data"));
        // No package is compared as an empty path, which lets one column cover both results.
        QCOMPARE(package ? package->path : QString(), path);
    }

    void sizesAndRoot() {
        // 12582912 bytes are 12 * 1024 * 1024. A file of 2000 bytes still reads as 1 MB, not 0.
        QCOMPARE(download_listing::sizeText(12582912), QStringLiteral("~12 MB"));
        QCOMPARE(download_listing::sizeText(2000), QStringLiteral("~1 MB"));
        // The API path is cut off, with or without a final slash, because downloads lie beside the
        // API. A prefix such as "/fleet" belongs to the root and stays.
        QCOMPARE(download_listing::serviceRoot(QUrl("http://host:8080/api/v1")),
                 QUrl("http://host:8080"));
        QCOMPARE(download_listing::serviceRoot(QUrl("https://h/fleet/api/v1/")),
                 QUrl("https://h/fleet"));
    }

    // The published package is offered and saved into the Downloads folder; without one the
    // page says so instead of offering a dead button. Only the sign-in page has its header.
    void downloadPageTellsWhatIsPublished_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("offer");
        QTest::newRow("published") << 200 << int(DownloadPage::Offer::Package);
        // A 404 means that the service runs but has nothing published, while a 503 says nothing
        // about packages. The page has to tell the two apart.
        QTest::newRow("no folder") << 404 << int(DownloadPage::Offer::NonePublished);
        QTest::newRow("service down") << 503 << int(DownloadPage::Offer::Unreachable);
    }
    void downloadPageTellsWhatIsPublished() {
        QFETCH(int, status);
        QFETCH(int, offer);
        // Declared before the harness, whose handler refers to it, so it is still there for any
        // late request.
        const QByteArray package(4096, 'x');
        ScreenHarness h(
            [&](const FakeService::Request& r) -> FakeService::Reply {
                if (r.target == "/downloads/")
                    return {status, status == 200 ? QByteArray(kListing)
                                                  : QByteArray(R"({"message":"Not found"})")};
                if (r.target == "/downloads/brenmoor_1.4.0_amd64.deb")
                    return {200, package, "application/vnd.debian.binary-package"};
                return {404, "{}"};
            },
            "superadmin");
        h.showWindow();
        DownloadPage page(h.context().app, h.context().look, h.context().downloads,
                          DownloadPage::Place::Framed);
        // The listing is fetched after the page is built, so the test waits for the state to
        // change.
        QTRY_COMPARE(int(page.offer()), offer);
        QCOMPARE(page.downloadButton()->isHidden(), offer != int(DownloadPage::Offer::Package));
        QVERIFY(!hasButton(&page, "Back to Sign In"));
        if (offer == int(DownloadPage::Offer::NonePublished))
            QVERIFY(page.availability()->text().contains("No package is published"));
        if (offer != int(DownloadPage::Offer::Package))
            return;
        QVERIFY(page.availability()->text().contains("1.4.0"));
        page.downloadButton()->click();
        // The name is expected without a number, which holds only if no such file is in the folder
        // beforehand.
        const QString saved =
            QDir(h.context().downloads.directory()).filePath("brenmoor_1.4.0_amd64.deb");
        QTRY_VERIFY(QFile::exists(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), package);
        // The note can come a little after the file appears, so it is awaited separately.
        QTRY_COMPARE(h.notes().size(), 1);
        QVERIFY(h.notes().first().startsWith("ok: "));
        // Removes the saved file, since a leftover would make the next save take a numbered name.
        QFile::remove(saved);
    }

    void signInPageHasItsHeader() {
        ScreenHarness h(
            [](const FakeService::Request&) {
                return FakeService::Reply{404, "{}"};
            },
            "superadmin");
        // The answers are all 404 here, which shows that the header depends on the place given and
        // not on a published package.
        DownloadPage page(h.context().app, h.context().look, h.context().downloads,
                          DownloadPage::Place::SignIn);
        QVERIFY(hasButton(&page, "Back to Sign In"));
        QVERIFY(hasButton(&page, "Brenmoor Logistics"));
    }

    // Every section's anchor is in the text, in order, and the column names them in order.
    void everyAnchorExistsInOrder_data() {
        QTest::addColumn<QString>("route");
        for (const GuideSpec& g : guides::all())
            QTest::newRow(qPrintable(g.route)) << g.route;
    }
    void everyAnchorExistsInOrder() {
        QFETCH(QString, route);
        test::FrameFixture f;
        const GuideSpec& spec = *guides::byRoute(route);
        GuidePage page(f.app(), f.look(), spec);
        // Anchor positions exist only once the text is laid out, so the page gets a width and is
        // shown before they are read.
        page.resize(1400, 900);
        page.show();
        const QList<int> tops = page.anchorTops();
        QCOMPARE(tops.size(), spec.sections.size());
        for (int i = 0; i < tops.size(); ++i) {
            // A negative position stands for an anchor that is not in the text. The message names
            // the section concerned.
            QVERIFY2(tops.at(i) >= 0, qPrintable(spec.sections.at(i).id));
            if (i > 0)
                QVERIFY2(tops.at(i) > tops.at(i - 1), qPrintable(spec.sections.at(i).id));
        }
        QStringList links;
        // In a button text a single "&" marks a shortcut key, so the labels carry it doubled. It
        // is undone here before the comparison with the titles.
        for (const QPushButton* link : page.sectionLinks())
            links.append(link->text().replace(QLatin1String("&&"), QLatin1String("&")));
        QCOMPARE(links, titles(spec));
        for (const auto& [text, to] : spec.headerLinks)
            QVERIFY(hasButton(page.headerBar(), text));
        QVERIFY(hasButton(page.headerBar(), QStringLiteral("\U0001F5A8 Print / Save PDF")));
        // The text's own headings are the section titles.
        const QString text = page.browser()->toPlainText();
        for (const QString& title : titles(spec))
            QVERIFY2(text.contains(title), qPrintable(title));
    }

    // The band rule: a section is current once its anchor has come up to 40 % of the window's
    // height; the first before any; at the very end the last one in view.
    void bandRule_data() {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("current");
        // Anchors at 0, 900, 1500, 2600; window 800 high (band bottom 320); end at 2200.
        QTest::newRow("start") << 0 << 0;
        // The second anchor is 900 - 570 = 330 px below the top, just under the band. At 580 it is
        // at 320 and counts as entered, so the limit itself belongs to the band.
        QTest::newRow("second below the band") << 570 << 0;
        QTest::newRow("second at the band's bottom") << 580 << 1;
        QTest::newRow("second past the top") << 1000 << 1;
        QTest::newRow("third entered") << 1200 << 2;
        // At 2200 the last anchor is still at 400 px, below the band, but the page can't scroll
        // further. Without the rule for the end it could never become current.
        QTest::newRow("end of the page") << 2200 << 3;
    }
    void bandRule() {
        QFETCH(int, scroll);
        QFETCH(int, current);
        QCOMPARE(guide_layout::currentSection({0, 900, 1500, 2600}, scroll, 800, 2200), current);
        // A section's target is its anchor minus the offset, and it does not go below 0: the
        // anchor at 10 px gives 0.
        QCOMPARE(guide_layout::scrollFor(900, 2200), 900 - guide_layout::kAnchorOffset);
        QCOMPARE(guide_layout::scrollFor(10, 2200), 0);
    }

    // Scrolling to the last section highlights it; its link's click scrolls back to the first,
    // which stops 72 px under the top.
    void lastAndFirstLinksHighlight() {
        test::FrameFixture f;
        GuidePage page(f.app(), f.look(), *guides::byRoute("/guide/admin"));
        page.resize(1400, 900);
        page.show();
        // The positions and the scroll range depend on the final layout, so the test waits until
        // the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.currentSection(), 0);
        QScrollBar* bar = page.browser()->verticalScrollBar();
        page.sectionLinks().last()->click();
        // Scrolling may take some time, so the result is awaited. The last section is reached here
        // through the rule for the end of the page.
        QTRY_COMPARE(page.currentSection(), int(page.sectionLinks().size()) - 1);
        QVERIFY(page.sectionLinks().last()->property("current").toBool());
        // The second link is tried as well, because its target lies away from both ends of the
        // scroll range.
        page.sectionLinks().at(1)->click();
        QTRY_COMPARE(bar->value(),
                     guide_layout::scrollFor(page.anchorTops().at(1), bar->maximum()));
        QCOMPARE(page.currentSection(), 1);
        page.sectionLinks().first()->click();
        QTRY_COMPARE(bar->value(),
                     guide_layout::scrollFor(page.anchorTops().at(0), bar->maximum()));
        QCOMPARE(page.currentSection(), 0);
        // The mark has to leave the old link too, or two links would look current at once.
        QVERIFY(!page.sectionLinks().last()->property("current").toBool());
    }

    // Printed to PDF and read back: every section, none of the header bar or the column.
    void printedGuideHasEverySectionAndNoChrome_data() { everyAnchorExistsInOrder_data(); }
    void printedGuideHasEverySectionAndNoChrome() {
        QFETCH(QString, route);
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        test::FrameFixture f;
        const GuideSpec& spec = *guides::byRoute(route);
        // The page is neither sized nor shown here, so printing must lay out the text for the
        // paper by itself.
        GuidePage page(f.app(), f.look(), spec);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("guide.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(pdf);
        page.printTo(printer);
        QProcess read;
        read.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(read.waitForFinished(30000));
        const QString text = QString::fromUtf8(read.readAllStandardOutput());
        // A length check first: an almost empty PDF fails here with the start of its text, which
        // says more than a missing title.
        QVERIFY2(text.size() > 1000, qPrintable(text.left(200)));
        for (const QString& title : titles(spec))
            QVERIFY2(text.contains(title), qPrintable(title));
        // These texts belong to what surrounds the guide on screen, so finding one means that more
        // than the guide's text was printed.
        for (const char* chrome : {"Print / Save PDF", "Version 1.0", "May 2026"})
            QVERIFY2(!text.contains(QString::fromUtf8(chrome)), chrome);
        // The line break is part of the search, so the heading's words may still occur within a
        // sentence of the guide.
        QVERIFY(!text.contains(spec.contentsHeading + "\n"));
        // Several pages, each ended by a form feed.
        QVERIFY(text.count(QChar('\f')) >= 2);
    }
};

QTEST_MAIN(TestGuides)
#include "tst_guides.moc"
