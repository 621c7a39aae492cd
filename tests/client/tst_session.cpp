/*
 * Checks that a Session keeps its sign-in state in a LocalStorage file and reads it back
 * correctly. A session is created unhydrated; hydrate() loads the "auth-storage" record, and from
 * then on setSession() and signOut() change the state and write it out. A restart is imitated by
 * opening the same path with new objects, and other tests plant damaged or outdated records, which
 * must lead to a signed-out session. The tests share one temporary folder, each with its own file
 * name in it.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "service/session.h"
#include "shell/local_storage.h"

using brenmoor::LocalStorage;
using brenmoor::Session;
using brenmoor::User;

namespace {

// fromJson must accept this record for the dereference to hold. The phone number is there to show
// that contact details survive being stored.
User sampleUser() {
    return *User::fromJson(QJsonObject{{"id", 7},
                                       {"name", "Ada Okafor"},
                                       {"email", "ada@brenmoor.test"},
                                       {"role", "admin"},
                                       {"admin_type", "logistics"},
                                       {"is_active", true},
                                       {"phone", "0803 000 0000"}});
}

// A record that is missing or not valid JSON gives an empty object, so the checks on its values
// fail instead of crashing.
QJsonObject storedRecord(LocalStorage& storage) {
    const auto text = storage.item(QStringLiteral("auth-storage"));
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

}  // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    // A failure in init() keeps the test function from running, so no test works with a path from
    // a folder that was never created.
    void init() { QVERIFY(m_dir.isValid()); }
    void storageSurvivesReopening();
    void unreadableStorageFileCountsAsEmpty();
    void sessionIsPersistedAfterEveryChange();
    void signInSurvivesARestart();
    void hydration_data();
    void hydration();
    void signalsFollowTheSignInState();

private:
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

void TestSession::storageSurvivesReopening() {
    // Neither "nested" nor "folder" exists yet; the storage has to create them before it can
    // write.
    const QString path = file("nested/folder/store.json");
    {
        // The scope ends this storage before the file is opened again, so the second one can know
        // only what is on disk.
        LocalStorage storage(path);
        QVERIFY(storage.setItem("auth-storage", "one"));
        QVERIFY(storage.setItem("draft", "two"));
        QVERIFY(storage.removeItem("draft"));
    }
    LocalStorage reopened(path);
    QCOMPARE(reopened.item("auth-storage"), std::optional<QString>("one"));
    QVERIFY(!reopened.item("draft"));
    QVERIFY(reopened.wasReadable());
    // The file holds the session token: only its owner may read it.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
}

void TestSession::unreadableStorageFileCountsAsEmpty() {
    const QString path = file("broken.json");
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The text breaks off in the middle of a value and cannot be parsed as JSON.
    broken.write("{\"auth-storage\": tru");
    // Closing writes out buffered bytes; otherwise the storage below might find an empty file
    // instead of a damaged one.
    broken.close();

    LocalStorage storage(path);
    QVERIFY(!storage.wasReadable());
    Session session(storage);
    session.hydrate();
    // Hydrated means that the attempt to load is over, not that a session was found. Code waiting
    // for it must not hang on a bad file.
    QVERIFY(session.isHydrated());
    QVERIFY(!session.isAuthenticated());

    // The next write replaces the damaged file with a good one.
    session.setSession("tok", sampleUser());
    // The first storage is still open here, so setSession() must have written at once and not when
    // the storage is destroyed.
    LocalStorage reopened(path);
    QVERIFY(reopened.wasReadable());
    QVERIFY(reopened.item("auth-storage"));
}

void TestSession::sessionIsPersistedAfterEveryChange() {
    LocalStorage storage(file("persist.json"));
    Session session(storage);
    session.hydrate();

    session.setSession("tok-123", sampleUser());
    QJsonObject record = storedRecord(storage);
    // The default of -1 makes a missing version fail, since toInt() alone would turn it into the
    // expected 0.
    QCOMPARE(record.value("version").toInt(-1), 0);
    QJsonObject state = record.value("state").toObject();
    QCOMPARE(state.value("token").toString(), QStringLiteral("tok-123"));
    QCOMPARE(state.value("isAuthenticated").toBool(), true);
    QCOMPARE(state.value("isHydrated").toBool(), true);
    QCOMPARE(state.value("user").toObject().value("name").toString(), QStringLiteral("Ada Okafor"));
    QCOMPARE(state.value("user").toObject().value("phone").toString(),
             QStringLiteral("0803 000 0000"));

    session.signOut();
    QVERIFY(session.isHydrated());
    state = storedRecord(storage).value("state").toObject();
    // A missing key reads as undefined, for which isNull() is false. The signed-out record must
    // therefore contain token and user as explicit nulls.
    QVERIFY(state.value("token").isNull());
    QVERIFY(state.value("user").isNull());
    // The default is true on purpose: if the key were missing, the check would fail.
    QCOMPARE(state.value("isAuthenticated").toBool(true), false);
    QCOMPARE(state.value("isHydrated").toBool(), true);
    QVERIFY(!storage.item("auth-storage")->contains(QLatin1String("tok-123")));
}

void TestSession::signInSurvivesARestart() {
    const QString path = file("restart.json");
    {
        LocalStorage storage(path);
        Session session(storage);
        session.hydrate();
        session.setSession("tok-9", sampleUser());
    }
    LocalStorage storage(path);
    Session session(storage);
    // The constructor does not read the record; callers must call hydrate() before they rely on
    // the state.
    QVERIFY(!session.isHydrated());
    session.hydrate();
    QVERIFY(session.isHydrated());
    QVERIFY(session.isAuthenticated());
    QCOMPARE(session.token(), QStringLiteral("tok-9"));
    QVERIFY(session.user());
    QCOMPARE(session.user()->name, QStringLiteral("Ada Okafor"));
    QCOMPARE(session.user()->adminType, std::optional<QString>("logistics"));
}

void TestSession::hydration_data() {
    QTest::addColumn<QString>("stored");  // empty: nothing stored
    QTest::addColumn<bool>("authenticated");

    const QString user = QStringLiteral(
        R"({"id":1,"name":"Root","email":"root@b.test","role":"superadmin","admin_type":null,"is_active":true})");
    // Builds a stored record from JSON fragments. The version is inserted as given, so "0" becomes
    // a number and "\"0\"" a JSON string, and a null token also makes the user null. All four
    // values go into one arg() call, so a percent sign in one of them is not taken for a place
    // marker.
    auto record = [&](const QString& version, const QString& token, bool auth) {
        return QStringLiteral(
                   R"({"state":{"token":%1,"user":%2,"isAuthenticated":%3,"isHydrated":false},"version":%4})")
            .arg(token, token == QLatin1String("null") ? QStringLiteral("null") : user,
                 auth ? QStringLiteral("true") : QStringLiteral("false"), version);
    };
    QTest::newRow("nothing stored") << QString() << false;
    QTest::newRow("signed in, version 0") << record("0", "\"tok\"", true) << true;
    QTest::newRow("signed out, version 0") << record("0", "null", false) << false;
    // A record of another version is dropped as a whole, even with a valid token in it.
    QTest::newRow("other version") << record("1", "\"tok\"", true) << false;
    // The version has to be the number 0; the text "0" is not converted.
    QTest::newRow("version as text") << record("\"0\"", "\"tok\"", true) << false;
    QTest::newRow("no version") << QStringLiteral(
                                       R"({"state":{"token":"tok","isAuthenticated":true}})")
                                << false;
    QTest::newRow("not JSON") << QStringLiteral("{state:") << false;
    // The stored isAuthenticated flag does not decide alone: without a token the session stays
    // signed out.
    QTest::newRow("signed in without a token")
        << QStringLiteral(
               R"({"state":{"token":null,"user":%1,"isAuthenticated":true},"version":0})")
               .arg(user)
        << false;
}

void TestSession::hydration() {
    QFETCH(QString, stored);
    QFETCH(bool, authenticated);
    LocalStorage storage(file("hydrate.json"));
    // All rows use the same file, so the record of the row before has to be removed for the
    // "nothing stored" case.
    if (stored.isEmpty())
        storage.removeItem("auth-storage");
    else
        storage.setItem("auth-storage", stored);

    Session session(storage);
    session.hydrate();
    QVERIFY(session.isHydrated());
    // Flag, token and user must agree in every case; a rejected record may not leave a token or
    // user behind.
    QCOMPARE(session.isAuthenticated(), authenticated);
    QCOMPARE(session.token().isEmpty(), !authenticated);
    QCOMPARE(session.user().has_value(), authenticated);
}

void TestSession::signalsFollowTheSignInState() {
    LocalStorage storage(file("signals.json"));
    Session session(storage);
    QSignalSpy auth(&session, &Session::authenticatedChanged);
    QSignalSpy user(&session, &Session::userChanged);
    // Nothing is stored, so this changes no state and sends neither signal.
    session.hydrate();
    session.setSession("a", sampleUser());
    User renamed = sampleUser();
    renamed.name = QStringLiteral("Ada O.");
    session.setSession("a", renamed);  // a profile edit: same sign-in, new record
    session.signOut();
    // Already signed out, so this second call must stay silent.
    session.signOut();
    // The first sign-in and the first sign-out each change the flag, which makes two. The user
    // changes at those two points and at the renaming, which makes three.
    QCOMPARE(auth.count(), 2);
    QCOMPARE(auth.at(0).at(0).toBool(), true);
    QCOMPARE(auth.at(1).at(0).toBool(), false);
    QCOMPARE(user.count(), 3);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
