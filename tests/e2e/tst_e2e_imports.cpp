/*
 * Writes real workbooks to a temporary folder and passes them to the import action of the trucks
 * screen. The service is first given a model, a brand and one truck, so that the first workbook
 * contains a plate already in use. That workbook must be refused in the preview, and a second one
 * without the clash must be imported. The outcome is checked in the service's answer and in the
 * table on screen.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/imports/import_action.h"
#include "frame/imports/import_preview.h"
#include "frame/imports/import_preview_model.h"
#include "frame/output/spreadsheet_writer.h"
#include "live_service.h"
#include "screens/fleet/trucks_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

// The office brings its trucks in from an old workbook in the real program against a service
// of its own: the preview shows the row the register already has, the corrected workbook
// imports every row, and the register lists them.
class TestEndToEndImports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void importsTrucksFromAWorkbook();

private:
    // Writes the rows to a workbook in the temporary folder and returns its path, or an empty
    // string if building or writing failed.
    QString workbook(const QString& name, const QList<QVariantList>& rows);

    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
};

void TestEndToEndImports::initTestCase() {
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndImports::cleanupTestCase() {
    app_.reset();
    service_.stop();
}

QString TestEndToEndImports::workbook(const QString& name, const QList<QVariantList>& rows) {
    const auto bytes = frame::SpreadsheetWriter::build(QStringLiteral("Trucks"), rows, {});
    const QString path = dir_.filePath(name);
    QFile file(path);
    // The order matters: the bytes are used just after they are known to exist. A write that
    // stores fewer bytes counts as a failure. The file closes when the function returns, so the
    // workbook is complete before it is opened for import.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return {};
    return path;
}

void TestEndToEndImports::importsTrucksFromAWorkbook() {
    const auto model =
        service_.post(QStringLiteral("/truck-models"),
                      {{"name", "F&V"}, {"slug", "fnv"}, {"default_fuel_source", "brewery"}});
    QVERIFY(model.isObject());
    QVERIFY(service_
                .post(QStringLiteral("/truck-brands"),
                      {{"name", "Hino"}, {"model_id", model["id"].toInteger()}})
                .isObject());
    // This plate comes back in the first workbook. Brand id 1 relies on the empty database, where
    // the brand posted just before is the first.
    QVERIFY(service_
                .post(QStringLiteral("/trucks"),
                      {{"plate_number", "OLD-001-AA"}, {"brand_id", 1}, {"year", 2020}})
                .isObject());

    auto* screen = openScreen<screens::TrucksScreen>(*app_, QStringLiteral("/dashboard/trucks"));
    QVERIFY(screen);
    auto* action = screen->findChild<frame::ImportAction*>();
    QVERIFY(action);
    QVERIFY(action->button()->isVisible());

    // This row comes first in both workbooks; the values below follow its order.
    const QVariantList headings{"Plate Number", "Brand", "Year", "Current Odometer (km)", "Status"};
    const QString first =
        workbook(QStringLiteral("old-trucks.xlsx"), {headings,
                                                     {"NEW-100-AA", "Hino", 2021, 1200, "Active"},
                                                     {"OLD-001-AA", "Hino", 2020, 500, "Active"}});
    QVERIFY(!first.isEmpty());
    action->open(first);
    QTRY_VERIFY(action->preview() && action->preview()->model()->hasReport());
    // Rows are counted as in the sheet, headings included: the headings are row 1, NEW-100-AA is
    // row 2 and the repeated OLD-001-AA is row 3.
    QCOMPARE(action->preview()->model()->problemsOf(3),
             QStringList{"Plate Number: The plate number has already been taken."});
    // One row with a problem blocks the whole import, even though the other row is fine.
    QVERIFY(!action->preview()->importButton()->isEnabled());
    action->preview()->reject();

    const QString second = workbook(QStringLiteral("corrected.xlsx"),
                                    {headings,
                                     {"NEW-100-AA", "Hino", 2021, 1200, "Active"},
                                     {"NEW-200-BB", "Hino", 2022, 800, "Maintenance"}});
    action->open(second);
    // The first preview's button stayed disabled, so an enabled one shows that the second workbook
    // has been checked.
    QTRY_VERIFY(action->preview() && action->preview()->importButton()->isEnabled());
    QVERIFY(click(action->preview()->importButton()));
    QTRY_VERIFY(successShown(app_->window(), QStringLiteral("2 trucks imported.")));
    const QJsonValue trucks = service_.get(QStringLiteral("/trucks?search=NEW-"));
    // NEW-100-AA stood in both workbooks. Two matches mean that the rejected preview stored
    // nothing and that the second import added both of its rows.
    QCOMPARE(trucks["data"].toArray().size(), 2);
    // The register on screen is asked again and shows the imported trucks.
    QTRY_VERIFY(rowWith(shownTable(screen), QStringLiteral("NEW-200-BB")) >= 0);
}

QTEST_MAIN(TestEndToEndImports)
#include "tst_e2e_imports.moc"
