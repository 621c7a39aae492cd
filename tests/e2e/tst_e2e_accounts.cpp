/*
 * Follows an invitation from one running program to another. The mail server starts first, because
 * the service is told its port through the environment; the service then sends the mail, which is
 * read back from the server's folder. The token cut from that mail opens a second program in the
 * same process, with a storage file of its own, where the account is set up and used to sign in
 * again. The first program stays open throughout and at the end must list the new admin.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "frame/controls/side_panel.h"
#include "frame/dashboard/sidebar.h"
#include "live_service.h"
#include "screens/accounts/accept_invite_screen.h"
#include "screens/accounts/admin_management_screen.h"
#include "service/session.h"
#include "shell/app_description.h"
#include "shell/resource_table.h"
#include "ui_steps.h"

using namespace brenmoor;
using namespace brenmoor::e2e;

namespace {

// Typed into the invitation, looked for in the mail, used to sign in and at last found in the
// admin table, so these steps must share one spelling.
const QString kInvitee = QStringLiteral("amaka.accounts@brenmoor.test");
const QString kPassword = QStringLiteral("ledger-Pass-77");

// Debian's aiosmtpd as the office's mail server, on a port it picks and names in its folder.
class MailServer {
public:
    // Returns true only once the server has written its port, so port() can be used right after.
    // The folder is remembered first because port() reads from it, and it must exist already.
    // False when the process does not start, or names no port, within 30 seconds each.
    bool start(const QString& folder) {
        folder_ = folder;
        process_.start(QStringLiteral(FLEET_DEBIAN_PYTHON),
                       {QStringLiteral(FLEET_SMTP_SINK), QStringLiteral("--dir"), folder});
        if (!process_.waitForStarted(30000))
            return false;
        return QTest::qWaitFor([this]() { return port() != 0; }, 30000);
    }
    // Waits after asking the process to end, since a QProcess destroyed while still running kills
    // its process.
    ~MailServer() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    // Reads the file anew on each call. 0 stands for "not known yet": the file is missing, empty
    // or holds no number.
    quint16 port() const {
        QFile file(QDir(folder_).filePath(QStringLiteral("port")));
        return file.open(QIODevice::ReadOnly)
                   ? static_cast<quint16>(file.readAll().trimmed().toUInt())
                   : 0;
    }
    // The first mail's text, once it has arrived.
    QString firstMail() const {
        QFile file(QDir(folder_).filePath(QStringLiteral("mail-1.eml")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString folder_;
    QProcess process_;
};

// Opens a program at `location` without signing in and without waiting for a screen, so the caller
// has to wait for what it needs. Each program needs its own `storageFile` to keep its session
// apart from the others.
std::unique_ptr<Application> programAt(const QUrl& serviceUrl, const QString& storageFile,
                                       const QString& location) {
    // Built and applied to the Qt application on the first call only; later calls reuse the same
    // description, which lives until the process ends.
    static const std::optional<AppDescription> description = []() {
        QString error;
        auto built = AppDescription::build(ResourceTable::embedded(), &error);
        if (built)
            Application::applyToApplication(*built);
        return built;
    }();
    auto app = std::make_unique<Application>(
        *description, Application::Options{storageFile, serviceUrl, testDay()});
    app->window().resize(1600, 1000);
    app->start(location);
    return app;
}

}  // namespace

// A superadmin invites an accounting admin from Admin Management; the mail reaches a real SMTP
// server; the invitee opens the program with the mailed link, sets up the account, and signs
// in again later to an accounting admin's sidebar.
class TestEndToEndAccounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).mkdir(QStringLiteral("mail"));
        QVERIFY(mail_.start(dir_.filePath(QStringLiteral("mail"))));
        // Set after the mail server has named its port and before the service starts, because a
        // child process gets the environment as it stands at its start.
        qputenv("FLEET_SMTP_URL",
                QByteArray("smtp://127.0.0.1:") + QByteArray::number(mail_.port()));
        qputenv("FLEET_MAIL_FROM", "office@brenmoor.test");
        qputenv("FLEET_PUBLIC_URL", "http://127.0.0.1:8765");
        QString error;
        QVERIFY2(service_.start(dir_.path(), &error), qPrintable(error));
    }

    void inviteAcceptAndSignIn() {
        QString error;
        auto chief =
            startSignedIn(service_.baseUrl(), dir_.filePath(QStringLiteral("chief.json")), &error);
        QVERIFY2(chief, qPrintable(error));
        MainWindow& window = chief->window();
        auto* screen = openScreen<screens::AdminManagementScreen>(
            *chief, QStringLiteral("/dashboard/admin-management"));
        QVERIFY(screen);
        QVERIFY(click(
            waitFor([&]() { return buttonWithText(screen, QStringLiteral("Invite Admin")); })));
        frame::SidePanel* panel = waitFor([&]() { return openPanel(&window); });
        QVERIFY(panel);
        QVERIFY(fill(panel, QStringLiteral("Email Address"), kInvitee));
        QVERIFY(choose(field<QComboBox>(panel, QStringLiteral("Admin Type")),
                       QStringLiteral("Accounting")));
        QVERIFY(click(buttonWithText(panel, QStringLiteral("Send Invitation"))));
        QVERIFY(successShown(window, QStringLiteral("Invitation sent successfully!")));

        QString mail;
        // The assignment inside the condition keeps the text of the last read, so `mail` holds the
        // full message for the checks below when the wait ends.
        QVERIFY(QTest::qWaitFor([&]() { return !(mail = mail_.firstMail()).isEmpty(); }, kWaitMs));
        QVERIFY2(mail.contains(kInvitee), qPrintable(mail));
        // The token is letters, digits, "_" and "-", so the match ends at the first other
        // character, such as a quote or line break after the link.
        const auto link =
            QRegularExpression(QStringLiteral("brenmoor://invite/accept\\?token=[A-Za-z0-9_-]+"))
                .match(mail);
        QVERIFY(link.hasMatch());

        // The invitee's own computer: the program started with the link as its one argument.
        const QString location =
            QStringLiteral("/invite/accept?token=") + link.captured(0).section(QLatin1Char('='), 1);
        // The location keeps what follows the first "=" of the link: one ending in "?token=ab_9"
        // gives "/invite/accept?token=ab_9". The separate storage file leaves the chief signed in
        // while the invitee's program runs.
        auto invitee =
            programAt(service_.baseUrl(), dir_.filePath(QStringLiteral("amaka.json")), location);
        auto* card =
            waitFor([&]() { return invitee->window().findChild<screens::AcceptInviteScreen*>(); });
        QVERIFY(card);
        QVERIFY(fill(card, QStringLiteral("Full Name"), QStringLiteral("Amaka Obi")));
        QVERIFY(fill(card, QStringLiteral("Password"), kPassword));
        QVERIFY(fill(card, QStringLiteral("Confirm Password"), kPassword));
        // "Accept & Continue" (its ampersand written doubled for Qt).
        auto* accept = card->findChild<QAbstractButton*>(QStringLiteral("acceptSubmit"));
        QVERIFY(accept && accept->text() == QStringLiteral("Accept && Continue"));
        QVERIFY(click(accept));
        // Both are needed: the session may be signed in before the router has reached the
        // dashboard.
        QVERIFY(waitFor([&]() {
            return invitee->session().isAuthenticated() &&
                   invitee->router().currentRoute().path == QLatin1String("/dashboard");
        }));
        QCOMPARE(invitee->session().user()->adminType, std::optional<QString>("admin_accounting"));

        // Later, signed out, the new admin signs in with the chosen password.
        invitee->session().signOut();
        invitee->router().loadAsNewDocument(QStringLiteral("/login"));
        QVERIFY(signInThroughCard(*invitee, kInvitee, kPassword));
        auto* sidebar = waitFor([&]() { return invitee->window().findChild<frame::Sidebar*>(); });
        QVERIFY(sidebar);
        QStringList entries;
        // Wait for the first labels, since an empty list would satisfy the two checks for absent
        // entries below without proving anything.
        QVERIFY(QTest::qWaitFor([&]() { return !(entries = sidebar->topLevelLabels()).isEmpty(); },
                                kWaitMs));
        QVERIFY(entries.contains(QStringLiteral("Dashboard")));
        QVERIFY(entries.contains(QStringLiteral("Accounting")));
        QVERIFY(!entries.contains(QStringLiteral("Admin Management")));
        QVERIFY(!entries.contains(QStringLiteral("Settings")));

        // The chief sees the new colleague in the list.
        QVERIFY(click(buttonWithText(screen, QStringLiteral("Refresh"))));
        // The table is looked up again on every pass, so a moment without a shown table counts as
        // "not yet" and the wait goes on.
        QVERIFY(QTest::qWaitFor(
            [&]() {
                QTableView* table = shownTable(screen);
                return table && rowWith(table, kInvitee) >= 0;
            },
            kWaitMs));
    }

    void cleanupTestCase() { service_.stop(); }

private:
    // Members are destroyed in reverse order: the service, then the mail server, and last the
    // folder both of them were given.
    QTemporaryDir dir_;
    MailServer mail_;
    LiveService service_;
};

QTEST_MAIN(TestEndToEndAccounts)
#include "tst_e2e_accounts.moc"
