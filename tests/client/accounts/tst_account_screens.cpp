// Admin Management and the profile inside the frame.
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_service.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/summary_card.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "screen_harness.h"
#include "screens/accounts/admin_management_screen.h"
#include "screens/accounts/invite_panel.h"
#include "screens/accounts/profile_screen.h"
#include "screens/accounts/undelivered_mail_card.h"
#include "service/app_context.h"
#include "service/session.h"
#include "shell/local_storage.h"
#include "shell/main_window.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// One superadmin and two admins, one of them inactive and one without a type.
const QByteArray kAdmins = R"({"data":{"data":[
  {"id":1,"name":"Office Owner","email":"owner@x.ng","role":"superadmin","admin_type":null,"is_active":true},
  {"id":2,"name":"Amaka Obi","email":"amaka@x.ng","role":"admin","admin_type":"admin_accounting","is_active":true},
  {"id":3,"name":"","email":"idle@x.ng","role":"admin","admin_type":null,"is_active":false}],
  "current_page":1,"last_page":1,"per_page":3,"total":3,"from":1,"to":3}})";

// Plays the service for these tests. The query is cut off first, so paths match with or without
// parameters. The list is given only to a GET ending in /admin/users, so a PUT or DELETE to
// /admin/users/2 falls through to the plain success at the end.
FakeService::Reply answer(const FakeService::Request& r) {
    const QByteArray path = r.target.split('?').first();
    if (r.method == "GET" && path.endsWith("/admin/users"))
        return {200, kAdmins};
    if (path.endsWith("/admin/undelivered-mail"))
        return {200, R"({"data":[{"id":4,"recipient":"late@x.ng","subject":"Your invitation",
                 "created_at":"2025-03-05T10:00:00Z","attempts":2,"last_error":"RCPT failed: 451",
                 "next_attempt_at":"2025-03-05T10:02:00Z"}]})"};
    // Matches whatever the method, so the PUT from saveProfile() gets this full user back as well.
    // Its name equals the one the profile test types in.
    if (path.endsWith("/auth/profile"))
        return {200, R"({"data":{"id":1,"name":"Ada Bello","email":"ada.bello@x.ng",
                 "role":"admin","admin_type":"admin_hr","is_active":true}})"};
    // The body decides here: only the current password "wrong-pass" is refused with 422, while
    // another one falls through to the success below. The "refused" row of passwordChecks relies
    // on this.
    if (path.endsWith("/auth/change-password") &&
        QJsonDocument::fromJson(r.body).object().value("current_password") == "wrong-pass")
        return {422, R"({"data":null,"message":"The current password is incorrect.",
                 "errors":{"current_password":["The current password is incorrect."]}})"};
    return {200, R"({"data":null,"message":"ok"})"};
}

// A body that is not a JSON object gives an empty object, so a later comparison fails on missing
// values and not on a parse error.
QJsonObject bodyOf(const FakeService::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

// Looks under the main window, not under the screen, which the tests build without a parent.
// Dialogs that exist but are not open are passed over, and null means that nothing is being asked.
frame::ConfirmDialog* openDialog(ScreenHarness& h) {
    for (auto* dialog : h.f.window().findChildren<frame::ConfirmDialog*>()) {
        if (dialog->isOpen())
            return dialog;
    }
    return nullptr;
}

// Compares whole label texts, so a changed full stop or a longer question counts as not said.
bool dialogSays(frame::ConfirmDialog* dialog, const QString& text) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

}  // namespace

// Each test builds its own harness and screen, so the requests and notes it counts start from
// nothing. The harness is declared before the screen because the screen uses its context and
// client, and locals are destroyed in reverse order.
class TestAccountScreens : public QObject {
    Q_OBJECT

private slots:
    void adminListCardsAndTypes() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        AdminManagementScreen screen(h.context(), AccountsService(h.client()));
        // The screen asks for its list by itself and the answer comes through the event loop, so
        // the test has to wait for the rows before it reads anything else.
        QTRY_COMPARE(screen.list()->model()->rowCount(), 3);
        const auto request = h.requestsTo("GET", "/admin/users").first();
        // Both roles go out in one comma-separated value. It is fully decoded before the
        // comparison, as the comma may travel percent-encoded.
        QCOMPARE(ScreenHarness::queryOf(request).queryItemValue(QStringLiteral("role"),
                                                                QUrl::FullyDecoded),
                 QStringLiteral("admin,superadmin"));
        QVERIFY(!ScreenHarness::queryOf(request).hasQueryItem(QStringLiteral("page")));
        const auto& cards = screen.list()->cards();
        // The numbers follow from the three records in kAdmins, so a record added or switched
        // there changes them. Only the first card is waited for; the other two must be filled by
        // the time it shows its value.
        QTRY_COMPARE(cards.at(0)->valueText(), QStringLiteral("3"));
        QCOMPARE(cards.at(1)->valueText(), QStringLiteral("2"));
        QCOMPARE(cards.at(2)->valueText(), QStringLiteral("1"));
        frame::RecordTableModel* model = screen.list()->model();
        // Column 3 shows a readable type: "admin_accounting" reads "Accounting" and a null type
        // reads "N/A". Column 4 turns is_active false into "Inactive".
        QCOMPARE(model->data(model->index(1, 3)).toString(), QStringLiteral("Accounting"));
        QCOMPARE(model->data(model->index(2, 3)).toString(), QStringLiteral("N/A"));
        QCOMPARE(model->data(model->index(2, 4)).toString(), QStringLiteral("Inactive"));
        // The undelivered mail shows, so the superadmin knows an invitation is stuck.
        QTRY_COMPARE(screen.undelivered()->model()->rowCount(), 1);
        QVERIFY(!screen.undelivered()->isHidden());
    }

    // The row is a position in kAdmins. Row 2 has an empty name there, so its question must fall
    // back to "this admin" and not end in a gap.
    void deleteAsksFirstThenSends_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("question");
        QTest::newRow("named") << 1 << "Are you sure you want to delete Amaka Obi?";
        QTest::newRow("no name") << 2 << "Are you sure you want to delete this admin?";
    }

    void deleteAsksFirstThenSends() {
        QFETCH(int, row);
        QFETCH(QString, question);
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.showWindow();
        AdminManagementScreen screen(h.context(), AccountsService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 3);
        const QJsonObject admin = screen.list()->model()->record(row);
        screen.askDelete(admin);
        // Read without waiting, so askDelete() has to open its dialog before it returns.
        frame::ConfirmDialog* dialog = openDialog(h);
        QVERIFY(dialog);
        QVERIFY(dialogSays(dialog, QStringLiteral("Delete Admin")));
        QVERIFY(dialogSays(dialog, question));
        // The ids in kAdmins run from 1 in row order, so row 1 is /admin/users/2. Nothing may be
        // sent until the dialog is confirmed; the same count must reach 1 after the click.
        QCOMPARE(h.requestsTo("DELETE", "/admin/users/" + QByteArray::number(row + 1)).size(), 0);
        dialog->confirmButton()->click();
        QTRY_COMPARE(h.requestsTo("DELETE", "/admin/users/" + QByteArray::number(row + 1)).size(),
                     1);
        QTRY_COMPARE(h.notes(), QStringList{QStringLiteral("ok: Admin deleted successfully")});
    }

    void deactivatingAsksAndSendsIsActive() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.showWindow();
        AdminManagementScreen screen(h.context(), AccountsService(h.client()));
        QTRY_COMPARE(screen.list()->model()->rowCount(), 3);
        // Record 1 is active in kAdmins, so the toggle has to ask about deactivating and then send
        // false.
        screen.askToggle(screen.list()->model()->record(1));
        frame::ConfirmDialog* dialog = openDialog(h);
        QVERIFY(dialog && dialogSays(dialog, QStringLiteral("Deactivate Admin")));
        dialog->confirmButton()->click();
        QTRY_COMPARE(h.requestsTo("PUT", "/admin/users/2").size(), 1);
        // The whole body is compared, so a name, role or type sent along with is_active would fail
        // the test.
        QCOMPARE(bodyOf(h.requestsTo("PUT", "/admin/users/2").first()),
                 QJsonObject({{"is_active", false}}));
    }

    // Invited as superadmin, the request carries a null type although "Logistic" was still
    // chosen in the hidden select; the form goes back to its defaults afterwards.
    void invitePanelSendsAndResets() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.showWindow();
        AdminManagementScreen screen(h.context(), AccountsService(h.client()));
        InvitePanel* panel = screen.invitePanel();
        panel->open();
        panel->email()->setText(QStringLiteral("new@x.ng"));
        // Index 1 is the superadmin entry, as the sent role below shows. Index 0 is the default
        // that the form returns to.
        panel->role()->setCurrentIndex(1);
        panel->submit();
        QTRY_COMPARE(h.requestsTo("POST", "/auth/invite").size(), 1);
        const QJsonObject sent = bodyOf(h.requestsTo("POST", "/auth/invite").first());
        QCOMPARE(sent.value("role").toString(), QStringLiteral("superadmin"));
        // A missing key reads as undefined, for which isNull() is false. The check therefore needs
        // admin_type to be present in the body with an explicit null.
        QVERIFY(sent.value("admin_type").isNull());
        // The closing is what the test waits for. The note and the emptied fields are then
        // compared at once, so they must be in place by the time the panel counts as closed.
        QTRY_VERIFY(!panel->isOpen());
        QCOMPARE(h.notes(), QStringList{QStringLiteral("ok: Invitation sent successfully!")});
        QCOMPARE(panel->email()->text(), QString());
        QCOMPARE(panel->role()->currentIndex(), 0);
    }

    // There are two ways out of the panel with different results: the Cancel button keeps the
    // typed address, while close() on the inner side panel clears the form. Neither may send an
    // invitation.
    void invitePanelCancelKeepsWhatWasTypedAndClosingResets() {
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        h.showWindow();
        AdminManagementScreen screen(h.context(), AccountsService(h.client()));
        InvitePanel* panel = screen.invitePanel();
        panel->open();
        panel->email()->setText(QStringLiteral("typed@x.ng"));
        // The button is found by its text, so renaming it would leave the panel open and fail the
        // wait below.
        for (QPushButton* b : panel->panel()->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("Cancel"))
                b->click();
        }
        QTRY_VERIFY(!panel->isOpen());
        QCOMPARE(panel->email()->text(), QStringLiteral("typed@x.ng"));
        // Opened again with the address still in it, so the empty field below can only come from
        // closing and not from the earlier Cancel.
        panel->open();
        panel->panel()->close();
        QTRY_VERIFY(!panel->isOpen());
        QCOMPARE(panel->email()->text(), QString());
        QCOMPARE(h.requestsTo("POST", "/auth/invite").size(), 0);
    }

    // The new name is the session's at once (the header reads it) and after a restart.
    void savedProfileIsTheSessionsAndSurvivesARestart() {
        ScreenHarness h(answer, QStringLiteral("admin"), QStringLiteral("admin_hr"));
        ProfileScreen screen(h.context(), AccountsService(h.client()));
        screen.findChild<QLineEdit*>(QStringLiteral("profileName"))
            ->setText(QStringLiteral("Ada Bello"));
        // Kept from before the save, to show that new user data leaves the sign-in token as it
        // was.
        const QString token = h.f.session().token();
        screen.saveProfile();
        QTRY_COMPARE(h.f.session().user()->name, QStringLiteral("Ada Bello"));
        QCOMPARE(h.f.session().token(), token);
        QCOMPARE(h.notes(), QStringList{QStringLiteral("ok: Profile updated successfully")});
        const QJsonObject sent = bodyOf(h.requestsTo("PUT", "/auth/profile").first());
        QCOMPARE(sent.value("name").toString(), QStringLiteral("Ada Bello"));

        // A second storage and session on the file the fixture's session writes to stand in for a
        // restart. They share no memory with the first session, so the name can only come from
        // disk.
        LocalStorage storage(h.f.dir.filePath(QStringLiteral("storage.json")));
        Session restarted(storage);
        restarted.hydrate();
        QCOMPARE(restarted.user()->name, QStringLiteral("Ada Bello"));
    }

    // "sent" says whether a request goes out, "notes" what the user is told, and "cleared" whether
    // the current password field ends up empty. The two are separate because a refused change is
    // sent but keeps the field.
    void passwordChecks_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("cleared");
        // Seven characters stop the change and eight, used in the other rows, pass the length
        // check. This case and the missing current password stop it without a note; only differing
        // passwords give one.
        QTest::newRow("seven characters") << "old-pass-1"
                                          << "1234567"
                                          << "1234567" << false << QStringList() << false;
        QTest::newRow("differ") << "old-pass-1"
                                << "12345678"
                                << "12345679" << false
                                << QStringList{"error: Passwords do not match"} << false;
        QTest::newRow("missing current") << ""
                                         << "12345678"
                                         << "12345678" << false << QStringList() << false;
        QTest::newRow("changed") << "old-pass-1"
                                 << "12345678"
                                 << "12345678" << true
                                 << QStringList{"ok: Password changed successfully"} << true;
        QTest::newRow("refused") << "wrong-pass"
                                 << "12345678"
                                 << "12345678" << true
                                 << QStringList{"error: The current password is incorrect."}
                                 << false;
    }

    void passwordChecks() {
        QFETCH(QString, current);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, sent);
        QFETCH(QStringList, notes);
        QFETCH(bool, cleared);
        ScreenHarness h(answer, QStringLiteral("superadmin"));
        ProfileScreen screen(h.context(), AccountsService(h.client()));
        auto* currentInput =
            screen.findChild<QLineEdit*>(QStringLiteral("profile_current_password"));
        currentInput->setText(current);
        screen.findChild<QLineEdit*>(QStringLiteral("profile_password"))->setText(password);
        screen.findChild<QLineEdit*>(QStringLiteral("profile_password_confirmation"))
            ->setText(confirmation);
        screen.changePassword();
        // A sent change gets its note when the answer arrives, so it is waited for. A change
        // stopped on the client has to be settled when changePassword() returns, so its notes are
        // compared at once.
        if (sent) {
            QTRY_COMPARE(h.notes(), notes);
        } else {
            QCOMPARE(h.notes(), notes);
        }
        QCOMPARE(h.requestsTo("PUT", "/auth/change-password").size(), sent ? 1 : 0);
        QCOMPARE(currentInput->text(), cleared ? QString() : current);
    }
};

QTEST_MAIN(TestAccountScreens)
#include "tst_account_screens.moc"
