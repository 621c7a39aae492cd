/*
 * Works the application's own screens with clicks and typing, then asks the running service what
 * it stored. A single test slot calls five steps in a fixed order, because later steps choose
 * records that earlier ones created: the brand names its model, the override ticks the brand, and
 * the truck is registered under both. Within a step the pattern is to open a screen, fill a side
 * panel, wait for the success message, look for the new row or card, and then compare the
 * service's answer. The application, the service and their temporary folder are set up once and
 * shared by the steps.
 */
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/date_field.h"
#include "frame/controls/picker_popup.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "live_service.h"
#include "screens/fleet/history_list.h"
#include "screens/fleet/products_screen.h"
#include "screens/fleet/settings_screen.h"
#include "screens/fleet/truck_config_screen.h"
#include "screens/fleet/trucks_screen.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// These values are typed in one place and looked up in others, so they serve as keys between the
// steps. Some checks spell out a derived form by hand and must be changed along with them: the
// slug "tipper", the product search "STAR", the truck search "KJA-451" and the picker text "ajay".
const QString kModel = QStringLiteral("Tipper");
const QString kBrand = QStringLiteral("Hino 500");
const QString kSku = QStringLiteral("STAR-60CL");
const QString kOverride = QStringLiteral("Hino Long Haul");
const QString kDriver = QStringLiteral("Kunle Ajayi");
const QString kPlate = QStringLiteral("KJA-451XY");

// The card of one setting or override on System Settings: the nearest card around its title.
QWidget* foldCard(QWidget* screen, const QString& title) {
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        // History values carry the same "card-title" role as the headings (see historyValues), so
        // the role alone doesn't identify a heading and the text has to match as well.
        if (!label->isVisible() || label->text() != title ||
            label->property("role").toString() != QLatin1String("card-title"))
            continue;
        // The climb stops below the screen itself. A matching label that sits in no card is passed
        // over and the search goes on with the next label.
        for (QWidget* w = label->parentWidget(); w && w != screen; w = w->parentWidget()) {
            if (w->property("role").toString() == QLatin1String("card"))
                return w;
        }
    }
    return nullptr;
}

// Opens the history of a setting's card (the first card starts open).
bool unfold(QWidget* screen, const QString& title) {
    QWidget* card = waitFor([&]() { return foldCard(screen, title); });
    if (!card)
        return false;
    // A HistoryList inside the card is taken as the sign that it is already unfolded, and then no
    // click is sent.
    if (!card->findChild<screens::HistoryList*>()) {
        for (QLabel* label : card->findChildren<QLabel*>()) {
            // The click goes to the widget around the title, 12 pixels in from its top left
            // corner, not to the label itself.
            if (label->text() == title)
                QTest::mouseClick(label->parentWidget(), Qt::LeftButton, {}, QPoint(12, 12));
        }
    }
    // The card is looked up again on each attempt instead of reusing the pointer from above, so
    // the wait still succeeds if the click makes the screen build its cards anew.
    return waitFor([&]() -> screens::HistoryList* {
        QWidget* shown = foldCard(screen, title);
        return shown ? shown->findChild<screens::HistoryList*>() : nullptr;
    });
}

// The value input of the history entry being corrected (the date boxes hold line edits too).
QLineEdit* valueEditor(QWidget* history) {
    for (QLineEdit* edit : history->findChildren<QLineEdit*>()) {
        // A QDateEdit is a QAbstractSpinBox whose text part is a child QLineEdit. Testing the
        // parent's type leaves those inner edits out, so the first visible edit that remains is
        // the value.
        if (edit->isVisible() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            return edit;
    }
    return nullptr;
}

// The values of the history entries shown in a card, newest first.
QStringList historyValues(QWidget* card) {
    QStringList values;
    auto* history = card ? card->findChild<screens::HistoryList*>() : nullptr;
    // A missing card and a folded one both give an empty list. Callers can therefore poll this
    // while a save is still refreshing the screen.
    if (!history)
        return values;
    for (QLabel* label : history->findChildren<QLabel*>()) {
        if (label->isVisible() && label->property("role").toString() == QLatin1String("card-title"))
            values << label->text();
    }
    return values;
}

// Whether the raw answer holds `"field": number` written exactly so.
bool writesExactly(const QByteArray& raw, const QString& field, const QString& number) {
    // The check works on the bytes as sent, because parsing would hide the difference between
    // 5000.10 and 5000.1. The number is escaped so that its dot matches just a dot, and the
    // closing character class demands that the number ends there: 1234.56 doesn't match 1234.567.
    const QRegularExpression pattern(
        QStringLiteral("\"%1\"\\s*:\\s*%2[,}\\s]").arg(field, QRegularExpression::escape(number)));
    return pattern.match(QString::fromUtf8(raw)).hasMatch();
}

}  // namespace

// The office sets up its fleet from nothing in the real program, against a service of its own
// on an empty database: truck model and brand, a product, the rate per kilometre with its
// history, a rate override for the brand, and a truck with its driver. What each screen sent is
// read back from the service.
class TestEndToEndFleetSetup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these two by name, before the first test function and after the last.
    void initTestCase();
    void cleanupTestCase();

    void setUpTheFleetFromNothing();

private:
    // The steps are plain private methods and not slots, so Qt Test doesn't run them by itself;
    // setUpTheFleetFromNothing calls them in order.
    void addModelAndBrand();
    void addProduct();
    void recordTheRatePerKilometre();
    void createTheBrandsOverride();
    void addTruckWithDriver();

    // Members are destroyed in reverse order, so the folder outlives the service and the
    // application, which both keep files in it.
    QTemporaryDir dir_;
    LiveService service_;
    std::unique_ptr<Application> app_;
    // Start date given to the corrected first rate, kept to be compared with the date the service
    // returns.
    QDate rateFrom_;
};

void TestEndToEndFleetSetup::initTestCase() {
    // Qt Test runs no test function once a check in here has failed, so the steps can rely on a
    // running service and a signed-in application.
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    // The service has to be up first, since signing in needs its address. The client's local
    // storage lies in the temporary folder, so a run starts without a session left by an earlier
    // one.
    app_ = startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("local-storage.json")),
                         &error);
    QVERIFY2(app_, qPrintable(error));
}

void TestEndToEndFleetSetup::cleanupTestCase() {
    // The client goes before the service it talks to. Qt Test calls this even after a failed
    // initTestCase, when app_ may still be null; reset() accepts that.
    app_.reset();
    service_.stop();
}

// Each step leaves what the next needs, so they run as one path; a failed step ends it.
void TestEndToEndFleetSetup::setUpTheFleetFromNothing() {
    for (auto step :
         {&TestEndToEndFleetSetup::addModelAndBrand, &TestEndToEndFleetSetup::addProduct,
          &TestEndToEndFleetSetup::recordTheRatePerKilometre,
          &TestEndToEndFleetSetup::createTheBrandsOverride,
          &TestEndToEndFleetSetup::addTruckWithDriver}) {
        (this->*step)();
        // A failed QVERIFY or QCOMPARE returns just from the step it stands in, and the call above
        // then looks like a normal return. Without this check the next step would run on records
        // that don't exist.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestEndToEndFleetSetup::addModelAndBrand() {
    MainWindow& window = app_->window();
    auto* screen =
        openScreen<screens::TruckConfigScreen>(*app_, QStringLiteral("/dashboard/truck-config"));
    QVERIFY(screen);

    QVERIFY(click(buttonWithText(screen, QStringLiteral("Add Model"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Name"), kModel));
    // Nothing was typed into Slug: the panel derives it from the name, here "Tipper" to "tipper".
    QCOMPARE(fieldText(panel, QStringLiteral("Slug")), QStringLiteral("tipper"));
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Default Fuel Source")),
                   QStringLiteral("Yard")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Model"))));
    QVERIFY(successShown(window, QStringLiteral("Model created successfully!")));
    // rowWith gives a negative number as long as no row holds the text. The table is fetched anew
    // on each attempt.
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(shownTable(screen), kModel) >= 0, kWaitMs);

    QVERIFY(click(buttonWithText(screen, QStringLiteral("Brands"))));
    // The button belongs to the Brands tab that the click before has just opened, so it is waited
    // for instead of being expected at once.
    QVERIFY(click(waitFor([&]() { return buttonWithText(screen, QStringLiteral("Add Brand")); })));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Name"), kBrand));
    // The model created above has to be on offer here, which ties the brand to it.
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Model")), kModel));
    QVERIFY(fill(panel, QStringLiteral("Service Interval (km)"), QStringLiteral("12000")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Brand"))));
    QVERIFY(successShown(window, QStringLiteral("Brand created successfully!")));
    QTableView* brands = waitFor([&]() { return shownTable(screen); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(brands, kBrand) >= 0, kWaitMs);
    // contains() on a string list compares whole cells, so the model's name must fill a cell of
    // its own in the brand's row.
    QVERIFY2(rowTexts(brands, rowWith(brands, kBrand)).contains(kModel),
             qPrintable(rowTexts(brands, rowWith(brands, kBrand)).join(" | ")));

    const QJsonArray stored = rowsOf(service_.get(QStringLiteral("/truck-brands")));
    // The database began without brands, so exactly one row means that the panel sent its record
    // once.
    QCOMPARE(stored.size(), 1);
    const QJsonObject brand = stored.first().toObject();
    QCOMPARE(brand.value("name").toString(), kBrand);
    QCOMPARE(brand.value("truck_model").toObject().value("name").toString(), kModel);
    QCOMPARE(brand.value("service_interval_km").toInteger(), 12000);
    // The panel offers the label "Yard", while the service stores the lower-case key "yard".
    QCOMPARE(brand.value("truck_model").toObject().value("default_fuel_source").toString(),
             QStringLiteral("yard"));
}

void TestEndToEndFleetSetup::addProduct() {
    MainWindow& window = app_->window();
    auto* screen =
        openScreen<screens::ProductsScreen>(*app_, QStringLiteral("/dashboard/products"));
    QVERIFY(screen);
    QVERIFY(click(buttonWithText(screen, QStringLiteral("Add Product"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Product Name"), QStringLiteral("Star Lager 60cl")));
    QVERIFY(fill(panel, QStringLiteral("SKU (Optional)"), kSku));
    QVERIFY(fill(panel, QStringLiteral("Quantity per Crate"), QStringLiteral("12")));
    // A price that passed through a floating-point number could come back changed: 5000.10 would
    // be written as 5000.1, and 102.35 has no exact binary form. The exact comparison of the raw
    // answer further down depends on such amounts.
    QVERIFY(fill(panel, QStringLiteral("Product Price (\u20a6)"), QStringLiteral("5000.10")));
    QVERIFY(fill(panel, QStringLiteral("Crate Price (\u20a6)"), QStringLiteral("1234.56")));
    QVERIFY(fill(panel, QStringLiteral("Bottle Price (\u20a6)"), QStringLiteral("102.35")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Product"))));
    QVERIFY(successShown(window, QStringLiteral("Product created successfully!")));
    QTableView* table = waitFor([&]() { return shownTable(screen); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(table, kSku) >= 0, kWaitMs);
    const QStringList cells = rowTexts(table, rowWith(table, kSku));
    // The table groups thousands for the reader, so the typed 1234.56 appears as 1,234.56 here and
    // without the comma in the service's answer.
    QVERIFY2(cells.join(" | ").contains(QStringLiteral("1,234.56")), qPrintable(cells.join(" | ")));

    // Prices travel as kobo: what comes back is what was typed, to the kobo.
    QByteArray raw;
    // The same answer is taken twice, parsed for the row count and the quantity, and as raw bytes
    // for the prices.
    const QJsonArray stored = rowsOf(service_.get(QStringLiteral("/products?search=STAR"), &raw));
    QCOMPARE(stored.size(), 1);
    QVERIFY2(writesExactly(raw, QStringLiteral("crate_price"), QStringLiteral("1234.56")),
             raw.constData());
    QVERIFY2(writesExactly(raw, QStringLiteral("bottle_price"), QStringLiteral("102.35")),
             raw.constData());
    QVERIFY2(writesExactly(raw, QStringLiteral("product_price"), QStringLiteral("5000.10")),
             raw.constData());
    // Read as a double, so 12 and 12.0 in the answer are both accepted; the written form matters
    // just for the prices.
    QCOMPARE(stored.first().toObject().value("quantity_per_crate").toDouble(), 12.0);
}

// Covers the two ways a setting changes. Correcting a history entry rewrites it in place and
// leaves one entry, while updating the setting adds a second entry and closes the first. The
// screen's list is checked after each of them, and the service's own history at the end.
void TestEndToEndFleetSetup::recordTheRatePerKilometre() {
    MainWindow& window = app_->window();
    auto* screen =
        openScreen<screens::SettingsScreen>(*app_, QStringLiteral("/dashboard/settings"));
    QVERIFY(screen);
    const QString title = QStringLiteral("Rate Per Kilometer");
    QVERIFY(unfold(screen, title));
    // The database starts with one entry; the office dates the rate it has been paying.
    QTRY_COMPARE_WITH_TIMEOUT(historyValues(foldCard(screen, title)).size(), 1, kWaitMs);
    QVERIFY(
        click(buttonWithTip(foldCard(screen, title), QStringLiteral("Edit this history entry"))));
    // Waits for the list to show a Save button, which marks that an entry has turned into its
    // editing form, and hands back the list that holds it.
    auto* history = waitFor([&]() -> screens::HistoryList* {
        QWidget* card = foldCard(screen, title);
        auto* list = card ? card->findChild<screens::HistoryList*>() : nullptr;
        return list && buttonWithText(list, QStringLiteral("Save")) ? list : nullptr;
    });
    QVERIFY(history);
    QLineEdit* value = valueEditor(history);
    QVERIFY(value);
    QVERIFY(typeInto(value, QStringLiteral("400")));
    // Goes two months back and then to the first of that month. A test day on the last of April
    // gives the last of February, and then the first of February.
    rateFrom_ = e2e::testDay().addMonths(-2);
    rateFrom_.setDate(rateFrom_.year(), rateFrom_.month(), 1);
    // The entry's first date box holds the start of the period, as the later check of
    // effective_from confirms. The text is set directly instead of being typed.
    history->findChildren<frame::DateField*>().first()->setText(rateFrom_.toString(Qt::ISODate));
    QVERIFY(click(buttonWithText(history, QStringLiteral("Save"))));
    QVERIFY(successShown(window, QStringLiteral("History entry updated")));
    // The whole list is compared, so the correction must have replaced the old value and not added
    // an entry beside it.
    QTRY_COMPARE_WITH_TIMEOUT(historyValues(foldCard(screen, title)), QStringList{"400"}, kWaitMs);

    // A new rate from today.
    QVERIFY(click(buttonWithTip(foldCard(screen, title), QStringLiteral("Edit"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("New Value"), QStringLiteral("450")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Update Setting"))));
    QVERIFY(successShown(window, QStringLiteral("Setting updated successfully!")));
    // The new rate stands on top, and the corrected one stays below it as history.
    QTRY_COMPARE_WITH_TIMEOUT(historyValues(foldCard(screen, title)), QStringList({"450", "400"}),
                              kWaitMs);

    const QJsonArray entries =
        rowsOf(service_.get(QStringLiteral("/settings/rate_per_km/history")));
    QCOMPARE(entries.size(), 2);
    // The service lists the newest entry first, as the screen does, so index 0 is the rate now in
    // force.
    const QJsonObject now = entries.at(0).toObject();
    const QJsonObject before = entries.at(1).toObject();
    // Going through a variant accepts the value whether the service sends it as a number or as a
    // string.
    QCOMPARE(now.value("value").toVariant().toString(), QStringLiteral("450"));
    // An open end marks the rate in force. isNull() is false for a missing key, so the field has
    // to be present and null.
    QVERIFY(now.value("effective_until").isNull());
    QCOMPARE(before.value("value").toVariant().toString(), QStringLiteral("400"));
    // The first ten characters of an ISO timestamp are its date, so a time part behind it doesn't
    // matter.
    QCOMPARE(before.value("effective_from").toString().left(10), rateFrom_.toString(Qt::ISODate));
    const QDate changed =
        QDate::fromString(now.value("effective_from").toString().left(10), Qt::ISODate);
    // The day of the change is taken from the service's answer and not assumed. A text that isn't
    // a date gives an invalid QDate, which sorts before real dates and fails here.
    QVERIFY(changed > rateFrom_);
    // The old period ends on the day before the new one begins, so no day has two rates or none: a
    // rate starting on the 15th closes the earlier one on the 14th.
    QCOMPARE(before.value("effective_until").toString().left(10),
             changed.addDays(-1).toString(Qt::ISODate));
}

void TestEndToEndFleetSetup::createTheBrandsOverride() {
    MainWindow& window = app_->window();
    auto* screen =
        openScreen<screens::SettingsScreen>(*app_, QStringLiteral("/dashboard/settings"));
    QVERIFY(screen);
    QVERIFY(click(
        waitFor([&]() { return buttonWithText(screen, QStringLiteral("New Override Rate")); })));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Name"), kOverride));
    // 512.5 has an exact binary form, so the stored value can be compared as a double below.
    QVERIFY(fill(panel, QStringLiteral("Rate Per KM (\u20a6)"), QStringLiteral("512.5")));
    QVERIFY(fill(panel, QStringLiteral("Description"), QStringLiteral("Lagos to Kano runs")));
    // A checkbox is a QAbstractButton, so it can be found by its text, here the brand's name. The
    // panel offers the brand that addModelAndBrand stored.
    auto* tick = qobject_cast<QCheckBox*>(waitFor([&]() { return buttonWithText(panel, kBrand); }));
    QVERIFY(click(tick));
    // A click toggles the box, so its state is confirmed before the panel is sent.
    QVERIFY(tick->isChecked());
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Create Override"))));
    QVERIFY(successShown(window, QStringLiteral("Rate override created!")));
    // The brand shows as a chip on the override's card.
    QVERIFY(waitFor([&]() {
        // The override's card is found by its name, like the card of a setting. The tooltip
        // "Detach" tells that the brand is attached already and that this button would remove it.
        QWidget* card = foldCard(screen, kOverride);
        QAbstractButton* chip = card ? buttonWithText(card, kBrand) : nullptr;
        return chip && chip->toolTip() == QLatin1String("Detach");
    }));

    const QJsonArray overrides = rowsOf(service_.get(QStringLiteral("/rate-overrides")));
    QCOMPARE(overrides.size(), 1);
    const QJsonObject stored = overrides.first().toObject();
    QCOMPARE(stored.value("name").toString(), kOverride);
    QCOMPARE(stored.value("current_value").toDouble(), 512.5);
    const QJsonArray brands = stored.value("truck_brands").toArray();
    QCOMPARE(brands.size(), 1);
    QCOMPARE(brands.first().toObject().value("name").toString(), kBrand);
}

void TestEndToEndFleetSetup::addTruckWithDriver() {
    // Drivers are added on their own screen (covered by the personnel test); here directly.
    const qint64 driver = service_.addDriver(kDriver, QStringLiteral("08055550123"));
    // A zero id means that the driver wasn't created. The id is needed below, for the picker's
    // value and for the service's records.
    QVERIFY(driver != 0);

    MainWindow& window = app_->window();
    auto* screen = openScreen<screens::TrucksScreen>(*app_, QStringLiteral("/dashboard/trucks"));
    QVERIFY(screen);
    QVERIFY(click(buttonWithText(screen, QStringLiteral("Add Truck"))));
    frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    QVERIFY(fill(panel, QStringLiteral("Plate Number"), kPlate));
    // The list joins model and brand into one entry, here "Tipper / Hino 500".
    QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Model/Brand")),
                   kModel + QStringLiteral(" / ") + kBrand));
    QVERIFY(fill(panel, QStringLiteral("Initial Odometer (KM)"), QStringLiteral("15000")));
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Add Truck"))));
    QVERIFY(successShown(window, QStringLiteral("Truck created successfully!")));
    QTableView* table = waitFor([&]() { return shownTable(screen); });
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(table, kPlate) >= 0, kWaitMs);

    // Assign the driver with the searchable picker: open it, type part of the name, pick.
    QVERIFY(clickRowAction(table, kPlate, QStringLiteral("Assign Driver")));
    panel = waitFor([&]() { return openPanel(&window); });
    QVERIFY(panel);
    auto* picker = panel->findChild<frame::SearchablePicker*>();
    QVERIFY(click(picker));
    // The popup's search box and list are used just after it has opened.
    QTRY_VERIFY(picker->isOpen());
    // "ajay" is lower case and lies in the middle of "Kunle Ajayi", so the search has to ignore
    // case and match inside the name.
    QVERIFY(typeInto(picker->popup()->searchBox(), QStringLiteral("ajay")));
    QListWidget* list = picker->popup()->list();
    QListWidgetItem* item = waitFor([&]() -> QListWidgetItem* {
        const auto found = list->findItems(kDriver, Qt::MatchExactly);
        // The entry must exist once and be visible, since a list item can be present and yet
        // hidden by a filter.
        return found.size() == 1 && !found.first()->isHidden() ? found.first() : nullptr;
    });
    QVERIFY(item);
    // visualItemRect() answers in the coordinates of the viewport, so the click has to be sent
    // there and not to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    // The picker shows names, but its value is the id of the chosen driver.
    QTRY_COMPARE(picker->value().toLongLong(), driver);
    QVERIFY(click(buttonWithText(panel, QStringLiteral("Assign Driver"))));
    QVERIFY(successShown(window, QStringLiteral("Driver assigned successfully!")));
    QTRY_VERIFY_WITH_TIMEOUT(rowTexts(table, rowWith(table, kPlate)).contains(kDriver), kWaitMs);

    const QJsonArray trucks = rowsOf(service_.get(QStringLiteral("/trucks?search=KJA-451")));
    QCOMPARE(trucks.size(), 1);
    const QJsonObject truck = trucks.first().toObject();
    QCOMPARE(truck.value("current_driver_id").toInteger(), driver);
    QCOMPARE(truck.value("driver").toObject().value("name").toString(), kDriver);
    QCOMPARE(truck.value("truck_brand").toObject().value("name").toString(), kBrand);
    QCOMPARE(truck.value("current_odometer").toInteger(), 15000);
    // The assignment is checked from both ends: the truck names its driver, and the driver's own
    // record names the truck.
    const QJsonObject staff = service_.get(QStringLiteral("/staff/%1").arg(driver)).toObject();
    QCOMPARE(staff.value("current_truck").toObject().value("plate_number").toString(), kPlate);
}

QTEST_MAIN(TestEndToEndFleetSetup)
#include "tst_e2e_fleet_setup.moc"
