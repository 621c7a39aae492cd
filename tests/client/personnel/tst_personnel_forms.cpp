/*
 * Checks the logic behind the personnel screens without opening a window: form validation, the
 * JSON bodies sent on a save, the figures above the lists, list queries, history texts and fixed
 * labels. Most checks are table driven: a _data slot fills rows, and the slot of the same name
 * fetches one row, builds a fresh model or calls a static function, and compares the outcome. The
 * four kinds of worker are chosen by the strings "staff", "driver", "tmate" and "artisan", which
 * are turned into form rules or a FieldStaffKind. The form tests share one set of acceptable
 * values, one stored record and one fixed day, so each row states just what differs from them.
 */
#include "frame/list/list_controller.h"
#include "screens/personnel/biodata_form_model.h"
#include "screens/personnel/departments_dialog.h"
#include "screens/personnel/field_staff_kind.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/staff_form_model.h"
#include "screens/personnel/staff_screen.h"
#include "screens/personnel/status_history_rows.h"
#include "screens/personnel/truck_history_dialog.h"

#include "frame/cache/list_params.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brenmoor;
using namespace brenmoor::screens;

namespace {

// Handed to each form model as the current day, so that expected dates can be written out as
// constants and do not depend on when the tests run.
const QString kToday = QStringLiteral("2025-03-12");

// Text that is not a valid JSON object gives an empty object, not an error. A typo in one of the
// raw strings therefore shows up later, as a comparison with missing keys.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// General staff use the default-constructed rules, while the three field kinds bring their own. A
// string that matches none of the names falls through to the artisan rules, so a misspelt kind in
// a row is not reported here.
StaffFormRules rulesOf(const QString& kind) {
    if (kind == QLatin1String("staff"))
        return StaffFormRules{};
    if (kind == QLatin1String("driver"))
        return FieldStaffKind::drivers().formRules();
    if (kind == QLatin1String("tmate"))
        return FieldStaffKind::tmates().formRules();
    return FieldStaffKind::artisans().formRules();
}

// A filled form that passes validation under all four sets of rules. The validation test replaces
// one field at a time, so these values must stay acceptable: if one of them were refused, the
// accepted rows would fail and the refused rows would count a second error.
StaffFormValues goodValues() {
    StaffFormValues v;
    v.name = QStringLiteral("Musa Bello");
    v.phoneNumber = QStringLiteral("08031234567");
    v.address = QStringLiteral("12 Marina Road, Lagos");
    v.status = QStringLiteral("active");
    v.employmentDate = QStringLiteral("2024-01-15");
    v.baseSalary = QStringLiteral("150000");
    v.changedAt = kToday;
    return v;
}

// The record that edits start from. Its status "active" is the baseline for deciding whether a
// status was changed, and its null licence fields show how nulls from the service reach the form.
// It is built during static initialisation, which works because json() needs nothing but its
// argument.
const QJsonObject kStored = json(R"({"id": 7, "name": "Musa Bello", "phone_number": "08031234567",
    "address": "12 Marina Road, Lagos", "status": "active", "employment_date": "2024-01-15",
    "base_salary": 150000.5, "license_number": null, "license_expiry": null})");

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot with a _data partner runs once
// for each row the partner adds; the two without one, editStartsFromRecord and truckHistoryTexts,
// run once. The names must keep matching, since the pairing is made by name alone at run time.
class TestPersonnelForms : public QObject {
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void sentBody_data();
    void sentBody();
    void salarySentExactly_data();
    void salarySentExactly();
    void screenTexts_data();
    void screenTexts();
    void editStartsFromRecord();
    void biodataBody_data();
    void biodataBody();
    void figures_data();
    void figures();
    void generalStaff_data();
    void generalStaff();
    void listQuery_data();
    void listQuery();
    void historyRows_data();
    void historyRows();
    void truckHistoryTexts();
    void departmentNames_data();
    void departmentNames();
};

// Which fields each form refuses, by the kind of worker.
void TestPersonnelForms::validation_data() {
    // Column names and types must agree with the QFETCH lines of the test, because a mismatch is
    // found when the test runs and not when it is compiled. The field column holds the key under
    // which the form reports its error, which is also the key used in the sent body.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty: accepted

    // Lengths are tested in pairs on both sides of the limit: 2 characters pass and 1 is refused.
    // The phone rows do the same at 10 and 9, the staff address rows at 5 and 4.
    QTest::newRow("name of 2 characters") << "staff"
                                          << "name"
                                          << "Al"
                                          << "";
    QTest::newRow("name of 1 character") << "staff"
                                         << "name"
                                         << "A"
                                         << "Name must be at least 2 characters";
    // Three spaces would satisfy a minimum of 2 if they were counted as typed. The refusal shows
    // that blanks do not count towards the length of a name.
    QTest::newRow("name of spaces") << "tmate"
                                    << "name"
                                    << "   "
                                    << "Name must be at least 2 characters";
    QTest::newRow("phone of 10") << "staff"
                                 << "phone_number"
                                 << "0803123456"
                                 << "";
    // A number that is too short gets the same message as one left out, so the text alone does not
    // tell the two cases apart. The address rows below work the same way.
    QTest::newRow("phone of 9") << "driver"
                                << "phone_number"
                                << "080312345"
                                << "Phone number is required";
    QTest::newRow("staff address of 5") << "staff"
                                        << "address"
                                        << "Lagos"
                                        << "";
    QTest::newRow("staff address of 4") << "staff"
                                        << "address"
                                        << "Ikej"
                                        << "Address is required";
    QTest::newRow("tmate address of 4") << "tmate"
                                        << "address"
                                        << "Ikej"
                                        << "Address is required";
    QTest::newRow("artisan address empty") << "artisan"
                                           << "address"
                                           << ""
                                           << "Address is required";
    // Drivers are the exception: an empty address is accepted for them, while the row above
    // refuses it for artisans. The body test shows that such an address is then sent as null.
    QTest::newRow("driver address empty") << "driver"
                                          << "address"
                                          << ""
                                          << "";
    // Empty text is treated as something that is not a number, not as 0, so a salary can't be left
    // out by accident.
    QTest::newRow("salary empty") << "staff"
                                  << "base_salary"
                                  << ""
                                  << "Salary must be a number";
    QTest::newRow("salary not a number") << "artisan"
                                         << "base_salary"
                                         << "abc"
                                         << "Salary must be a number";
    // Zero is the lowest salary accepted; the row for -1 covers the other side of the limit.
    QTest::newRow("salary 0") << "staff"
                              << "base_salary"
                              << "0"
                              << "";
    QTest::newRow("salary with kobo") << "driver"
                                      << "base_salary"
                                      << "98500.75"
                                      << "";
    QTest::newRow("salary below 0") << "staff"
                                    << "base_salary"
                                    << "-1"
                                    << "Salary must be positive";
    // The limit counts all digits, those after the point included: 13 before it and 2 after make
    // 15. A double holds any decimal number of up to 15 significant digits without loss, and JSON
    // numbers in Qt are written from doubles, so this is the largest size that still goes out as
    // typed.
    QTest::newRow("salary of 15 digits") << "tmate"
                                         << "base_salary"
                                         << "9999999999999.99"
                                         << "";
    // With 14 digits before the point and 2 after, this has 16, one more than a double can be
    // relied on to give back unchanged.
    QTest::newRow("salary of 16 digits") << "staff"
                                         << "base_salary"
                                         << "12345678901234.56"
                                         << "Salary is too large";
    // The status is checked against a fixed list, and the message spells that list out in order. A
    // new status therefore changes this expected text too.
    QTest::newRow("unknown status") << "staff"
                                    << "status"
                                    << "retired"
                                    << "Status must be one of: active, on_leave, suspended, "
                                       "terminated";
}

// One field of an otherwise acceptable form is replaced, so whatever is refused must come from
// that field. A field name not handled in the chain below leaves the form as it was: a row
// expecting a message would then fail, but a row expecting acceptance would pass without testing
// its value.
void TestPersonnelForms::validation() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);

    StaffFormModel model(rulesOf(kind), kToday);
    model.values = goodValues();
    if (field == QLatin1String("name"))
        model.values.name = value;
    else if (field == QLatin1String("phone_number"))
        model.values.phoneNumber = value;
    else if (field == QLatin1String("address"))
        model.values.address = value;
    else if (field == QLatin1String("base_salary"))
        model.values.baseSalary = value;
    else if (field == QLatin1String("status"))
        model.values.status = value;

    // The map goes from field name to message, with no entry for an accepted field. Requiring a
    // size of exactly 1 proves that the bad value does not make other fields fail as well, and the
    // message is then looked up under the field's own key.
    const QMap<QString, QString> errors = model.validate();
    if (message.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.keys().join(',')));
    } else {
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.value(field), message);
    }
}

// The whole body sent for a save, by kind, new or edited, and what was changed.
void TestPersonnelForms::sentBody_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("changedAt");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QJsonObject>("expected");

    // The part of the body that is the same in all rows, kept as JSON text without its braces. The
    // salary is 150000.5 because the test types "150000.50" and a JSON number keeps no trailing
    // zero.
    const char* base =
        R"("name": "Musa Bello", "phone_number": "08031234567", "employment_date": "2024-01-15",
           "base_salary": 150000.5)";
    // Joins the common part and the row's own keys into one object. The keys may be written in any
    // order, since QJsonObject keeps them sorted and both sides of the comparison end up in the
    // same order.
    auto with = [base](const char* rest) {
        return json(("{" + QByteArray(base) + ", " + rest + "}").constData());
    };

    // A new record carries no keys about a status change, even for general staff: there is no
    // earlier status that it could have changed from.
    QTest::newRow("staff create")
        << "staff" << false << "active"
        << ""
        << ""
        << "12 Marina Road, Lagos"
        << with(R"("address": "12 Marina Road, Lagos", "status": "active")");
    // An edit of general staff has two pairs of keys. The status_changed_at and status_notes pair
    // repeats what the form holds, whether or not the status changed. The changed_at and notes
    // pair appears only with a change, so it is absent here although the form has a date.
    QTest::newRow("staff edit, status kept: no changed_at, no notes")
        << "staff" << true << "active" << kToday << ""
        << "12 Marina Road, Lagos"
        << with(R"("address": "12 Marina Road, Lagos", "status": "active",
                   "status_changed_at": "2025-03-12", "status_notes": "")");
    // Shows the two pairs drifting apart. The raw pair keeps the empty date and the two spaces as
    // they are, while changed_at falls back to the current day and notes is dropped because it
    // holds nothing but blanks.
    QTest::newRow("staff status changed, date emptied: today, blank reason left out")
        << "staff" << true << "suspended"
        << ""
        << "  "
        << "12 Marina Road, Lagos"
        << with(R"("address": "12 Marina Road, Lagos", "status": "suspended",
                   "status_changed_at": "", "status_notes": "  ", "changed_at": "2025-03-12")");
    // With both details filled in, the two pairs carry the same date and the same reason.
    QTest::newRow("staff status changed with date and reason")
        << "staff" << true << "on_leave"
        << "2025-03-01"
        << "Annual leave approved"
        << "12 Marina Road, Lagos"
        << with(R"("address": "12 Marina Road, Lagos", "status": "on_leave",
                   "status_changed_at": "2025-03-01", "status_notes": "Annual leave approved",
                   "changed_at": "2025-03-01", "notes": "Annual leave approved")");
    // For drivers an empty address or licence field goes out as null and not as empty text, and
    // the keys are still present. The role key is what tells the field kinds apart; the general
    // staff bodies have none.
    QTest::newRow("driver with empty address and licence: nulls")
        << "driver" << false << "active"
        << ""
        << ""
        << "" << with(R"("address": null, "status": "active", "role": "driver",
                   "license_number": null, "license_expiry": null)");
    // The form values hold a date and a reason, but a driver's body uses neither: changed_at is
    // the current day, not 2025-01-01, and there is no notes key. The licence fields stay null
    // because the stored record has none.
    QTest::newRow("driver status changed: today, nothing else")
        << "driver" << true << "terminated"
        << "2025-01-01"
        << "ignored"
        << "12 Marina Road"
        << with(R"("address": "12 Marina Road", "status": "terminated", "role": "driver",
                   "license_number": null, "license_expiry": null,
                   "changed_at": "2025-03-12")");
    // T-Mates follow the drivers' rule for a changed status but send no licence keys at all, not
    // even as null.
    QTest::newRow("tmate active to suspended: changed_at today, no notes")
        << "tmate" << true << "suspended"
        << ""
        << ""
        << "12 Marina Road, Lagos"
        << with(R"("address": "12 Marina Road, Lagos", "status": "suspended", "role": "tmate",
                   "changed_at": "2025-03-12")");
    // The status equals the stored one, so nothing about a change is sent and the role is the only
    // addition to the common fields.
    QTest::newRow("artisan edit, status kept")
        << "artisan" << true << "active"
        << ""
        << ""
        << "Apapa Wharf"
        << with(R"("address": "Apapa Wharf", "status": "active", "role": "artisan")");
}

// The order matters: startEdit fills the form from the record, so the row's values have to be set
// after it, just as a user types over what was loaded. Setting them first would lose them and send
// the stored values.
void TestPersonnelForms::sentBody() {
    QFETCH(QString, kind);
    QFETCH(bool, editing);
    QFETCH(QString, status);
    QFETCH(QString, changedAt);
    QFETCH(QString, notes);
    QFETCH(QString, address);
    QFETCH(QJsonObject, expected);

    StaffFormModel model(rulesOf(kind), kToday);
    if (editing)
        model.startEdit(kStored);
    else
        model.values = goodValues();
    model.values.baseSalary = QStringLiteral("150000.50");
    model.values.status = status;
    model.values.changedAt = changedAt;
    model.values.notes = notes;
    model.values.address = address;
    // Bodies are compared only for forms that could really be saved, so a row with a refused value
    // stops here.
    QVERIFY(model.validate().isEmpty());
    const QJsonObject body = model.body();
    // Comparing the written text instead of the objects covers the exact form of the numbers as
    // well, and a failure shows both bodies in readable form.
    QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
             QJsonDocument(expected).toJson(QJsonDocument::Compact));
}

// Follows one model from its defaults through the loading of a record to a change of status, then
// repeats the status steps for general staff, whose form behaves differently.
void TestPersonnelForms::editStartsFromRecord() {
    StaffFormModel model(rulesOf(QStringLiteral("driver")), kToday);
    QVERIFY(!model.isEditing());
    QCOMPARE(model.values.status, QStringLiteral("active"));
    QCOMPARE(model.values.employmentDate, kToday);

    model.startEdit(kStored);
    QVERIFY(model.isEditing());
    QCOMPARE(model.id(), 7);
    // The number from the record becomes editable text in its shortest form, so 150000.5 is not
    // padded to two decimals. A null licence number becomes empty text.
    QCOMPARE(model.values.baseSalary, QStringLiteral("150000.5"));
    QCOMPARE(model.values.licenseNumber, QString());
    // The record has no date of change. The form offers the current day, ready for a change that
    // may follow.
    QCOMPARE(model.values.changedAt, kToday);
    // The comparison is with the status that was loaded, so merely opening a record is not a
    // change. It is made anew on each call: assigning values.status is enough to turn the answer,
    // without telling the model.
    QVERIFY(!model.statusChanged());
    model.values.status = QStringLiteral("on_leave");
    QVERIFY(model.statusChanged());
    // Only the general staff form asks for the date and reason of the change.
    QVERIFY(!model.showsStatusChangeDetails());
    // For general staff the extra inputs depend on the change as well as on the rules: they stay
    // hidden after loading and appear once the status differs.
    StaffFormModel staff(StaffFormRules{}, kToday);
    staff.startEdit(kStored);
    QVERIFY(!staff.showsStatusChangeDetails());
    staff.values.status = QStringLiteral("on_leave");
    QVERIFY(staff.showsStatusChangeDetails());
    // The salary goes out exactly as typed, to the kobo.
    staff.values.status = QStringLiteral("active");
    staff.values.baseSalary = QStringLiteral("1234567.89");
    // Looks for the digits in the written text, because comparing two doubles would not show a
    // salary written with stray digits such as 1234567.8900000001.
    QCOMPARE(QJsonDocument(staff.body())
                 .toJson(QJsonDocument::Compact)
                 .contains("\"base_salary\":1234567.89"),
             true);
}

// Pairs the text typed with the exact bytes expected after the key. The second column is text and
// not a number, so a difference in the last written digit can't be hidden by rounding in the
// comparison.
void TestPersonnelForms::salarySentExactly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("kobo") << "1234567.89" << QByteArray("1234567.89");
    QTest::newRow("a tenth") << "0.1" << QByteArray("0.1");
    // A value that goes wrong when cut to whole kobo in binary: 0.29 times 100 is slightly below
    // 29 as a double, so truncating it would give 0.28.
    QTest::newRow("0.29") << "0.29" << QByteArray("0.29");
    QTest::newRow("trailing zero") << "150000.50" << QByteArray("150000.5");
    // Blanks around the number are accepted by validation and do not reach the body.
    QTest::newRow("blanks") << " 98500 " << QByteArray("98500");
    // The nearest double to 1.005 lies just below it, and times 100 it gives 100.49999999999999,
    // which would round to 1.00. The expected 1.01 therefore requires rounding half up on the
    // decimal value as typed; plain rounding of the double would fail this row.
    QTest::newRow("past the kobo, rounded") << "1.005" << QByteArray("1.01");
    QTest::newRow("15 digits") << "9999999999999.99" << QByteArray("9999999999999.99");
}

// The body as the service client writes it carries the salary typed, to the kobo.
void TestPersonnelForms::salarySentExactly() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    StaffFormModel model(rulesOf(QStringLiteral("driver")), kToday);
    model.values = goodValues();
    model.values.baseSalary = typed;
    QVERIFY(model.validate().isEmpty());
    const QByteArray written = QJsonDocument(model.body()).toJson(QJsonDocument::Compact);
    // The comma closes the number, so "1.01" does not match the start of a longer one such as
    // 1.0100001. It relies on another key following base_salary, which holds because keys are
    // written in sorted order and employment_date comes later.
    QVERIFY2(written.contains("\"base_salary\":" + sent + ","), written.constData());
}

// The texts each list shows, every one spelled out.
void TestPersonnelForms::screenTexts_data() {
    // The position of each text is its meaning here. The field kinds list 12 texts of the list
    // page and then 13 of the add and edit dialogs, in the order in which screenTexts() collects
    // them, so a new text must go in at the same place in both.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("texts");
    // Several entries look like repeats but belong to different places: "Add Driver" is both the
    // button of the list and the submit button of the dialog, and "All drivers" and "All Drivers"
    // differ in their capital because one is the note under the total and the other the title of
    // the list.
    QTest::newRow("drivers") << "driver"
                             << QStringList{"Drivers",
                                            "Manage your fleet drivers and their information",
                                            "drivers_export.csv",
                                            "Add Driver",
                                            "Total Drivers",
                                            "All drivers",
                                            "Search drivers...",
                                            "All Drivers",
                                            "No drivers found",
                                            "Add drivers to get started",
                                            "Driver Bio Data",
                                            "View and edit bio data for all drivers",
                                            "Add New Driver",
                                            "Edit Driver",
                                            "Add a new driver to the fleet",
                                            "Update driver information",
                                            "Add Driver",
                                            "Update Driver",
                                            "Driver created successfully!",
                                            "Driver updated successfully!",
                                            "Failed to save driver",
                                            "Driver deleted successfully",
                                            "Failed to delete driver",
                                            "Delete Driver",
                                            "this driver"};
    QTest::newRow("T-Mates") << "tmate"
                             << QStringList{"T-Mates",
                                            "Manage your T-Mates and their information",
                                            "tmates_export.csv",
                                            "Add T-Mate",
                                            "Total T-Mates",
                                            "All T-Mates",
                                            "Search T-Mates...",
                                            "All T-Mates",
                                            "No T-Mates found",
                                            "Add T-Mates to get started",
                                            "T-Mate Bio Data",
                                            "View and edit bio data for all T-Mates",
                                            "Add New T-Mate",
                                            "Edit T-Mate",
                                            "Add a new T-Mate",
                                            "Update T-Mate information",
                                            "Add T-Mate",
                                            "Update T-Mate",
                                            "T-Mate created successfully!",
                                            "T-Mate updated successfully!",
                                            "Failed to save T-Mate",
                                            "T-Mate deleted successfully",
                                            "Failed to delete T-Mate",
                                            "Delete T-Mate",
                                            "this T-Mate"};
    QTest::newRow("artisans") << "artisan"
                              << QStringList{"Artisans",
                                             "Manage your artisans and their information",
                                             "artisans_export.csv",
                                             "Add Artisan",
                                             "Total Artisans",
                                             "All artisans",
                                             "Search artisans...",
                                             "All Artisans",
                                             "No artisans found",
                                             "Add artisans to get started",
                                             "Artisan Bio Data",
                                             "View and edit bio data for all artisans",
                                             "Add New Artisan",
                                             "Edit Artisan",
                                             "Add a new artisan to the team",
                                             "Update artisan information",
                                             "Add Artisan",
                                             "Update Artisan",
                                             "Artisan created successfully!",
                                             "Artisan updated successfully!",
                                             "Failed to save artisan",
                                             "Artisan deleted successfully",
                                             "Failed to delete artisan",
                                             "Delete Artisan",
                                             "this artisan"};
    // Only the 13 dialog texts are covered for general staff, since those are all that
    // StaffScreen::editTexts() provides.
    QTest::newRow("general staff") << "staff"
                                   << QStringList{"Add New Staff",
                                                  "Edit Staff Member",
                                                  "Add a new staff member to the system",
                                                  "Update staff member information",
                                                  "Add Staff",
                                                  "Update Staff",
                                                  "Staff created successfully!",
                                                  "Staff updated successfully!",
                                                  "Failed to save staff",
                                                  "Staff deleted successfully",
                                                  "Failed to delete staff",
                                                  "Delete Staff",
                                                  "this staff member"};
}

void TestPersonnelForms::screenTexts() {
    QFETCH(QString, kind);
    QFETCH(QStringList, texts);
    QStringList shown;
    // Shared by both branches, so the dialog texts of general staff and of the field kinds are
    // collected in one and the same order.
    const auto addEditTexts = [&shown](const StaffEditTexts& e) {
        shown << e.addTitle << e.editTitle << e.addDescription << e.editDescription << e.submitAdd
              << e.submitUpdate << e.created << e.updated << e.saveFailed << e.deleted
              << e.deleteFailed << e.deleteTitle << e.nameFallback;
    };
    if (kind == QLatin1String("staff")) {
        addEditTexts(StaffScreen::editTexts());
    } else {
        const FieldStaffKind& k = kind == QLatin1String("driver")  ? FieldStaffKind::drivers()
                                  : kind == QLatin1String("tmate") ? FieldStaffKind::tmates()
                                                                   : FieldStaffKind::artisans();
        shown << k.title << k.subtitle << k.exportFile << k.addLabel << k.totalTitle << k.totalNote
              << k.searchPlaceholder << k.listTitle << k.emptyTitle << k.emptyHint << k.biodataTitle
              << k.biodataSubtitle;
        addEditTexts(k.edit);
    }
    // Comparing whole lists catches a missing or extra text too, and a failure names the first
    // position that differs.
    QCOMPARE(shown, texts);
}

void TestPersonnelForms::biodataBody_data() {
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("edits");  // "field=value"
    QTest::addColumn<qint64>("department");  // -1: untouched
    QTest::addColumn<QJsonObject>("expected");

    // Has a value for every field the form sends. The id and name are in the record as well but
    // not in the expected bodies, since this form does not send them.
    const QJsonObject full = json(R"({"id": 3, "name": "Ada", "staff_code": "BL-001",
        "gender": "female", "date_of_birth": "1990-02-01", "marital_status": "married",
        "email": "ada@x.ng", "state_of_origin": "Enugu", "lga": "Nsukka", "religion": "Christian",
        "next_of_kin_name": "Obi", "next_of_kin_relationship": "Brother",
        "next_of_kin_phone": "0803", "bank_name": "GTB", "account_number": "0123",
        "nin": "111", "department_id": 2})");
    const QJsonObject bare = json(R"({"id": 4, "name": "Bola", "department_id": null,
        "staff_code": null})");

    // Nothing was edited, yet the whole set of fields is sent, not just changes. The -1 means that
    // the department setter is never called, so 2 comes from the record.
    QTest::newRow("untouched full record sends what it has")
        << full << QStringList{} << qint64(-1)
        << json(R"({"staff_code": "BL-001", "department_id": 2, "gender": "female",
            "date_of_birth": "1990-02-01", "marital_status": "married", "email": "ada@x.ng",
            "state_of_origin": "Enugu", "lga": "Nsukka", "religion": "Christian",
            "next_of_kin_name": "Obi", "next_of_kin_relationship": "Brother",
            "next_of_kin_phone": "0803", "bank_name": "GTB", "account_number": "0123",
            "nin": "111"})");
    // A field emptied by the user is sent as null. Department 0 stands for no department and
    // becomes null too, which makes it different from -1, where the record's department is kept.
    QTest::newRow("blanked fields and no department go out as null")
        << full << QStringList{"email=", "gender=", "date_of_birth="} << qint64(0)
        << json(R"({"staff_code": "BL-001", "department_id": null, "gender": null,
            "date_of_birth": null, "marital_status": "married", "email": null,
            "state_of_origin": "Enugu", "lga": "Nsukka", "religion": "Christian",
            "next_of_kin_name": "Obi", "next_of_kin_relationship": "Brother",
            "next_of_kin_phone": "0803", "bank_name": "GTB", "account_number": "0123",
            "nin": "111"})");
    // Separates two kinds of empty. A field that was missing or null in the record and never
    // touched goes out as "", while lga, typed as "x" and then cleared, counts as edited and goes
    // out as null.
    QTest::newRow("missing and untouched fields go out as empty text")
        << bare << QStringList{"nin=22233344455", "lga=x", "lga="} << qint64(5)
        << json(R"({"staff_code": "", "department_id": 5, "gender": "",
            "date_of_birth": "", "marital_status": "", "email": "",
            "state_of_origin": "", "lga": null, "religion": "",
            "next_of_kin_name": "", "next_of_kin_relationship": "",
            "next_of_kin_phone": "", "bank_name": "", "account_number": "",
            "nin": "22233344455"})");
}

void TestPersonnelForms::biodataBody() {
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, edits);
    QFETCH(qint64, department);
    QFETCH(QJsonObject, expected);

    BiodataFormModel model;
    model.start(record);
    // Edits are applied in the order listed, so a later one for the same field wins. The text is
    // split at the first equals sign only: "email=" gives the name email and an empty value, and a
    // value with an equals sign of its own would stay whole.
    for (const QString& edit : edits)
        model.edit(edit.section('=', 0, 0), edit.section('=', 1));
    if (department >= 0)
        model.setDepartmentId(department);
    const QJsonObject body = model.body();
    // The number of keys is the same for a full and a sparse record. Checking it first gives a
    // short failure when a field is added or lost, before the long texts are compared.
    QCOMPARE(body.keys().size(), 15);
    QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
             QJsonDocument(expected).toJson(QJsonDocument::Compact));
}

void TestPersonnelForms::figures_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QList<qint64>>("staff");   // total, active
    QTest::addColumn<QList<qint64>>("byRows");  // total, active, on leave, suspended

    // Five rows as one page of a list would hold them: 2 active, 1 on leave, 1 suspended and 1
    // terminated. The terminated row counts towards the total but has no figure of its own.
    const char* rows = R"("data": [{"status": "active"}, {"status": "active"},
        {"status": "on_leave"}, {"status": "suspended"}, {"status": "terminated"}])";
    // When status_counts is present it wins over the rows on the page: active is 41, not the 2
    // that could be counted here.
    QTest::newRow("counts over the whole set")
        << json((QByteArray("{") + rows +
                 R"(, "total": 60, "status_counts": {"total": 60, "active": 41,
                     "on_leave": 9, "suspended": 6}})")
                    .constData())
        << QList<qint64>{60, 41} << QList<qint64>{60, 41, 9, 6};
    // Without counts the two sets of figures part ways. General staff take the answer's total of
    // 60 and count the active rows, giving 60 and 2; the figures by type count rows for the total
    // as well, giving 5.
    QTest::newRow("no counts: total, then the page's rows")
        << json((QByteArray("{") + rows + R"(, "total": 60})").constData()) << QList<qint64>{60, 2}
        << QList<qint64>{5, 2, 1, 1};
    // With no total either, general staff fall back to the number of rows, so both sets start with
    // 5.
    QTest::newRow("no counts, no total") << json((QByteArray("{") + rows + "}").constData())
                                         << QList<qint64>{5, 2} << QList<qint64>{5, 2, 1, 1};
}

void TestPersonnelForms::figures() {
    QFETCH(QJsonObject, answer);
    QFETCH(QList<qint64>, staff);
    QFETCH(QList<qint64>, byRows);
    // Evaluates the bindings in their own order, so the test also fixes how many figures there are
    // and which comes first. A figure without a value becomes -1, which no row expects and which
    // therefore fails visibly.
    const auto read = [&answer](const QList<frame::FigureBinding>& bindings) {
        QList<qint64> values;
        for (const frame::FigureBinding& b : bindings)
            values.append(frame::ListController::figureOf(b, answer).value_or(-1));
        return values;
    };
    QCOMPARE(read(staff_figures::general()), staff);
    QCOMPARE(
        read(staff_figures::byType(QStringLiteral("Total Drivers"), QStringLiteral("All drivers"))),
        byRows);
}

void TestPersonnelForms::generalStaff_data() {
    QTest::addColumn<QByteArray>("everyone");
    QTest::addColumn<QByteArray>("drivers");
    QTest::addColumn<QByteArray>("tmates");
    QTest::addColumn<qint64>("expected");  // -1: no figure
    // The figure is a subtraction across three separate answers: 60 - 25 - 11 = 24. Artisans are
    // not taken off.
    QTest::newRow("drivers and T-Mates taken off")
        << QByteArray(R"({"data":[],"total":60,"status_counts":{"total":60}})")
        << QByteArray(R"({"data":[],"total":25,"status_counts":{"total":25}})")
        << QByteArray(R"({"data":[],"total":11,"status_counts":{"total":11}})") << qint64(24);
    // An empty text stands for an answer that has not arrived. There must be no figure at all
    // then, because 60 - 25 = 35 would look like a real result and be wrong.
    QTest::newRow("a T-Mates answer still awaited")
        << QByteArray(R"({"data":[],"total":60,"status_counts":{"total":60}})")
        << QByteArray(R"({"data":[],"total":25,"status_counts":{"total":25}})") << QByteArray()
        << qint64(-1);
    // Each answer falls back to its own total: 9 - 4 - 0 = 5. The 0 is a known figure, unlike an
    // answer still awaited.
    QTest::newRow("answers without counts fall back to their totals")
        << QByteArray(R"({"data":[],"total":9})") << QByteArray(R"({"data":[],"total":4})")
        << QByteArray(R"({"data":[],"total":0})") << qint64(5);
}

void TestPersonnelForms::generalStaff() {
    QFETCH(QByteArray, everyone);
    QFETCH(QByteArray, drivers);
    QFETCH(QByteArray, tmates);
    QFETCH(qint64, expected);
    // Turns an empty text into a null JSON value, which differs from an empty object: null says
    // that there is no answer yet.
    const auto value = [](const QByteArray& text) {
        return text.isEmpty() ? QJsonValue() : QJsonValue(QJsonDocument::fromJson(text).object());
    };
    QCOMPARE(
        staff_figures::generalStaff(value(everyone), value(drivers), value(tmates)).value_or(-1),
        expected);
}

void TestPersonnelForms::listQuery_data() {
    // The choice is the label shown to the user, and the expected text fixes the order of the
    // parameters along with their values.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("expected");
    // Choosing all drivers leaves the assigned parameter out altogether instead of sending it
    // empty.
    QTest::newRow("all drivers") << "All Drivers"
                                 << "role=driver&page=1&per_page=20";
    QTest::newRow("assigned") << "Assigned to Truck"
                              << "role=driver&assigned=1&page=1&per_page=20";
    // The 0 has to be sent: taking it for an absent value would turn this choice into the one for
    // all drivers.
    QTest::newRow("unassigned") << "Unassigned"
                                << "role=driver&assigned=0&page=1&per_page=20";
}

void TestPersonnelForms::listQuery() {
    QFETCH(QString, choice);
    QFETCH(QString, expected);
    const FieldStaffKind& kind = FieldStaffKind::drivers();
    frame::ListParams params(kind.listKey, kind.filterNames(), 20);
    // Start from another choice on a later page: choosing puts the list back on page 1.
    params.setFilter(QStringLiteral("assigned"),
                     choice == QLatin1String("All Drivers") ? QStringLiteral("1") : QString());
    // Set after the filter, because changing a filter moves the list back to page 1 and would undo
    // it.
    params.setPage(3);
    // Looks the value up by its label, as a selection on the screen would. If no label matches, no
    // filter is set and the page stays at 3, so a renamed choice fails at the page check below.
    for (const auto& [label, value] : assignmentChoices()) {
        if (label == choice)
            params.setFilter(QStringLiteral("assigned"), value);
    }
    QCOMPARE(params.page(), 1);
    QStringList sent;
    // The query may contain pairs whose value is absent, and whoever sends it must skip them. The
    // test does the same before joining the rest.
    for (const auto& [name, value] : kind.listQuery(params)) {
        if (!frame::ListParams::isAbsent(value))
            sent.append(name + '=' + value.toString());
    }
    QCOMPARE(sent.join('&'), expected);
    QCOMPARE(params.key().first().toString(), QStringLiteral("drivers"));
    // T-Mates and artisans have no assignment filter at all.
    QVERIFY(!FieldStaffKind::tmates().filterNames().contains(QStringLiteral("assigned")));
    QVERIFY(!FieldStaffKind::artisans().filterNames().contains(QStringLiteral("assigned")));
}

void TestPersonnelForms::historyRows_data() {
    // Each list holds the four cells of a row: date, change of status, notes and the name of the
    // user. The first cell is a placeholder that is never compared.
    QTest::addColumn<bool>("artisan");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("drivers and staff")
        << false << QStringList{"—", "active → suspended", "Late twice", "Ada Okafor"}
        << QStringList{"—", "— → active", "—", "—"};
    // Artisans write their history in plain characters, "---" and "->", where the others use a
    // long dash and an arrow. The dash replaces a missing old status, missing notes and a missing
    // user alike.
    QTest::newRow("artisans") << true
                              << QStringList{"---", "active -> suspended", "Late twice",
                                             "Ada Okafor"}
                              << QStringList{"---", "--- -> active", "---", "---"};
}

void TestPersonnelForms::historyRows() {
    QFETCH(bool, artisan);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    // The first entry is complete and has a full timestamp; the second has a bare date and nulls
    // elsewhere, including the whole user object and not just its name. Rows come back in the
    // order of the entries.
    const QJsonArray entries{
        json(R"({"changed_at": "2025-03-05T14:00:00Z", "old_status": "active",
            "new_status": "suspended", "notes": "Late twice",
            "changed_by_user": {"name": "Ada Okafor"}})"),
        json(R"({"changed_at": "2024-01-15", "old_status": null, "new_status": "active",
            "notes": null, "changed_by_user": null})")};
    const HistoryStyle style =
        artisan ? FieldStaffKind::artisans().history : FieldStaffKind::drivers().history;
    const QList<QStringList> rows = statusHistoryRows(entries, style);
    // QCOMPARE leaves the test on a mismatch, so the indexing below is not reached with too few
    // rows.
    QCOMPARE(rows.size(), 2);
    // The date is in the machine's own short form; only the other cells are fixed.
    QCOMPARE(rows[0].mid(1), first.mid(1));
    QCOMPARE(rows[1].mid(1), second.mid(1));
    // The timestamp is shown as a day without its time. Building the expected text with the system
    // locale lets the check pass whatever date format the machine uses.
    QCOMPARE(rows[0][0], QLocale::system().toString(QDate(2025, 3, 5), QLocale::ShortFormat));
}

// Three records that separate the cases: a current assignment with no model, a finished one with
// all its dates, and one that is neither current nor dated.
void TestPersonnelForms::truckHistoryTexts() {
    const QJsonObject current = json(R"({"plate_number": "KJA-120XY", "truck_brand": "MAN",
        "truck_model": null, "assigned_at": "2025-01-02", "unassigned_at": null,
        "is_current": true})");
    const QJsonObject past = json(R"({"truck_brand": "Sinotruk", "truck_model": "Howo",
        "assigned_at": "2024-01-02", "unassigned_at": "2024-06-30", "is_current": false})");
    const QJsonObject open = json(R"({"is_current": false, "unassigned_at": null})");
    // A null model leaves the brand alone, without a dangling separator, and the plate number is
    // not part of this text.
    QCOMPARE(TruckHistoryDialog::vehicleText(current), QStringLiteral("MAN"));
    QCOMPARE(TruckHistoryDialog::vehicleText(past), QStringLiteral("Sinotruk · Howo"));
    // A missing end date is not enough for "Active": this record and the last one both have none,
    // and it is is_current that tells them apart. Unlike the status history, the end date has a
    // fixed form that does not follow the locale.
    QCOMPARE(TruckHistoryDialog::unassignedText(current), QStringLiteral("Active"));
    QCOMPARE(TruckHistoryDialog::unassignedText(past), QStringLiteral("30 Jun 2024"));
    QCOMPARE(TruckHistoryDialog::unassignedText(open), QStringLiteral("—"));
}

void TestPersonnelForms::departmentNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    // Names made of nothing but blanks count as empty, while blanks around real text, as in " HR
    // ", do not make a name unusable.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces only") << "   " << false;
    QTest::newRow("name") << " HR " << true;
}

void TestPersonnelForms::departmentNames() {
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(DepartmentsDialog::isUsableName(name), usable);
}

// Creates a QCoreApplication only, so the tests run without a display. In return no widget may be
// constructed here; the dialog and screen classes are used through their static functions alone.
// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestPersonnelForms)
#include "tst_personnel_forms.moc"
