/*
 * Checks the formatters, the office clock, exact number entry and the draft store as Qt code calls
 * them. Functions ending in _data fill a table, and the test of the same name then runs once per
 * row, reading its inputs with QFETCH and its expected values by column name. The time zone set
 * before the first test holds for the whole process, and the office time rows depend on it. Number
 * entry is followed through a real post to a local fake service, while drafts go through a storage
 * file in a temporary directory.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include "fake_service.h"
#include "frame/format/draft_store.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "frame/office_clock.h"
#include "service/service_client.h"
#include "service/session.h"
#include "shell/local_storage.h"

using namespace brenmoor::frame;

// The rules themselves are tested with common/; these cases check the Qt side hands them the
// right values (numbers as JSON brings them, text, the office clock). The machine is put in a
// zone far from the office's, where the two calendars differ late in the evening.
class TestFormatters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dates_data();
    void dates();
    void officeTime_data();
    void officeTime();
    void clockStartingOnADay();
    void money_data();
    void money();
    void exactNumbers_data();
    void exactNumbers();
    void drafts();
};

void TestFormatters::dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dayMonth");
    QTest::newRow("date-time in UTC") << "2025-03-05T14:00:00Z"
                                      << "5 Mar 2025"
                                      << "5 Mar";
    // The day is taken as written, not converted: 23:30 at -05:00 is 04:30 UTC on the 6th, yet the
    // 5th is expected.
    QTest::newRow("late UTC evening") << "2025-03-05T23:30:00-05:00"
                                      << "5 Mar 2025"
                                      << "5 Mar";
    QTest::newRow("plain date") << "2026-12-31"
                                << "31 Dec 2026"
                                << "31 Dec";
    // Text that is not in ISO form comes back unchanged from both formatters instead of being
    // guessed at or blanked.
    QTest::newRow("other form") << "05/03/2025"
                                << "05/03/2025"
                                << "05/03/2025";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestFormatters::dates() {
    QFETCH(QString, text);
    QTEST(formatDate(text), "date");
    QTEST(formatDayMonth(text), "dayMonth");
}

// Qt Test runs this once before the first test and its data. tzset makes the C library read TZ
// again; without it the Qt::LocalTime row in officeTime_data could be built in the zone of the
// machine running the tests.
void TestFormatters::initTestCase() {
    qputenv("TZ", "America/New_York");
    tzset();
}

void TestFormatters::officeTime_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");
    // 23:30 in New York on the 5th is already 05:30 on the 6th in the office.
    QTest::newRow("machine evening")
        << QDateTime(QDate(2025, 3, 5), QTime(23, 30), Qt::LocalTime).toUTC() << QDate(2025, 3, 6)
        << "6 Mar 2025, 5:30 am";
    // With the office one hour ahead of UTC, 22:59 UTC is 23:59 on the same day. The next row, one
    // minute later, must already show the 6th.
    QTest::newRow("UTC just before office midnight")
        << QDateTime(QDate(2025, 3, 5), QTime(22, 59), Qt::UTC) << QDate(2025, 3, 5)
        << "5 Mar 2025, 11:59 pm";
    QTest::newRow("UTC just after office midnight")
        << QDateTime(QDate(2025, 3, 5), QTime(23, 0), Qt::UTC) << QDate(2025, 3, 6)
        << "6 Mar 2025, 12:00 am";
}

void TestFormatters::officeTime() {
    QFETCH(QDateTime, moment);
    const OfficeClock clock = OfficeClock::fixedAt(moment);
    QTEST(clock.today(), "today");
    QCOMPARE(clock.todayText(), clock.today().toString(Qt::ISODate));
    // The offset is in seconds, so 3600 is one hour ahead of UTC.
    QCOMPARE(clock.now().offsetFromUtc(), 3600);
    // ISO text of a UTC moment ends in Z, which marks it for conversion to office time, unlike the
    // text without a zone below.
    QTEST(formatDateTime(moment.toUTC().toString(Qt::ISODate)), "shown");
    // A text without zone is office time already.
    QCOMPARE(formatDateTime(QStringLiteral("2025-03-05T14:00:00")),
             QStringLiteral("5 Mar 2025, 2:00 pm"));
    QCOMPARE(formatDateTime(QString()), QString());
    QCOMPARE(formatDayMonthRange(QDate(2025, 3, 10), QDate(2025, 3, 16)),
             QStringLiteral("10 Mar \u2013 16 Mar"));
}

void TestFormatters::clockStartingOnADay() {
    // As the service's --today: the day is the one named, the time of day the machine's.
    const OfficeClock clock = OfficeClock::startingOn(QDate(2026, 11, 25));
    // Read after the fixed-day clock is made, so the two times of day differ by the moment that
    // passes between the calls.
    const QDateTime real = OfficeClock().now();
    QCOMPARE(clock.today(), QDate(2026, 11, 25));
    // The second half covers midnight falling between the two readings: 23:59:59 against 00:00:00
    // differs by 86399 seconds, which is over 86340 and so still counts as close.
    QVERIFY(qAbs(clock.now().time().secsTo(real.time())) < 60 ||
            qAbs(clock.now().time().secsTo(real.time())) > 86400 - 60);
}

void TestFormatters::money_data() {
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("twoDecimals");
    QTest::addColumn<QString>("currency");
    QTest::newRow("JSON number") << QVariant(1350.5) << "\u20a61,350.5"
                                 << "\u20a61,350.50"
                                 << "\u20a61,350.50";
    QTest::newRow("text") << QVariant(QStringLiteral("450000")) << "\u20a6450,000"
                          << "\u20a6450,000.00"
                          << "\u20a6450,000.00";
    // The two-decimal and currency forms differ only here: the minus stands after the naira sign
    // in one and before it in the other.
    QTest::newRow("negative") << QVariant(-1234.5) << "\u20a6-1,234.5"
                              << "\u20a6-1,234.50"
                              << "-\u20a61,234.50";
    // An invalid QVariant, as for a missing amount, is shown as zero and not as an empty text.
    QTest::newRow("nothing") << QVariant() << "\u20a60"
                             << "\u20a60.00"
                             << "\u20a60.00";
}

void TestFormatters::money() {
    QFETCH(QVariant, amount);
    QTEST(nairaGrouped(amount), "grouped");
    QTEST(nairaTwoDecimals(amount), "twoDecimals");
    QTEST(nairaCurrency(amount), "currency");
    QCOMPARE(groupedNumber(1234567), QStringLiteral("1,234,567"));
}

void TestFormatters::exactNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("money");       // naira, else a three-decimal rate or quantity
    QTest::addColumn<QByteArray>("sent");  // the number in the request body; empty: refused
    QTest::newRow("kobo") << "1234.56" << true << QByteArray("1234.56");
    QTest::newRow("a tenth") << "0.1" << true << QByteArray("0.1");
    // In binary floating point 0.29 * 100 comes to just under 29, so cutting it to whole kobo
    // would lose one.
    QTest::newRow("0.29") << "0.29" << true << QByteArray("0.29");
    QTest::newRow("largest usual") << "99999999.99" << true << QByteArray("99999999.99");
    // A JSON number carries no trailing zeros, so 1500.10 is sent as 1500.1 and, in the next row,
    // 1500.00 as 1500.
    QTest::newRow("trailing zero") << "1500.10" << true << QByteArray("1500.1");
    QTest::newRow("whole with zeros") << "1500.00" << true << QByteArray("1500");
    QTest::newRow("blanks around") << " 7 " << true << QByteArray("7");
    QTest::newRow("negative") << "-0.50" << true << QByteArray("-0.5");
    // The double nearest to 1.005 lies slightly below it, so rounding that double would give 1.00.
    // Expecting 1.01 means the typed decimal digits decide.
    QTest::newRow("past the kobo, rounded") << "1.005" << true << QByteArray("1.01");
    QTest::newRow("thousands separator") << "1,234.5" << true << QByteArray();
    QTest::newRow("no number") << "abc" << true << QByteArray();
    QTest::newRow("empty") << "" << true << QByteArray();
    // Thirteen digits before the point and two after make 15, the most a double is sure to give
    // back unchanged. The next row has 16 and is refused.
    QTest::newRow("15 digits") << "9999999999999.99" << true << QByteArray("9999999999999.99");
    QTest::newRow("16 digits") << "12345678901234.56" << true << QByteArray();
    // The limit concerns significant digits: this has 17 digits but only one that is not a
    // trailing zero. The exponent form is how the number is written into the body.
    QTest::newRow("few digits, large") << "10000000000000000" << true << QByteArray("1e+16");
    // In kobo this is 10^19, more than a signed 64-bit integer holds (about 9.22 * 10^18). The row
    // above makes 10^18, which fits.
    QTest::newRow("beyond kobo range") << "100000000000000000" << true << QByteArray();
    QTest::newRow("rate") << "450.125" << false << QByteArray("450.125");
    QTest::newRow("quantity") << "1.5" << false << QByteArray("1.5");
    // Twelve digits and three decimals again make 15; the last row, with thirteen and three, is
    // refused.
    QTest::newRow("rate, 15 digits")
        << "999999999999.999" << false << QByteArray("999999999999.999");
    QTest::newRow("rate, round") << "1000000000000" << false << QByteArray("1000000000000");
    QTest::newRow("rate, 16 digits") << "1234567890123.456" << false << QByteArray();
}

// What reaches the service: the body as the service client writes it, read off the wire.
void TestFormatters::exactNumbers() {
    QFETCH(QString, typed);
    QFETCH(bool, money);
    QFETCH(QByteArray, sent);
    const std::optional<QJsonValue> number =
        money ? ExactNumber::money(typed) : ExactNumber::decimal(typed);
    // An empty expected text stands for a refusal, so a number must come back exactly when the row
    // has bytes to send.
    QCOMPARE(number.has_value(), !sent.isEmpty());
    if (!number)
        return;
    // Locals are destroyed in reverse order, so the client goes before the session it uses, the
    // session before its storage, and the directory last.
    QTemporaryDir dir;
    brenmoor::LocalStorage storage(dir.filePath(QStringLiteral("s.json")));
    brenmoor::Session session(storage);
    brenmoor::test::FakeService service;
    brenmoor::ServiceClient client(service.baseUrl(), session);
    client.post(QStringLiteral("/products"), QJsonObject{{QStringLiteral("v"), *number}});
    // The post only completes while events are handled; QTRY_COMPARE keeps the event loop running
    // until the fake has the request or the wait times out.
    QTRY_COMPARE(service.requests().size(), 1);
    // The raw bytes are compared, because parsing the body first would make 1500.1 and 1500.10
    // look the same.
    QCOMPARE(service.requests().first().body, "{\"v\":" + sent + "}");
}

void TestFormatters::drafts() {
    QTemporaryDir dir;
    brenmoor::LocalStorage storage(dir.filePath(QStringLiteral("s.json")));
    DraftStore drafts(storage);
    const QJsonObject draft{{"lines", QJsonArray{1, 2}}, {"note", "x"}};
    drafts.save(QStringLiteral("budget-draft-2026-9"), draft);
    // The text is compact JSON under the very key given to save. QJsonObject keeps its keys
    // sorted, so "lines" comes before "note" whatever order they were inserted in.
    QCOMPARE(storage.item(QStringLiteral("budget-draft-2026-9")).value(),
             QStringLiteral(R"({"lines":[1,2],"note":"x"})"));
    QCOMPARE(drafts.load(QStringLiteral("budget-draft-2026-9")).value(), QJsonValue(draft));
    // A draft need not be an object: a bare number is also saved and read back as the same value.
    drafts.save(QStringLiteral("n"), 42);
    QCOMPARE(drafts.load(QStringLiteral("n")).value(), QJsonValue(42));
    // Written past the draft store, since save only produces valid JSON. Unreadable text and a
    // missing key both load as no draft.
    storage.setItem(QStringLiteral("broken"), QStringLiteral("{not json"));
    QVERIFY(!drafts.load(QStringLiteral("broken")));
    QVERIFY(!drafts.load(QStringLiteral("absent")));
    drafts.clear(QStringLiteral("budget-draft-2026-9"));
    QVERIFY(!drafts.load(QStringLiteral("budget-draft-2026-9")));
}

// No widgets are used here, so a core application without a display is enough; it still supplies
// the event loop the requests need.
QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
