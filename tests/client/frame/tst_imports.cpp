// Spreadsheet imports in the program: CSV and XLSX sheets read (a workbook our own exporter
// wrote among them), and the preview that shows each row's problems and enables "Import all"
// only when the service's dry run found none.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include "frame/imports/import_preview.h"
#include "frame/imports/import_preview_model.h"
#include "frame/imports/sheet_reader.h"
#include "frame/output/spreadsheet_writer.h"
#include "screen_harness.h"

using namespace brenmoor;
using namespace brenmoor::frame;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

// Makes the type of the "rows" column known to Qt's meta type system, through which addColumn and
// QFETCH carry values. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(QList<QStringList>)

class TestImports : public QObject {
    Q_OBJECT
private slots:
    void readsCsv_data();
    void readsCsv();
    void readsTheWorkbookOurExporterWrites();
    void refusesDamagedWorkbooks();
    void previewEnablesImportOnlyWhenEveryRowIsReady();
};

// A row with an empty error expects a sheet. With an error, headings and rows are left empty and
// are not compared.
void TestImports::readsCsv_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("error");
    const QStringList plate{QStringLiteral("Plate Number"), QStringLiteral("Notes")};
    QTest::newRow("export as written") << QByteArray("Plate Number,Notes\r\nABC-1,ok\r\n") << plate
                                       << QList<QStringList>{{"ABC-1", "ok"}} << QString();
    // Inside quotes a comma or line end belongs to the cell and a doubled quote stands for one, so
    // the two lines after the headings make a single row.
    QTest::newRow("quotes, commas, new lines")
        << QByteArray("Plate Number,Notes\n\"AB,C\",\"said \"\"hi\"\"\nthen left\"\n") << plate
        << QList<QStringList>{{"AB,C", "said \"hi\"\nthen left"}} << QString();
    // Left in place, the three mark bytes would become part of the first heading. The empty line
    // and the line with only a comma both count as blank, and the last row counts without a line
    // end. Hex escapes run on while hex digits follow; the P and t after them are none, so they
    // end there.
    QTest::newRow("byte order mark, blank rows, no last line end")
        << QByteArray("\xEF\xBB\xBFPlate Number,Notes\n\n,\nXYZ-9,\xC3\xA9t\xC3\xA9") << plate
        << QList<QStringList>{{"XYZ-9", QStringLiteral("été")}} << QString();
    // The row has four cells under two headings, and the two extra ones are empty, so it shrinks
    // to A and B.
    QTest::newRow("empty cells past the headings dropped")
        << QByteArray("Plate Number,Notes\nA,B,,\n") << plate << QList<QStringList>{{"A", "B"}}
        << QString();
    QTest::newRow("unterminated quote")
        << QByteArray("Plate Number\n\"ABC\n") << QStringList() << QList<QStringList>()
        << QStringLiteral("The file ends inside a quoted cell.");
    QTest::newRow("nothing at all") << QByteArray("\n\n") << QStringList() << QList<QStringList>()
                                    << QStringLiteral("The file has no headings in its first row.");
}

void TestImports::readsCsv() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, headings);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, error);
    QString problem;
    const auto sheet = SheetReader::readCsv(bytes, &problem);
    // The problem text starts empty, so for a good sheet this also checks that the reader left it
    // alone.
    QCOMPARE(problem, error);
    QCOMPARE(sheet.has_value(), error.isEmpty());
    if (sheet) {
        QCOMPARE(sheet->headings, headings);
        QCOMPARE(sheet->rows, rows);
    }
}

void TestImports::readsTheWorkbookOurExporterWrites() {
    // The first list becomes the headings. The rest cover what a round trip could lose: characters
    // with a meaning in XML, an empty row, whole and fractional numbers, an empty last cell, and
    // letters with combining marks.
    const QList<QVariantList> rows{
        {QStringLiteral("Plate Number"), QStringLiteral("Year"), QStringLiteral("Notes")},
        {QStringLiteral("ABC-123-XY"), 2021, QStringLiteral("Fuel & <oil>")},
        {},
        {QStringLiteral("KJA-9"), 1500.75, QVariant()},
        {QStringLiteral("Ọ̀yọ́ road"), 42, QStringLiteral("last")},
    };
    QString error;
    const auto bytes =
        SpreadsheetWriter::build(QStringLiteral("Trucks"), rows, {12, 8, 20}, &error);
    QVERIFY2(bytes, qPrintable(error));
    const auto sheet = SheetReader::readXlsx(*bytes, &error);
    QVERIFY2(sheet, qPrintable(error));
    // The extra parentheses keep the commas within the braces from being taken as separate macro
    // arguments.
    QCOMPARE(sheet->headings, (QStringList{QStringLiteral("Plate Number"), QStringLiteral("Year"),
                                           QStringLiteral("Notes")}));
    // Cells come back as text, the empty row is gone, and the KJA-9 row has two cells: a row can
    // be shorter than the headings, so code reading it must check its length.
    QCOMPARE(sheet->rows, (QList<QStringList>{{"ABC-123-XY", "2021", "Fuel & <oil>"},
                                              {"KJA-9", "1500.75"},
                                              {QStringLiteral("Ọ̀yọ́ road"), "42", "last"}}));
}

void TestImports::refusesDamagedWorkbooks() {
    QString error;
    // PK\x03\x04 is how a zip entry starts, so a check of the first bytes alone would accept this;
    // the refusal has to come from reading the archive.
    QVERIFY(!SheetReader::readXlsx(QByteArray("PK\x03\x04 not a zip at all"), &error));
    QCOMPARE(error, QStringLiteral("The file is not a readable .xlsx workbook."));
}

void TestImports::previewEnablesImportOnlyWhenEveryRowIsReady() {
    // The fake's handler captures this by reference, so changing it later changes the service's
    // next answers.
    bool clean = false;
    ScreenHarness h(
        [&](const FakeService::Request& request) {
            const bool dry = request.target.contains("dry_run=true");
            QJsonObject report{{"total", 2},
                               {"valid", clean ? 2 : 1},
                               {"invalid", clean ? 0 : 1},
                               {"unknown_columns", QJsonArray{"Colour"}},
                               {"ignored_columns", QJsonArray()}};
            // Sheet rows count from 1 with the headings as row 1, so the two data rows are 2 and
            // 3, and the second one repeats the plate.
            if (!clean)
                report["rows"] = QJsonArray{QJsonObject{
                    {"row", 3},
                    {"problems", QJsonArray{QJsonObject{
                                     {"column", "Plate Number"},
                                     {"message", "The plate number ABC-1 is also in row 2."}}}}}};
            QJsonObject body{{"data", report}, {"message", dry ? "checked" : "2 trucks imported."}};
            return FakeService::Reply{200, QJsonDocument(body).toJson()};
        },
        QStringLiteral("superadmin"));
    Sheet sheet{{"Plate Number", "Colour"}, {{"ABC-1", "red"}, {"ABC-1", "blue"}}};
    ImportPreview::Kind kind{"trucks", "Import Trucks", "trucks", {"trucks"}, {}};
    ImportPreview preview(h.context(), ImportService(h.client()), kind, sheet);
    // Nothing has called check() yet: the preview asks for its first dry run by itself when it is
    // made.
    QTRY_VERIFY(preview.model()->hasReport());
    // Problems are looked up by the sheet's row number, while the model index below counts from 0,
    // so index row 0 is sheet row 2.
    QCOMPARE(preview.model()->problemsOf(3),
             QStringList{"Plate Number: The plate number ABC-1 is also in row 2."});
    QCOMPARE(preview.model()->index(0, 1).data().toString(), QStringLiteral("Ready"));
    // One faulty row blocks the whole import, even though the other is ready.
    QVERIFY(!preview.importButton()->isEnabled());
    // Both rows are sent, the repeated one included, because the service does the judging.
    const auto sent = QJsonDocument::fromJson(h.requestsTo("POST", "/imports/trucks")[0].body);
    QCOMPARE(sent["rows"].toArray().size(), 2);

    // Has to change before check(), whose answer enables the button. The report still names Colour
    // as an unknown column, so such a column does not block the import.
    clean = true;
    preview.check();
    QTRY_VERIFY(preview.importButton()->isEnabled());
    // Created before the click so that the signal cannot be missed.
    QSignalSpy imported(&preview, &ImportPreview::imported);
    preview.importButton()->click();
    QTRY_COMPARE(imported.count(), 1);
    const auto calls = h.requestsTo("POST", "/imports/trucks");
    // Three posts: the first check, the repeated check and the import itself.
    QCOMPARE(calls.size(), 3);
    // The import goes to the same address as the checks, and only this value tells them apart. It
    // also makes the fake answer with the message expected in the note below.
    QCOMPARE(ScreenHarness::queryOf(calls.last()).queryItemValue("dry_run"),
             QStringLiteral("false"));
    QCOMPARE(h.notes().last(), QStringLiteral("ok: 2 trucks imported."));
}

// The preview is made of widgets, so this needs the full application and not the guiless one.
QTEST_MAIN(TestImports)
#include "tst_imports.moc"
