/*
 * Checks what the client hands out as files or paper: downloads, CSV, money text, report HTML,
 * PDFs, print windows and workbooks. The cheap tests compare returned strings or bytes. The
 * "ReadsBack" tests write a real file into a temporary folder and open it again by independent
 * means: poppler's command line tools for PDFs, and the small zip reader with zlib for workbooks.
 * The two PDF tests skip themselves when pdftotext is not found. Each test builds its own folder
 * and objects, so none depends on files left by another.
 */
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <zlib.h>

#include "frame/output/csv_download.h"
#include "frame/output/download_folder.h"
#include "frame/output/download_notice.h"
#include "frame/output/print_area.h"
#include "frame/output/print_window.h"
#include "frame/output/report_document.h"
#include "frame/output/report_html.h"
#include "frame/output/spreadsheet_writer.h"
#include "shell/notifier.h"

using namespace brenmoor::frame;

namespace {

// Reads one member of a zip archive (stored or deflated), enough to look inside a workbook.
QByteArray zipMember(const QByteArray& zip, const QByteArray& name) {
    // Zip numbers are little-endian and may sit at odd offsets, so they are put together byte by
    // byte. The casts to uchar keep a byte of 0x80 or more from turning negative and spoiling the
    // upper bits.
    auto u16 = [&](qsizetype at) { return quint16(uchar(zip[at]) | uchar(zip[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The end-of-directory record is the last structure of an archive, so the search runs
    // backwards. Without one the data is no complete zip, and the answer is empty.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    // In that record, offset 10 holds the total number of entries and offset 16 the place where
    // the central directory starts.
    const int entries = u16(end + 10);
    qsizetype at = u32(end + 16);
    for (int i = 0; i < entries; ++i) {
        // These offsets count from the start of one central directory entry, whose fixed part is
        // 46 bytes long. The name, the extra field and the comment follow in that order, each with
        // its own length.
        const quint16 method = u16(at + 10);
        const quint32 compressed = u32(at + 20);
        const quint32 size = u32(at + 24);
        const quint16 nameLength = u16(at + 28);
        const quint16 extra = u16(at + 30);
        const quint16 comment = u16(at + 32);
        const quint32 local = u32(at + 42);
        const QByteArray entry = zip.mid(at + 46, nameLength);
        // Stepping on before the name is compared lets the continue below land on the next entry.
        // The fields of this entry must therefore be read above this line.
        at += 46 + nameLength + extra + comment;
        if (entry != name)
            continue;
        // The data starts after the local header: 30 fixed bytes, then its own name and extra
        // field. Both lengths are read again here because the local extra field may differ in
        // length from the one in the central directory.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        const QByteArray raw = zip.mid(data, compressed);
        // Method 0 means stored, so the bytes are already the content. Any other method is handed
        // to inflate as deflated data.
        if (method == 0)
            return raw;
        // The central directory gives the unpacked size, so the buffer can be made once at full
        // length and a single inflate call can finish the stream.
        QByteArray out(qsizetype(size), '\0');
        z_stream s{};
        // A negative window size tells zlib to expect raw deflate data, because zip members carry
        // no zlib header or checksum. The zeroed stream above makes zlib use its default
        // allocator.
        inflateInit2(&s, -MAX_WBITS);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        s.avail_in = uInt(raw.size());
        s.next_out = reinterpret_cast<Bytef*>(out.data());
        s.avail_out = uInt(out.size());
        inflate(&s, Z_FINISH);
        inflateEnd(&s);
        return out;
    }
    // A name that is not in the directory gives an empty array, the same as a broken archive, so
    // callers check for emptiness before they look for content.
    return {};
}

// Runs pdftotext with "-" as the output name, which sends the text to standard output instead of a
// file beside the PDF. The result is empty if the tool does not finish within 30 seconds, and the
// content checks of the caller then fail.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count and the page size out of the "Label: value" lines of pdfinfo. The size
// pointer must be valid, and its string is left alone when no size line is printed. A run without
// usable output returns 0 pages.
int pdfPageCount(const QString& path, QString* size) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    int pages = 0;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // The label "Page size:" is 10 characters long and "Pages:" is 6, which is where the two
        // mid() calls start. The spaces used for alignment are trimmed off.
        if (line.startsWith(QLatin1String("Page size:")))
            *size = line.mid(10).trimmed();
        if (line.startsWith(QLatin1String("Pages:")))
            pages = line.mid(6).trimmed().toInt();
    }
    return pages;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once for each row.
class TestOutput : public QObject {
    Q_OBJECT

private slots:
    void downloadsNeverOverwrite();
    void downloadNamesStayInFolder_data();
    void downloadNamesStayInFolder();
    void csvCells();
    void savedFileNotice();
    void printMoneyForms_data();
    void printMoneyForms();
    void reportHeaderBadge_data();
    void reportHeaderBadge();
    void evenRowsAndFirstCells();
    void printedReportReadsBack();
    void printAreaReadsBack();
    void printWindowPage();
    void portraitReportPage();
    void workbookReadsBack();
};

// Covers both ways a file reaches the user, written by the program or fetched as bytes, and the
// failure case in which there is no path to tell.
void TestOutput::savedFileNotice() {
    // Stands in for the real notifier and writes success and error into one list, so the final
    // comparison checks the kind, the wording and the order of the notes together.
    struct Notes : brenmoor::Notifier {
        QStringList said;
        void success(const QString& text) override { said.append("ok: " + text); }
        void error(const QString& text) override { said.append("error: " + text); }
    } notes;
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the saves below succeed only if the download code
    // creates it.
    DownloadFolder folder(dir.filePath(QStringLiteral("Downloads")));
    // A file the program writes and one the service made say the same, with the place.
    const QString written = DownloadNotice::announce(
        notes, writeCsv(folder, QStringLiteral("report.csv"), {QStringLiteral("A")}, {}));
    const QString fetched =
        DownloadNotice::announce(notes, folder.save(QStringLiteral("trips.csv"), "a\r\n"));
    QVERIFY(!written.isEmpty() && !fetched.isEmpty());
    // An empty optional means that nothing was saved. The first call shows the default error text
    // and the second the text given by the caller.
    DownloadNotice::announce(notes, std::nullopt);
    DownloadNotice::announce(notes, std::nullopt, QStringLiteral("Failed to export trips"));
    QCOMPARE(notes.said,
             QStringList({"ok: Export downloaded successfully\nSaved to " + written,
                          "ok: Export downloaded successfully\nSaved to " + fetched,
                          "error: Failed to export report", "error: Failed to export trips"}));
    // The expected notes are built from the returned paths, so this check is what ties a path to
    // the folder that was asked for.
    QVERIFY(written.startsWith(dir.filePath(QStringLiteral("Downloads"))));
}

// Saves under one name three times. The first file keeps the name, and the later ones get a number
// before the extension, counted from 1.
void TestOutput::downloadsNeverOverwrite() {
    QTemporaryDir dir;
    DownloadFolder folder(dir.filePath(QStringLiteral("Downloads")));
    const auto first = folder.save(QStringLiteral("trucks.csv"), "one");
    const auto second = folder.save(QStringLiteral("trucks.csv"), "two");
    const auto third = folder.save(QStringLiteral("trucks.csv"), "three");
    QVERIFY(first && second && third);
    QCOMPARE(QFileInfo(*first).fileName(), QStringLiteral("trucks.csv"));
    QCOMPARE(QFileInfo(*second).fileName(), QStringLiteral("trucks (1).csv"));
    QCOMPARE(QFileInfo(*third).fileName(), QStringLiteral("trucks (2).csv"));
    // The first file is read back because a right name alone would not show that its content
    // survived the two later saves.
    QFile f(*first);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one"));

    // Without a folder of its own the Downloads folder is used.
    qunsetenv("BRENMOOR_DOWNLOAD_DIR");
    // The variable is cleared for the whole process and not put back, so tests that run later also
    // see it unset.
    QCOMPARE(DownloadFolder().directory(),
             QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

// Each row pairs a proposed file name with the one that may be used on disk.
void TestOutput::downloadNamesStayInFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "ledger-Cash-2026-01-01-2026-01-31.xlsx"
                           << "ledger-Cash-2026-01-01-2026-01-31.xlsx";
    // What stands before the last separator is dropped, so a name can't lead out of the folder.
    QTest::newRow("folders") << "../../etc/passwd"
                             << "passwd";
    // Backslashes count as separators too, although Linux would accept one inside a file name.
    QTest::newRow("backslashes") << "..\\evil.csv"
                                 << "evil.csv";
    // Refused characters are replaced one for one: the colon and the question mark each become an
    // underscore, and the extension stays.
    QTest::newRow("refused characters") << "week:5?.csv"
                                        << "week_5_.csv";
    QTest::newRow("hidden") << ".profile"
                            << "profile";
    // An empty name still has to give a usable one, so a fixed word takes its place.
    QTest::newRow("empty") << ""
                           << "download";
}

void TestOutput::downloadNamesStayInFolder() {
    QFETCH(QString, name);
    // QTEST compares the result with the named column of the current row, so "stored" needs no
    // fetch of its own.
    QTEST(DownloadFolder::safeFileName(name), "stored");
}

void TestOutput::csvCells() {
    const QByteArray bytes =
        csvBytes({QStringLiteral("Name"), QStringLiteral("Note"), QStringLiteral("Qty")},
                 {{QStringLiteral("Crate, \"large\""), QVariant(), 12},
                  {QStringLiteral("Plain"), QStringLiteral("two\nlines"), 1.5}});
    // The expected bytes hold the format rules. Rows are separated by CR LF with none after the
    // last. Cells with a comma, a quote or a line break are quoted, and inner quotes are doubled.
    // A null cell is empty, and its comma stays.
    QCOMPARE(bytes, QByteArray("Name,Note,Qty\r\n"
                               "\"Crate, \"\"large\"\"\",,12\r\n"
                               "Plain,\"two\nlines\",1.5"));
    QTemporaryDir dir;
    const auto path = writeCsv(DownloadFolder(dir.path()), QStringLiteral("trip-report.csv"),
                               {QStringLiteral("A")}, {{QStringLiteral("x")}});
    QVERIFY(path);
    QFile f(*path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("A\r\nx"));  // no byte-order mark
}

// Amounts come as text or as numbers and must read the same: two decimals, grouped thousands, and
// the naira sign as an HTML reference (8358 is hexadecimal 20A6).
void TestOutput::printMoneyForms_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << QVariant(QStringLiteral("1234.5")) << "&#8358;1,234.50";
    QTest::newRow("number") << QVariant(2500000.0) << "&#8358;2,500,000.00";
    QTest::newRow("integer") << QVariant(7) << "&#8358;7.00";
    // The minus sign goes after the currency sign, and the third decimal is rounded: -50.256
    // becomes -50.26.
    QTest::newRow("negative") << QVariant(QStringLiteral("-50.256")) << "&#8358;-50.26";
    // A missing value and unreadable text both print as zero, so a report cell is not left blank.
    QTest::newRow("nothing") << QVariant() << "&#8358;0.00";
    QTest::newRow("unreadable") << QVariant(QStringLiteral("abc")) << "&#8358;0.00";
}

void TestOutput::printMoneyForms() {
    QFETCH(QVariant, value);
    QTEST(brenmoor::frame::printMoney(value), "text");
}

void TestOutput::reportHeaderBadge_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("badge");
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("draft") << "draft"
                           << "status-draft";
    QTest::newRow("finalized") << "finalized"
                               << "status-finalized";
    // A status the report does not know is shown with the draft look. Only an empty status leaves
    // the badge out.
    QTest::newRow("other") << "pending"
                           << "status-draft";
}

void TestOutput::reportHeaderBadge() {
    QFETCH(QString, status);
    QFETCH(QString, badge);
    const QString html =
        reportHeader(QStringLiteral("Income <Report>"), QStringLiteral("Week 9"), status);
    // The title is given as plain text, so the angle brackets must arrive escaped, or the name
    // would be taken for a tag.
    QVERIFY(html.contains(QStringLiteral("Income &lt;Report&gt;")));
    // Both sides are booleans: the badge has to be there exactly when the row expects one.
    QCOMPARE(html.contains(QStringLiteral("status-badge")), !badge.isEmpty());
    if (!badge.isEmpty())
        QVERIFY(html.contains(badge));
    QVERIFY(reportFooter(QDateTime(QDate(2026, 3, 10), QTime(14, 5)))
                .contains(QStringLiteral("Generated: ")));
}

// Rows are marked in the markup itself. The count covers body rows and starts anew in a nested
// table: of the four outer rows the second and fourth are even, and inside the fourth row "in2" is
// even again. The heading row is not counted, or row 1 would have become even.
void TestOutput::evenRowsAndFirstCells() {
    const QString html = markReportRows(QStringLiteral(
        "<table><thead><tr><th>A</th></tr></thead><tbody>"
        "<tr><td>1</td><td>x</td></tr><tr class=\"subtotal\"><td>2</td></tr><tr><td>3</td></tr>"
        "<tr><td><table><tr><td>in</td></tr><tr><td>in2</td></tr></table></td></tr>"
        "</tbody></table>"));
    // The whole string is compared, so untouched parts are covered as well. An existing class is
    // kept and extended, as in "subtotal even", and both tables get the full width.
    QCOMPARE(
        html,
        QStringLiteral(
            "<table width=\"100%\"><thead><tr><th class=\"first-cell\">A</th></tr></thead><tbody>"
            "<tr><td class=\"first-cell\">1</td><td>x</td></tr>"
            "<tr class=\"subtotal even\"><td class=\"first-cell\">2</td></tr>"
            "<tr><td class=\"first-cell\">3</td></tr>"
            "<tr class=\"even\"><td class=\"first-cell\"><table width=\"100%\"><tr><td "
            "class=\"first-cell\">in</td></tr>"
            "<tr class=\"even\"><td class=\"first-cell\">in2</td></tr></table></td></tr>"
            "</tbody></table>"));
}

void TestOutput::portraitReportPage() {
    // A one-ledger statement prints on A4 portrait with 12 mm margins; reports stay landscape.
    PrintWindow portrait(QStringLiteral("<p>x</p>"), nullptr, false, QPageLayout::Portrait);
    // The printer and the report document each hold an orientation. Both are checked, because text
    // laid out for one shape would not fit paper of the other.
    const QPageLayout page = portrait.printer()->pageLayout();
    QCOMPARE(page.orientation(), QPageLayout::Portrait);
    QCOMPARE(page.pageSize().id(), QPageSize::A4);
    QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(12, 12, 12, 12));
    QCOMPARE(portrait.report().orientation(), QPageLayout::Portrait);
    PrintWindow landscape(QStringLiteral("<p>x</p>"), nullptr, false);
    QCOMPARE(landscape.printer()->pageLayout().orientation(), QPageLayout::Landscape);
}

void TestOutput::printedReportReadsBack() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    // Sixty rows are more than one landscape page holds, which forces the page break that the page
    // count below looks for.
    QString rows;
    for (int i = 1; i <= 60; ++i) {
        rows += QStringLiteral("<tr class=\"indent\"><td>Line %1</td><td class=\"r\">%2</td></tr>")
                    .arg(i)
                    .arg(printMoney(i * 1000.25));
    }
    // The body is put together as a screen would do it: header, boxes, table, footer. The last
    // arg() binds tighter than the plus signs, so it fills the grand total alone and does not
    // touch the rows before it.
    const QString body =
        reportHeader(QStringLiteral("Operational Budget"),
                     QStringLiteral("Week 9, 2026 \u00b7 23 Feb 2026 \u2013 1 Mar 2026"),
                     QStringLiteral("finalized")) +
        summaryBoxes({{QStringLiteral("KT Trips"), QStringLiteral("12")},
                      {QStringLiteral("F&V Trips"), QStringLiteral("7")}}) +
        QStringLiteral(
            "<div class=\"sec-title first\">Budget vs Actual</div>"
            "<table><thead><tr><th>Category</th><th class=\"r\">Expected</th></tr></thead>"
            "<tbody><tr class=\"sec-group\"><td colspan=\"2\">Operations &amp; "
            "Workshop</td></tr>") +
        rows +
        QStringLiteral(
            "<tr class=\"grand\"><td>Grand Total</td><td class=\"r\">%1</td></tr>"
            "</tbody></table>")
            .arg(printMoney(QStringLiteral("1830457.5"))) +
        reportFooter(QDateTime(QDate(2026, 3, 10), QTime(14, 5)));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QVERIFY(ReportDocument(body).writePdf(pdf));

    const QString text = pdfText(pdf);
    // The company name and the line under it are not among the texts passed in above, so they must
    // come from the report code. On failure the start of the text is printed to show what was
    // there instead.
    QVERIFY2(text.contains(QStringLiteral("Brenmoor Logistics")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Fleet Management System")));
    QVERIFY(text.contains(QStringLiteral("OPERATIONAL BUDGET")));  // upper case by the style sheet
    QVERIFY(text.contains(QStringLiteral("FINALIZED")));
    QVERIFY(text.contains(QStringLiteral("KT TRIPS")));
    // The amount went in as an HTML reference and must come out as the real naira character,
    // grouped and with two decimals: 1830457.5 reads 1,830,457.50.
    QVERIFY(text.contains(QStringLiteral("\u20a61,830,457.50")));
    // The last row must be there too, so rows were not lost at the page break.
    QVERIFY(text.contains(QStringLiteral("Line 60")));
    // 10 March 2026 is a Tuesday, so the footer has to print the date it was given and not
    // today's.
    QVERIFY(text.contains(QStringLiteral("Generated: Tuesday")));
    QString size;
    const int pages = pdfPageCount(pdf, &size);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // A4 landscape: 842 x 595 pt.
    QVERIFY2(QRegularExpression(QStringLiteral("^84[12](\\.\\d+)? x 595")).match(size).hasMatch(),
             qPrintable(size));
}

void TestOutput::printAreaReadsBack() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("payslip.pdf"));
    // Prints a single fragment instead of a report. It has to come out as one portrait page, which
    // the count and the size below confirm.
    QVERIFY(PrintArea::writePdf(
        QStringLiteral(
            "<table width=\"500\"><tr><td><b>PAYSLIP</b></td><td>PS-DRV-2026-001</td></tr>"
            "<tr><td>Net Pay</td><td>%1</td></tr></table>")
            .arg(printMoney(QStringLiteral("85000"))),
        pdf));
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("PS-DRV-2026-001")));
    QVERIFY(text.contains(QStringLiteral("\u20a685,000.00")));
    QString size;
    QCOMPARE(pdfPageCount(pdf, &size), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^595(\\.\\d+)? x 84[12]")).match(size).hasMatch(),
             qPrintable(size));  // portrait
}

void TestOutput::printWindowPage() {
    // The window is made on the heap because it deletes itself when closed, as checked below. A
    // stack object that was closed would be destroyed twice.
    auto* window = new PrintWindow(
        reportHeader(QStringLiteral("Income Report"), QStringLiteral("Week 9")), nullptr, false);
    // 1200 × 820 where the screen has room; always within the screen (1280 × 720 too).
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected size uses whole-number division. With 1280 × 720 available it is 1280 * 92 /
    // 100 = 1177 by 720 * 90 / 100 = 648. The full 1200 × 820 needs at least 1305 × 912.
    QCOMPARE(window->size(), QSize(std::min(1200, room.width() * 92 / 100),
                                   std::min(820, room.height() * 90 / 100)));
    QVERIFY(room.contains(window->geometry()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Brenmoor Logistics"));
    const QPageLayout page = window->printer()->pageLayout();
    QCOMPARE(page.orientation(), QPageLayout::Landscape);
    QCOMPARE(page.pageSize().id(), QPageSize::A4);
    // The order is left, top, right, bottom: landscape pages have 15 mm at the sides, unlike the
    // even 12 mm of portrait ones.
    QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(15, 12, 15, 12));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(window->report().document().toPlainText().contains(QStringLiteral("Income Report")));
    // The window is never closed here, so its own deletion does not happen and the test has to do
    // it.
    delete window;
}

void TestOutput::workbookReadsBack() {
    QTemporaryDir dir;
    // The rows hold what a ledger export can contain: a null cell, a blank row, text, a fraction,
    // a whole number and text with characters special to XML.
    const QList<QVariantList> rows{
        {QStringLiteral("Ledger Statement"), QVariant()},
        {},
        {QStringLiteral("Date"), QStringLiteral("Debit")},
        {QStringLiteral("2026-01-05"), 1500.75},
        {QStringLiteral("Fuel & <oil>"), 42},
    };
    const auto path = SpreadsheetWriter::write(
        DownloadFolder(dir.path()), QStringLiteral("ledger-Petty_Cash-2026-01-01-2026-01-31.xlsx"),
        QStringLiteral("Ledger: Petty/Cash"), rows, {12, 14});
    QVERIFY(path);
    QCOMPARE(QFileInfo(*path).fileName(),
             QStringLiteral("ledger-Petty_Cash-2026-01-01-2026-01-31.xlsx"));
    QFile file(*path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();

    const QByteArray book = zipMember(zip, "xl/workbook.xml");
    // Spreadsheet programs refuse colons and slashes in sheet names, so both become underscores
    // while the space stays.
    QVERIFY2(book.contains("name=\"Ledger_ Petty_Cash\""), book.constData());
    const QByteArray sheet = zipMember(zip, "xl/worksheets/sheet1.xml");
    // This must pass before the checks for absent cells below, because an empty sheet would
    // satisfy those without proving anything.
    QVERIFY(!sheet.isEmpty());
    // The width asked for was 12, and the file holds it with a fixed 0.7109375 added.
    QVERIFY(sheet.contains("<col min=\"1\" max=\"1\" width=\"12.7109375\""));
    // The blank second row still takes a row number, so the first data row is row 4. Numbers are
    // written as bare values, without a type attribute, so that a spreadsheet can add them up.
    QVERIFY(sheet.contains("<c r=\"B4\"><v>1500.75</v></c>"));
    QVERIFY(sheet.contains("<c r=\"B5\"><v>42</v></c>"));
    QVERIFY(!sheet.contains("r=\"A2\""));  // the blank line
    QVERIFY(!sheet.contains("r=\"B1\""));  // the null cell
    // Text is kept in the shared string table and not in the sheet, so it is looked for there,
    // with the XML characters escaped.
    const QByteArray strings = zipMember(zip, "xl/sharedStrings.xml");
    QVERIFY(strings.contains("<t>Ledger Statement</t>"));
    QVERIFY(strings.contains("<t>Fuel &amp; &lt;oil&gt;</t>"));
}

// This makes the main function that creates the application object and runs the slots. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
