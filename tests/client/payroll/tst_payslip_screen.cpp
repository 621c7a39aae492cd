/*
 * Drives a payslip screen and its form against canned service replies, then checks both what the
 * widgets show and which requests were sent. Each test builds a harness around answer(), fixes the
 * office clock and then constructs the screen, so that default periods do not depend on the day of
 * the run. Replies arrive while the event loop runs, which is why the QTRY macros wait for a first
 * visible effect before the plain checks that rely on it. The expected names, ids and totals come
 * from the JSON in answer(), so a change there has to be matched in the tests.
 */
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "fake_service.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/number_field.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/frame_services.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/payroll/payslip_form.h"
#include "screens/payroll/payslip_screen.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Picks a reply by the end of the path, so the base URL in front of it does not matter. A GET that
// matches no branch gets "data":null with status 200. Without a '?' in the target, value(1) is
// empty and the query has no items.
FakeService::Reply answer(const FakeService::Request& r) {
    const QByteArray path = r.target.split('?').first();
    const QUrlQuery query(QString::fromUtf8(r.target.split('?').value(1)));
    QByteArray data = "null";
    // The list sits in a second "data" object inside the reply envelope. The four roles let the
    // picker tests tell which people each payslip kind leaves out.
    if (path.endsWith("/staff")) {
        data = R"({"data":[{"id":1,"name":"Musa Bello","role":"driver"},
                   {"id":2,"name":"Sani Abubakar","role":"driver"},
                   {"id":3,"name":"Tayo Ade","role":"tmate"},
                   {"id":4,"name":"Ngozi Eze","role":"store_keeper"}]})";
    } else if (path.endsWith("/payroll/driver-payslips/preview")) {
        // The reply depends on person and period: driver 1 in month 2 has a finalized payslip,
        // driver 2 has a draft whatever the month, and other queries get fresh figures without
        // "existing". Driver 1 in March therefore starts a new payslip, while February opens a
        // stored one.
        if (query.queryItemValue(QStringLiteral("driver_id")) == QLatin1String("1") &&
            query.queryItemValue(QStringLiteral("month")) == QLatin1String("2"))
            data = R"({"existing":{"id":5,"payslip_number":"PS-DRV-2025-005","driver_id":1,
                       "driver":{"name":"Musa Bello"},"year":2025,"month":2,
                       "status":"finalized","basic_salary":"120000.00","salary_payable":101000}})";
        else if (query.queryItemValue(QStringLiteral("driver_id")) == QLatin1String("2"))
            data = R"({"existing":{"id":9,"payslip_number":"PS-DRV-2025-009","driver_id":2,
                       "driver":{"name":"Sani Abubakar"},"year":2025,"month":3,"status":"draft",
                       "basic_salary":"90000.00","tax":"1000.00","notes":"kept"}})";
        else
            data = R"({"basic_salary":137096.77,"tripage":"15000.00","tripage_auto":15000,
                       "tax":17900,"breakages_bf":null,"current_breakages":25100,
                       "breakages_deducted":25100})";
    } else if (path.endsWith("/payroll/driver-payslips") && r.method == "GET") {
        // Amounts are mixed on purpose between strings and numbers, and the second row has a null
        // driver and a negative payable, so the table has to cope with each form.
        data = R"({"data":[
          {"id":5,"payslip_number":"PS-DRV-2025-005","driver_id":1,"driver":{"name":"Musa Bello"},
           "year":2025,"month":2,"status":"finalized","gross_pay":"120000.00","salary_payable":101000},
          {"id":6,"payslip_number":"PS-DRV-2025-006","driver_id":2,"driver":null,
           "year":2025,"month":2,"status":"draft","gross_pay":1000,"salary_payable":-250}],
          "current_page":1,"last_page":1,"total":2})";
    } else if (path.endsWith("/settings")) {
        // In a raw string the \n stays as two characters, which JSON then reads as a line break
        // inside the address.
        data = R"([{"key":"company_address","value":"12 Wharf Road\nApapa"}])";
    } else if (r.method != "GET") {
        // Reached by POST and PUT on payslips, because the list branch above accepts GET alone.
        // The tests look at the recorded request, so an empty object is enough.
        data = "{}";
    }
    // A POST answers 201 and other methods 200, each inside the success and data envelope.
    return {r.method == "POST" ? 201 : 200, "{\"success\":true,\"data\":" + data + "}"};
}

QComboBox* personBox(PayslipScreen& screen) {
    return screen.form()->findChild<QComboBox*>(QStringLiteral("payslipPerson"));
}

// Reads a computed total as displayed, with separators and two decimals. The key completes the
// label's object name, so "gross_pay" finds "total_gross_pay"; the label must exist, as the
// pointer is used at once.
QString total(PayslipScreen& screen, const QString& key) {
    return screen.form()->findChild<QLabel*>(QStringLiteral("total_") + key)->text();
}

// The picker is filled from the staff reply, so this waits until the id is present; findData
// returns -1 before that. Selecting by id keeps callers independent of the order of entries.
void choosePerson(PayslipScreen& screen, qint64 id) {
    QComboBox* box = personBox(screen);
    QTRY_VERIFY(box->findData(id) >= 0);
    box->setCurrentIndex(box->findData(id));
}

// Asks the row delegate which actions it offers for the record, so the result reflects both the
// payslip's status and the signed-in role, in display order.
QStringList actionIds(PayslipScreen& screen, int row) {
    QStringList ids;
    const QJsonObject record = screen.list()->model()->record(row);
    for (const frame::RowAction& a : screen.list()->table()->rowDelegate()->actionsOf(record))
        ids.append(a.id);
    return ids;
}

}  // namespace

class TestPayslipScreen : public QObject {
    Q_OBJECT

private slots:
    // The roles differ in one action on a draft: superadmin may delete, admin may not.
    void listAndRowActions_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("draftActions");
        QTest::newRow("superadmin")
            << "superadmin" << QStringList{"print", "edit", "finalize", "delete"};
        QTest::newRow("admin") << "admin" << QStringList{"print", "edit", "finalize"};
    }
    void listAndRowActions() {
        QFETCH(QString, role);
        QFETCH(QStringList, draftActions);
        ScreenHarness h(answer, role);
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        PayslipScreen screen(h.context(), PayslipKind::driver(), PayrollService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 2);
        const auto lists = h.requestsTo("GET", "/payroll/driver-payslips");
        QVERIFY(!lists.isEmpty());
        // The first list request must already carry the clock's year and a page size of 50. Month
        // and status are left out of the query entirely while no filter is set, rather than sent
        // empty.
        const QUrlQuery sent(QString::fromUtf8(lists.first().target.split('?').value(1)));
        QCOMPARE(sent.queryItemValue(QStringLiteral("year")), QStringLiteral("2025"));
        QCOMPARE(sent.queryItemValue(QStringLiteral("per_page")), QStringLiteral("50"));
        QVERIFY(!sent.hasQueryItem(QStringLiteral("month")));
        QVERIFY(!sent.hasQueryItem(QStringLiteral("status")));
        // Row 0 is finalized, so it offers printing alone whatever the role; row 1 is the draft
        // that varies by role.
        QCOMPARE(actionIds(screen, 0), QStringList{"print"});
        QCOMPARE(actionIds(screen, 1), draftActions);
        const QModelIndex driver = screen.list()->model()->index(1, 1);
        // The null driver shows as a dash instead of an empty cell, and the numeric -250 gains two
        // decimals but keeps its sign.
        QCOMPARE(driver.data().toString(), QStringLiteral("-"));
        QCOMPARE(screen.list()->model()->index(1, 4).data().toString(), QStringLiteral("-250.00"));
        QCOMPARE(screen.list()->model()->index(0, 2).data().toString(),
                 QStringLiteral("February 2025"));
    }

    void previewThenCreate() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        PayslipScreen screen(h.context(), PayslipKind::driver(), PayrollService(h.client()));
        screen.openForm();
        PayslipForm* form = screen.form();
        // A preview needs a person, so the button stays disabled until one is chosen; the period
        // already has a default from the clock.
        QVERIFY(!form->previewButton()->isEnabled());
        choosePerson(screen, 1);
        QVERIFY(form->previewButton()->isEnabled());
        form->previewButton()->click();
        QTRY_VERIFY(form->figuresShown());
        // Gross is 137096.77 + 15000 = 152096.77. Deductions are 17900 tax + 25100 breakages =
        // 43000, with the null breakages_bf counting as nothing, which leaves 109096.77 payable.
        QCOMPARE(total(screen, QStringLiteral("gross_pay")), QStringLiteral("152,096.77"));
        QCOMPARE(total(screen, QStringLiteral("total_deductions")), QStringLiteral("43,000.00"));
        QCOMPARE(total(screen, QStringLiteral("salary_payable")), QStringLiteral("109,096.77"));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("tripageMarker"))->text(),
                 QStringLiteral("\u26a1 auto"));

        // A new period makes the figures stale until they are loaded again.
        form->findChild<QComboBox*>(QStringLiteral("payslipMonth"))->setCurrentIndex(3);
        // Saving is hidden together with the stale figures, so amounts worked out for March cannot
        // be stored under April.
        QVERIFY(!form->figuresShown());
        QVERIFY(!form->saveButton()->isVisibleTo(form));
        form->previewButton()->click();
        QTRY_VERIFY(form->figuresShown());
        const auto previews = h.requestsTo("GET", "/payroll/driver-payslips/preview");
        // Two requests for two clicks shows that changing the month did not load anything by
        // itself. Combo index 3 is sent as month 4, and the comparison also fixes the order of the
        // parameters.
        QCOMPARE(previews.size(), 2);
        QCOMPARE(previews.last().target.split('?').value(1),
                 QByteArray("driver_id=1&year=2025&month=4"));

        form->saveButton()->click();
        QTRY_COMPARE(h.requestsTo("POST", "/payroll/driver-payslips").size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(h.requestsTo("POST", "/payroll/driver-payslips").first().body)
                .object();
        // The body carries the inputs of the new period. Notes were left empty and are omitted,
        // and gross_pay is omitted because it is derived from the other amounts.
        QCOMPARE(body.value("driver_id").toInt(), 1);
        QCOMPARE(body.value("month").toInt(), 4);
        QCOMPARE(body.value("basic_salary").toDouble(), 137096.77);
        QCOMPARE(body.value("breakages_bf").toDouble(), 0.0);
        QVERIFY(!body.contains("notes"));
        QVERIFY(!body.contains("gross_pay"));
        QTRY_VERIFY(h.notes().contains(QStringLiteral("ok: Driver payslip saved")));
        QTRY_VERIFY(!screen.panel()->isVisible());
        // After a successful save the form is reset, so the next payslip does not start with the
        // previous person; 0 means nobody is chosen.
        QCOMPARE(form->personId(), 0);
    }

    void existingPayslipOpensForEdit() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        PayslipScreen screen(h.context(), PayslipKind::driver(), PayrollService(h.client()));
        screen.openForm();
        choosePerson(screen, 2);
        screen.form()->previewButton()->click();
        // The preview found a stored draft, so the form switches from creating to editing id 9.
        // Person and preview are then locked, since another choice would no longer match that id.
        QTRY_COMPARE(screen.form()->storedId(), qint64(9));
        QVERIFY(!personBox(screen)->isEnabled());
        QVERIFY(!screen.form()->previewButton()->isVisibleTo(screen.form()));
        QCOMPARE(screen.form()->notes(), QStringLiteral("kept"));
        // 90000 basic - 1000 tax = 89000, worked out from the stored draft, which has no
        // salary_payable of its own.
        QCOMPARE(total(screen, QStringLiteral("salary_payable")), QStringLiteral("89,000.00"));
        screen.form()->saveButton()->click();
        // A stored id turns the save into a PUT with the id in the path instead of a POST.
        QTRY_COMPARE(h.requestsTo("PUT", "/payroll/driver-payslips/9").size(), 1);
    }

    void finalizedPayslipOnlyPrints() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        PayslipScreen screen(h.context(), PayslipKind::driver(), PayrollService(h.client()));
        QString printed;
        // The printer callback receives the finished HTML, so the test can read the document
        // without a print dialog.
        screen.setPrinter([&printed](const QString& html) { printed = html; });
        screen.openForm();
        PayslipForm* form = screen.form();
        choosePerson(screen, 1);
        // Index 1 is February, the one month for which driver 1 has a finalized payslip.
        form->findChild<QComboBox*>(QStringLiteral("payslipMonth"))->setCurrentIndex(1);
        form->previewButton()->click();
        QTRY_COMPARE(form->storedId(), qint64(5));
        QVERIFY(form->finalized());
        // isVisibleTo asks whether the button would show if the form did, so the answer does not
        // depend on the form being on screen.
        QVERIFY(!form->saveButton()->isVisibleTo(form));
        QVERIFY(
            !form->findChild<QPushButton*>(QStringLiteral("finalizePayslip"))->isVisibleTo(form));
        QVERIFY(!form->findChild<frame::NumberField*>(QStringLiteral("amount_basic_salary"))
                     ->isEnabled());
        auto* print = form->findChild<QPushButton*>(QStringLiteral("printFormPayslip"));
        QVERIFY(print->isVisibleTo(form));
        print->click();
        QTRY_VERIFY(printed.contains(QStringLiteral("PS-DRV-2025-005")));
        // A new payslip afterwards is editable again.
        screen.panel()->close();
        // The same form object is used again, so the finalized lock and the disabled amounts have
        // to be undone when it reopens.
        screen.openForm();
        QVERIFY(!form->finalized());
        QVERIFY(form->findChild<frame::NumberField*>(QStringLiteral("amount_basic_salary"))
                    ->isEnabled());
    }

    void emptiedYearIsTheCurrentYear() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2031, 6, 1));
        PayslipScreen screen(h.context(), PayslipKind::driver(), PayrollService(h.client()));
        screen.openForm();
        auto* year = screen.form()->findChild<frame::NumberField*>(QStringLiteral("payslipYear"));
        // Clearing from code is not the end of an edit, so the signal is emitted by hand, as
        // leaving the field would do. The year then falls back to the clock's 2031, both in the
        // text and in the form's value.
        year->clear();
        emit year->editingFinished();
        QCOMPARE(year->text(), QStringLiteral("2031"));
        QCOMPARE(screen.form()->year(), 2031);
    }

    // The staff kind leaves out the two drivers; the others kind leaves out the tmate as well. The
    // placeholder counts as an entry, giving 3 and 2 items.
    void peopleOfTheClass_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("staff") << "staff"
                               << QStringList{"Select staff...", "Tayo Ade (tmate)",
                                              "Ngozi Eze (store_keeper)"};
        QTest::newRow("others") << "others"
                                << QStringList{"Select staff...", "Ngozi Eze (store_keeper)"};
    }
    void peopleOfTheClass() {
        QFETCH(QString, kind);
        QFETCH(QStringList, entries);
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        const PayslipKind& k =
            kind == QLatin1String("staff") ? PayslipKind::staff() : PayslipKind::others();
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        PayslipScreen screen(h.context(), k, PayrollService(h.client()));
        QComboBox* box = personBox(screen);
        // The picker loads its people without the form being opened. Waiting for the full count
        // comes first, because before the reply the texts would be compared too early.
        QTRY_COMPARE(box->count(), entries.size());
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown.append(box->itemText(i));
        QCOMPARE(shown, entries);
        const auto asked = h.requestsTo("GET", "/staff");
        QCOMPARE(asked.first().target.split('?').value(1), QByteArray("per_page=200"));
    }

    void printsThePickedPayslip() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.f.services().officeClock() = frame::OfficeClock::fixedOn(QDate(2025, 3, 10));
        PayslipScreen screen(h.context(), PayslipKind::driver(), PayrollService(h.client()));
        QString printed;
        screen.setPrinter([&printed](const QString& html) { printed = html; });
        QTRY_COMPARE(screen.list()->model()->rowCount(), 2);
        // Stands in for a click on the row's print action; the wait above makes sure record 0
        // exists.
        emit screen.list()->actionTriggered(QStringLiteral("print"),
                                            screen.list()->model()->record(0));
        QTRY_VERIFY(!printed.isEmpty());
        QVERIFY(printed.contains(QStringLiteral("PS-DRV-2025-005")));
        QVERIFY(printed.contains(QStringLiteral("101,000.00")));
        // The line break in the stored address becomes a comma and a space on the printed page.
        QVERIFY(printed.contains(QStringLiteral("12 Wharf Road, Apapa")));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp rather than
// in a header.
QTEST_MAIN(TestPayslipScreen)
#include "tst_payslip_screen.moc"
