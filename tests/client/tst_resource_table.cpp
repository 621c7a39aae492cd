/*
 * Checks how a table of embedded resources answers paths. The serving rule and the byte comparison
 * run on a small fixture table, while the completeness checks run on the table built into the
 * application. Expected bytes are read at run time from the directories named by the FIXTURE_DIR,
 * RESOURCE_DIR and INTER_DIR macros, so those folders must exist on the machine that runs the
 * tests. The last two tests pass a table to AppDescription::build and look at the description it
 * returns or at the error text it leaves. No state is shared between the tests.
 */
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "shell/app_description.h"
#include "shell/resource_table.h"

namespace brenmoor::test {
// A span only points at its entries, so the array behind it has to stay alive while the span is in
// use.
std::span<const brenmoor::EmbeddedResource> fixtureResources();
}

using brenmoor::ResourceTable;

namespace {

// A file that cannot be opened gives an empty array, so for a resource with content a wrong
// directory shows up as a byte mismatch in the comparing test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace

class TestResourceTable : public QObject {
    Q_OBJECT

private slots:
    void servingRule_data();
    void servingRule();
    void servesDecompressedBytes();
    void contentTypes_data();
    void contentTypes();
    void embeddedTableHoldsEveryResourceFile();
    void embeddedTableHoldsTheFonts();
    void descriptionIsBuiltFromTheTable();
    void descriptionRefusesATableWithoutItsFiles();
};

// The rows together give the rule: an exact entry, path + "/index.html" or path + ".html" may
// answer, a missing leading slash is tolerated and a trailing one is ignored.
void TestResourceTable::servingRule_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("answeredBy");  // empty: not found

    QTest::newRow("a file named exactly") << "/brenmoor.jpeg"
                                          << "/brenmoor.jpeg";
    QTest::newRow("route document") << "/login"
                                    << "/login/index.html";
    QTest::newRow("nested route document") << "/dashboard/trips"
                                           << "/dashboard/trips/index.html";
    QTest::newRow("path + .html") << "/about"
                                  << "/about.html";
    QTest::newRow("not-found document") << "/404"
                                        << "/404.html";
    QTest::newRow("root") << "/"
                          << "/index.html";
    QTest::newRow("start document asked by name") << "index.html"
                                                  << "/index.html";
    QTest::newRow("route with trailing slash") << "/login/"
                                               << "/login/index.html";
    QTest::newRow("unknown path") << "/dashboard/nowhere"
                                  << "";
    // "/brenmoor" is only the start of "/brenmoor.jpeg"; lookup must compare whole entries, not
    // beginnings.
    QTest::newRow("prefix of an entry is no entry") << "/brenmoor"
                                                    << "";
    // "/dashboard/trips/index.html" lies below this folder, but the folder has no document of its
    // own, so nothing may answer.
    QTest::newRow("folder without index") << "/dashboard"
                                          << "";
}

void TestResourceTable::servingRule() {
    QFETCH(QString, request);
    QFETCH(QString, answeredBy);
    const ResourceTable table(brenmoor::test::fixtureResources());
    const auto served = table.serve(request);
    // Leaving here keeps the checks below from dereferencing an empty result.
    if (answeredBy.isEmpty()) {
        QVERIFY(!served);
        return;
    }
    QVERIFY(served);
    QCOMPARE(served->path, answeredBy);
}

void TestResourceTable::servesDecompressedBytes() {
    const ResourceTable table(brenmoor::test::fixtureResources());
    // The count also guards the loop below, which would pass without checking anything on an empty
    // table. Six is the number of different entries that servingRule_data names as answers.
    QCOMPARE(table.size(), 6);
    for (const QString& path : table.paths()) {
        const auto bytes = table.file(path);
        QVERIFY2(bytes, qPrintable(path));
        // Table paths begin with a slash, so the directory and the path join without a separator.
        QCOMPARE(*bytes, readFile(QStringLiteral(FIXTURE_DIR) + path));
    }
    // file() looks up exact paths only: serve() answers "/login" with "/login/index.html", file()
    // must find nothing.
    QVERIFY(!table.file(QStringLiteral("/login")));
}

// The type is asked of a static function that gets nothing but the path, so paths such as
// "/icons/x.svg" need no entry in a table. An unlisted suffix falls back to
// application/octet-stream.
void TestResourceTable::contentTypes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::newRow("html") << "/login/index.html"
                          << "text/html; charset=utf-8";
    QTest::newRow("jpeg") << "/brenmoor.jpeg"
                          << "image/jpeg";
    QTest::newRow("svg") << "/icons/x.svg"
                         << "image/svg+xml";
    QTest::newRow("css") << "/report.css"
                         << "text/css; charset=utf-8";
    QTest::newRow("text") << "/index.txt"
                          << "text/plain; charset=utf-8";
    QTest::newRow("font") << "/fonts/Inter-Regular.otf"
                          << "font/otf";
    QTest::newRow("unknown") << "/blob.bin"
                             << "application/octet-stream";
}

void TestResourceTable::contentTypes() {
    QFETCH(QString, path);
    QFETCH(QString, type);
    QCOMPARE(ResourceTable::contentTypeFor(path), type);
}

void TestResourceTable::embeddedTableHoldsEveryResourceFile() {
    const ResourceTable table = ResourceTable::embedded();
    // Must be written without a trailing slash: cutting its length off a file name has to leave
    // "/style.qss", with the slash that table paths begin with.
    const QString root = QStringLiteral(RESOURCE_DIR);
    // Only these suffixes are looked for on disk. A resource of a new kind goes unchecked until
    // its pattern is added here.
    const QStringList kinds{"*.jpeg", "*.png", "*.svg", "*.qss", "*.html", "*.css"};
    int checked = 0;
    QDirIterator it(root, kinds, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString path = file.mid(root.size());
        // Files below these two folders are passed over, so they may be absent from the table.
        if (path.startsWith(QLatin1String("/tools/")) ||
            path.startsWith(QLatin1String("/artwork/")))
            continue;
        const auto served = table.serve(path);
        QVERIFY2(served, qPrintable(path));
        // serve() may answer with a different entry than the one asked for, so the path is
        // compared as well as the bytes.
        QCOMPARE(served->path, path);
        QCOMPARE(served->bytes, readFile(file));
        ++checked;
    }
    // Walking a missing or empty directory yields no files, and the loop would then pass with
    // checked at 0.
    QVERIFY(checked > 3);
    QVERIFY(table.contains(QStringLiteral("/brenmoor.jpeg")));
    QVERIFY(table.contains(QStringLiteral("/style.qss")));
    QVERIFY(table.contains(QStringLiteral("/app-icons/app-32.png")));
}

// Font files are not among the suffixes walked in the test above, and their originals lie in a
// separate directory, so each weight is looked up by name, for example "/fonts/Inter-Regular.otf".
void TestResourceTable::embeddedTableHoldsTheFonts() {
    const ResourceTable table = ResourceTable::embedded();
    for (const char* weight : {"Regular", "Medium", "SemiBold", "Bold"}) {
        const QString name = QStringLiteral("Inter-%1.otf").arg(QLatin1String(weight));
        const auto font = table.file(QStringLiteral("/fonts/") + name);
        QVERIFY2(font, qPrintable(name));
        QCOMPARE(*font, readFile(QStringLiteral(INTER_DIR "/") + name));
    }
}

void TestResourceTable::descriptionIsBuiltFromTheTable() {
    // No application object exists here, as on the start-up thread.
    QString error;
    const auto description = brenmoor::AppDescription::build(ResourceTable::embedded(), &error);
    QVERIFY2(description, qPrintable(error));
    QCOMPARE(description->fontPaths.size(), 4);
    // A failed QCOMPARE leaves the test, so the indexes 0 and 2 below are reached only with three
    // images. The list is ordered, with 32 pixels first and 256 last.
    QCOMPARE(description->iconImages.size(), 3);
    QCOMPARE(description->iconImages[0].size(), QSize(32, 32));
    QCOMPARE(description->iconImages[2].size(), QSize(256, 256));
    QCOMPARE(description->theme.token("accent"), QStringLiteral("#EA580C"));
    QVERIFY(description->resources.contains(QStringLiteral("/brenmoor.jpeg")));
}

void TestResourceTable::descriptionRefusesATableWithoutItsFiles() {
    QString error;
    // The fixture table holds pages and a picture but no style sheet. The build must return
    // nothing and name the lacking file in the error.
    const auto description =
        brenmoor::AppDescription::build(ResourceTable(brenmoor::test::fixtureResources()), &error);
    QVERIFY(!description);
    QVERIFY2(error.contains(QLatin1String("/style.qss")), qPrintable(error));
}

// This main creates a QCoreApplication but no QGuiApplication, so the icon images and the theme
// have to be buildable without a GUI application.
QTEST_GUILESS_MAIN(TestResourceTable)
#include "tst_resource_table.moc"
