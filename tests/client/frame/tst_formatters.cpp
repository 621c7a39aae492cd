#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "frame/format/draft_store.h"
#include "frame/format/formatters.h"
#include "shell/local_storage.h"

using namespace brenmoor::frame;

// The rules themselves are tested with common/; these cases check the Qt side hands them the
// right values (numbers as JSON brings them, text, the local clock).
class TestFormatters : public QObject {
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
    void today();
    void money_data();
    void money();
    void drafts();
};

void TestFormatters::dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dayMonth");
    QTest::newRow("date-time in UTC") << "2025-03-05T14:00:00Z"
                                      << "5 Mar 2025"
                                      << "5 Mar";
    QTest::newRow("late UTC evening") << "2025-03-05T23:30:00-05:00"
                                      << "5 Mar 2025"
                                      << "5 Mar";
    QTest::newRow("plain date") << "2026-12-31"
                                << "31 Dec 2026"
                                << "31 Dec";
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

void TestFormatters::today() {
    const QDateTime local(QDate(2025, 3, 5), QTime(23, 59), Qt::LocalTime);
    QCOMPARE(todayText(local), QStringLiteral("2025-03-05"));
    // A moment with its zone is shown on the local clock.
    const QDateTime moment = QDateTime(QDate(2025, 3, 5), QTime(13, 7), Qt::UTC).toLocalTime();
    const int h = moment.time().hour();
    const QString expected = QStringLiteral("%1, %2:%3 %4")
                                 .arg(formatDate(moment.date().toString(Qt::ISODate)))
                                 .arg(h % 12 == 0 ? 12 : h % 12)
                                 .arg(moment.time().minute(), 2, 10, QLatin1Char('0'))
                                 .arg(h < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
    QCOMPARE(formatDateTime(QStringLiteral("2025-03-05T13:07:00Z")), expected);
    QCOMPARE(formatDateTime(QStringLiteral("2025-03-05T14:00:00")),
             QStringLiteral("5 Mar 2025, 2:00 pm"));
    QCOMPARE(formatDateTime(QString()), QString());
    QCOMPARE(formatDayMonthRange(QDate(2025, 3, 10), QDate(2025, 3, 16)),
             QStringLiteral("10 Mar \u2013 16 Mar"));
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
    QTest::newRow("negative") << QVariant(-1234.5) << "\u20a6-1,234.5"
                              << "\u20a6-1,234.50"
                              << "-\u20a61,234.50";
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

void TestFormatters::drafts() {
    QTemporaryDir dir;
    brenmoor::LocalStorage storage(dir.filePath(QStringLiteral("s.json")));
    DraftStore drafts(storage);
    const QJsonObject draft{{"lines", QJsonArray{1, 2}}, {"note", "x"}};
    drafts.save(QStringLiteral("budget-draft-2026-9"), draft);
    QCOMPARE(storage.item(QStringLiteral("budget-draft-2026-9")).value(),
             QStringLiteral(R"({"lines":[1,2],"note":"x"})"));
    QCOMPARE(drafts.load(QStringLiteral("budget-draft-2026-9")).value(), QJsonValue(draft));
    drafts.save(QStringLiteral("n"), 42);
    QCOMPARE(drafts.load(QStringLiteral("n")).value(), QJsonValue(42));
    storage.setItem(QStringLiteral("broken"), QStringLiteral("{not json"));
    QVERIFY(!drafts.load(QStringLiteral("broken")));
    QVERIFY(!drafts.load(QStringLiteral("absent")));
    drafts.clear(QStringLiteral("budget-draft-2026-9"));
    QVERIFY(!drafts.load(QStringLiteral("budget-draft-2026-9")));
}

QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
