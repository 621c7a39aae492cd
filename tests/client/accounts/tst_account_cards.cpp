// The cards outside the frame: forgot password, accepting and sending an invitation.
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_service.h"
#include "screen_harness.h"
#include "screens/accounts/accept_invite_screen.h"
#include "screens/accounts/account_rules.h"
#include "screens/accounts/forgot_password_screen.h"
#include "screens/accounts/send_invite_screen.h"
#include "service/app_context.h"
#include "service/session.h"
#include "shell/router.h"

using namespace brenmoor;
using namespace brenmoor::screens;
using brenmoor::test::FakeService;
using brenmoor::test::ScreenHarness;

namespace {

// Accepting an invitation returns a new token and its user, which the screen needs to sign in.
// Every other request, including the sending of an invitation, succeeds with null data.
FakeService::Reply ok(const FakeService::Request& r) {
    if (r.target.endsWith("/auth/invite/accept"))
        return {200, R"({"data":{"token":"new-session","user":{"id":9,"name":"Ada","email":
                 "ada@x.ng","role":"admin","admin_type":"admin_accounting","is_active":true}}})"};
    return {200, R"({"data":null,"message":"ok"})"};
}

// Refuses every request, whatever its path, with a message that the card is expected to show word
// for word.
FakeService::Reply refused(const FakeService::Request&) {
    return {422,
            R"({"data":null,"message":"This invitation is invalid, already used or expired."})"};
}

// A body that is not a JSON object gives an empty object, so a wrong request fails the comparison
// of its values instead of crashing the test.
QJsonObject bodyOf(const FakeService::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

// Finds a widget by both type and object name, and ends the whole run if there is none, so callers
// use the result without a null check. Where a widget is expected to be absent, call findChild()
// directly instead.
template <class Widget>
Widget* child(QWidget* screen, const char* name) {
    auto* widget = screen->findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Returns the text of the first error box that is neither hidden nor empty. Before a failure is
// shown the result is an empty string, so it can be polled with QTRY_COMPARE.
QString failureText(QWidget* screen) {
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (label->property("role") == QStringLiteral("error-box") && !label->isHidden() &&
            !label->text().isEmpty())
            return label->text();
    }
    return {};
}

}  // namespace

// Each test fills a card through the object names of its fields, calls submit() and compares the
// messages on the card with the requests the harness recorded. Renaming a widget in a screen
// therefore breaks these tests.
class TestAccountCards : public QObject {
    Q_OBJECT

private slots:
    // Gives the three inputs and the message expected under each field; an empty message means the
    // field is accepted. Eight characters are just enough for a password and two for a name.
    void fieldRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("confirmationError");
        const QString shortPassword = QStringLiteral("Password must be at least 8 characters");
        QTest::newRow("fine") << "Ada"
                              << "12345678"
                              << "12345678"
                              << ""
                              << ""
                              << "";
        QTest::newRow("short name") << "A"
                                    << "12345678"
                                    << "12345678"
                                    << "Name must be at least 2 characters"
                                    << ""
                                    << "";
        // Both entries are equal but have seven characters, and both get the length message: the
        // confirmation is held to the same minimum as the password.
        QTest::newRow("seven characters") << "Ada"
                                          << "1234567"
                                          << "1234567"
                                          << "" << shortPassword << shortPassword;
        // The mismatch is reported under the confirmation only; the password itself is long enough
        // and stays without a message.
        QTest::newRow("two long passwords differ") << "Ada"
                                                   << "12345678"
                                                   << "12345679"
                                                   << ""
                                                   << ""
                                                   << "Passwords don't match";
    }

    // The acceptance form checks every field before anything is sent.
    void fieldRules() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, nameError);
        QFETCH(QString, passwordError);
        QFETCH(QString, confirmationError);
        ScreenHarness h(ok, QStringLiteral("superadmin"));
        AcceptInviteScreen screen(h.context().app, AccountsService(h.client()),
                                  QStringLiteral("tok"));
        child<QLineEdit>(&screen, "acceptName")->setText(name);
        child<QLineEdit>(&screen, "acceptPassword")->setText(password);
        child<QLineEdit>(&screen, "acceptConfirmation")->setText(confirmation);
        // Called directly rather than through the button, so the field checks must sit in submit()
        // itself.
        screen.submit();
        QCOMPARE(child<QLabel>(&screen, "acceptNameMessage")->text(), nameError);
        QCOMPARE(child<QLabel>(&screen, "acceptPasswordMessage")->text(), passwordError);
        QCOMPARE(child<QLabel>(&screen, "acceptConfirmationMessage")->text(), confirmationError);
        const bool sent =
            nameError.isEmpty() && passwordError.isEmpty() && confirmationError.isEmpty();
        // One message is enough to hold the request back. When none is expected to go out, the
        // count of 0 matches at once, so this looks only at the moment right after submit().
        QTRY_COMPARE(h.requestsTo("/auth/invite/accept").size(), sent ? 1 : 0);
    }

    // Covers both outcomes of a valid form: success replaces the session with the one from the
    // reply, while a refusal leaves the card filled in and ready for another try.
    void acceptingSignsInAndAFailureStaysOnTheCard() {
        ScreenHarness h(ok, QStringLiteral("superadmin"));
        // Signs out first, so that the session can become authenticated below only through the
        // accepted invitation.
        h.f.session().signOut();
        AcceptInviteScreen screen(h.context().app, AccountsService(h.client()),
                                  QStringLiteral("tok-123"));
        child<QLineEdit>(&screen, "acceptName")->setText(QStringLiteral("Ada Obi"));
        child<QLineEdit>(&screen, "acceptPassword")->setText(QStringLiteral("ledger-pass"));
        child<QLineEdit>(&screen, "acceptConfirmation")->setText(QStringLiteral("ledger-pass"));
        screen.submit();
        // Read before control returns to the event loop, while the reply is still outstanding; a
        // wait here could miss the busy text.
        QCOMPARE(child<QPushButton>(&screen, "acceptSubmit")->text(),
                 QStringLiteral("Setting up account..."));
        QTRY_VERIFY(h.f.session().isAuthenticated());
        QCOMPARE(h.f.session().token(), QStringLiteral("new-session"));
        QCOMPARE(h.f.session().user()->adminType, std::optional<QString>("admin_accounting"));
        // The token in the body is the one handed to the constructor; it is never typed into a
        // field.
        const auto sent = bodyOf(h.requestsTo("/auth/invite/accept").first());
        QCOMPARE(sent.value("token").toString(), QStringLiteral("tok-123"));
        QCOMPARE(sent.value("password_confirmation").toString(), QStringLiteral("ledger-pass"));

        // From here on every request is refused. A second card is used, as the first has already
        // done its work.
        h.fake.setHandler(refused);
        AcceptInviteScreen again(h.context().app, AccountsService(h.client()),
                                 QStringLiteral("tok-123"));
        child<QLineEdit>(&again, "acceptName")->setText(QStringLiteral("Ada Obi"));
        child<QLineEdit>(&again, "acceptPassword")->setText(QStringLiteral("ledger-pass"));
        child<QLineEdit>(&again, "acceptConfirmation")->setText(QStringLiteral("ledger-pass"));
        again.submit();
        QTRY_COMPARE(failureText(&again),
                     QStringLiteral("This invitation is invalid, already used or expired."));
        // After the refusal the typed name is still there and the button works again, so the user
        // need not start over.
        QCOMPARE(child<QLineEdit>(&again, "acceptName")->text(), QStringLiteral("Ada Obi"));
        QVERIFY(child<QPushButton>(&again, "acceptSubmit")->isEnabled());
    }

    // With an empty token the card offers no password form. The only way on is to paste the link
    // or the token.
    void withoutATokenOnlyInvalidInvitationAndAPasteField() {
        ScreenHarness h(ok, QStringLiteral("superadmin"));
        AcceptInviteScreen screen(h.context().app, AccountsService(h.client()), QString());
        QCOMPARE(child<QLabel>(&screen, "invalidInvitation")->text(),
                 QStringLiteral("Invalid Invitation"));
        // Uses findChild() directly, because child() would end the run when the field is missing,
        // which is the wanted result here.
        QVERIFY(!screen.findChild<QLineEdit*>(QStringLiteral("acceptPassword")));
        // The blanks on both sides imitate careless copying and must not reach the token.
        child<QLineEdit>(&screen, "acceptPaste")
            ->setText(QStringLiteral("  brenmoor://invite/accept?token=AbC_d-12345678901234 "));
        child<QPushButton>(&screen, "acceptPasteContinue")->click();
        QTRY_COMPARE(h.f.router().currentLocation(),
                     QStringLiteral("/invite/accept?token=AbC_d-12345678901234"));
    }

    // Pairs pasted text with the token it should yield; an empty token means that none was found.
    void tokenFromPaste_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("token");
        QTest::newRow("link") << "brenmoor://invite/accept?token=AbC_d-1234567890123"
                              << "AbC_d-1234567890123";
        // A bare token is accepted without a link around it, once the leading blank and the line
        // break are gone.
        QTest::newRow("token alone") << " AbC_d-1234567890123\n"
                                     << "AbC_d-1234567890123";
        // The token ends at the blank, so " now" is not taken along, and the words before the link
        // are ignored.
        QTest::newRow("link in a sentence")
            << "Open brenmoor://invite/accept?token=AbC_d-1234567890123 now"
            << "AbC_d-1234567890123";
        // Ordinary words must not pass for a bare token.
        QTest::newRow("nothing usable") << "hello there"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    // Tests the rule on its own; no harness, screen or service is involved.
    void tokenFromPaste() {
        QFETCH(QString, pasted);
        QFETCH(QString, token);
        QCOMPARE(account_rules::tokenFromPaste(pasted), token);
    }

    // Tries a bad address first and then a good one on the same card, so it also shows that a
    // rejected entry does not block the next submit.
    void forgotPasswordSendsAndShowsTheGreenMessage() {
        ScreenHarness h(ok, QStringLiteral("superadmin"));
        ForgotPasswordScreen screen(h.context().app, AccountsService(h.client()));
        child<QLineEdit>(&screen, "forgotEmail")->setText(QStringLiteral("not an address"));
        screen.submit();
        QCOMPARE(child<QLabel>(&screen, "forgotEmailMessage")->text(),
                 QStringLiteral("Invalid email address"));
        // The bad address is stopped on the card: not one request of any kind has gone out by now.
        QCOMPARE(h.fake.requests().size(), 0);

        child<QLineEdit>(&screen, "forgotEmail")->setText(QStringLiteral("ada@brenmoor.ng"));
        screen.submit();
        // Must be checked straight after submit(), before the reply can put the normal text back.
        QCOMPARE(child<QPushButton>(&screen, "forgotSubmit")->text(), QStringLiteral("Sending..."));
        // isVisibleTo() asks whether the label would show if the card were shown, so the test
        // works without opening a window.
        QTRY_VERIFY(child<QLabel>(&screen, "forgotDone")->isVisibleTo(&screen));
        QCOMPARE(bodyOf(h.requestsTo("/auth/forgot-password").first()).value("email").toString(),
                 QStringLiteral("ada@brenmoor.ng"));
        child<QPushButton>(&screen, "forgotDoneBack")->click();
        QTRY_COMPARE(h.f.router().currentLocation(), QStringLiteral("/login"));
    }

    // A failure of the service must show its own message and must not bring up the green
    // confirmation as well.
    void forgotPasswordShowsTheRefusal() {
        ScreenHarness h(
            [](const FakeService::Request&) {
                // Status 503 makes the request fail, while the body still carries a message fit
                // for the user.
                return FakeService::Reply{503, R"({"data":null,"message":"Mail is off."})"};
            },
            QStringLiteral("superadmin"));
        ForgotPasswordScreen screen(h.context().app, AccountsService(h.client()));
        child<QLineEdit>(&screen, "forgotEmail")->setText(QStringLiteral("ada@brenmoor.ng"));
        screen.submit();
        QTRY_COMPARE(failureText(&screen), QStringLiteral("Mail is off."));
        QVERIFY(!child<QLabel>(&screen, "forgotDone")->isVisibleTo(&screen));
    }

    // The number is the position in the role box: 0 is admin, 1 is superadmin. Only an admin has
    // an admin type to send.
    void inviteAsSuperadminSendsNoAdminType_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QJsonValue>("adminType");
        QTest::newRow("admin") << 0 << QJsonValue(QStringLiteral("admin_accounting"));
        QTest::newRow("superadmin") << 1 << QJsonValue(QJsonValue::Null);
    }

    // Picks a type before the role, so in the superadmin row the hidden type box has already been
    // set to Accounting, and that choice must not slip into the request.
    void inviteAsSuperadminSendsNoAdminType() {
        QFETCH(int, role);
        QFETCH(QJsonValue, adminType);
        ScreenHarness h(ok, QStringLiteral("superadmin"));
        SendInviteScreen screen(h.context().app, AccountsService(h.client()));
        child<QLineEdit>(&screen, "inviteEmail")->setText(QStringLiteral("bola@brenmoor.ng"));
        child<QComboBox>(&screen, "inviteType")->setCurrentIndex(1);  // Accounting
        child<QComboBox>(&screen, "inviteRole")->setCurrentIndex(role);
        // The type box is shown for an admin only, since a superadmin has no type.
        QCOMPARE(child<QComboBox>(&screen, "inviteType")->isVisibleTo(&screen), role == 0);
        screen.submit();
        QTRY_VERIFY(child<QLabel>(&screen, "inviteDone")->isVisibleTo(&screen));
        const QJsonObject sent = bodyOf(h.requestsTo("/auth/invite").first());
        // A JSON null differs from a missing key, which reads as undefined. For a superadmin the
        // key must therefore be present with the value null.
        QCOMPARE(sent.value("admin_type"), adminType);
        QCOMPARE(sent.value("role").toString(),
                 role == 0 ? QStringLiteral("admin") : QStringLiteral("superadmin"));
        // "Send Another Invite" brings the form back as it was left.
        child<QPushButton>(&screen, "inviteAnother")->click();
        // The address survives the trip to the confirmation and back, so the next invitation
        // starts from the last one.
        QCOMPARE(child<QLineEdit>(&screen, "inviteEmail")->text(),
                 QStringLiteral("bola@brenmoor.ng"));
        QVERIFY(!child<QLabel>(&screen, "inviteDone")->isVisibleTo(&screen));
    }
};

QTEST_MAIN(TestAccountCards)
#include "tst_account_cards.moc"
