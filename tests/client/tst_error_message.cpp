/*
 * Checks, row by row, which text a user sees when a call fails, and the helper that lists a JSON
 * object's member names as they were written. The two belong together: the field error to show is
 * the first in the service's own order, which QJsonObject loses because it sorts its keys, so an
 * error carries the raw bytes beside the parsed body. Each row of the first table names a rule,
 * failure() builds the error for it, and rule() picks the function to call.
 */
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTest>

#include "service/error_message.h"
#include "service/json_member_order.h"
#include "service/service_error.h"

using brenmoor::FieldErrorFallback;
using brenmoor::ServiceError;

namespace {

// The raw body is kept in all cases, the parsed one only when it is a JSON object: an HTML page
// with status 502 leaves it empty. Status 0 stands for no answer at all and is the one case that
// sets a network error.
ServiceError failure(int status, const QByteArray& body) {
    ServiceError error;
    error.status = status;
    error.rawBody = body;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        error.body = doc.object();
    if (status == 0)
        error.networkError = QNetworkReply::ConnectionRefusedError;
    return error;
}

// Plain looks at the message alone. The other two look for field errors first and differ in what
// they show when those hold no text.
enum Rule { Plain, ValidationFailed, MessageOrFallback };

}  // namespace

// Lets the enum travel through QVariant, which the data column and QFETCH rely on. The macro has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Rule)

class TestErrorMessage : public QObject {
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void memberOrder_data();
    void memberOrder();
};

void TestErrorMessage::rule_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");

    // The plate comes before the brand, against the alphabet, so an implementation that walked the
    // sorted keys would show "Brand missing" and fail.
    const QByteArray fieldErrors =
        R"({"message":"The given data was invalid.","errors":{"plate_number":["Plate taken"],"brand_id":["Brand missing"]}})";
    const QByteArray emptyFirstField =
        R"({"message":"The given data was invalid.","errors":{"plate_number":[],"brand_id":["Brand missing"]}})";
    const QByteArray errorsWithoutText =
        R"({"message":"Check the form","errors":{"plate_number":[]}})";
    const QByteArray errorsWithoutTextOrMessage = R"({"errors":{}})";

    // The plain rule: message, else the action's own text.
    QTest::newRow("message shown")
        << Plain << 404 << QByteArray(R"({"message":"Truck not found"})") << "Truck not found";
    QTest::newRow("empty message")
        << Plain << 500 << QByteArray(R"({"message":""})") << "Failed to save truck";
    // A message of another JSON type counts as missing and is not turned into text.
    QTest::newRow("message not text")
        << Plain << 500 << QByteArray(R"({"message":{"a":1}})") << "Failed to save truck";
    QTest::newRow("body without message")
        << Plain << 403 << QByteArray(R"({"data":null})") << "Failed to save truck";
    QTest::newRow("no body") << Plain << 500 << QByteArray() << "Failed to save truck";
    QTest::newRow("body not JSON")
        << Plain << 502 << QByteArray("<html>Bad gateway</html>") << "Failed to save truck";
    QTest::newRow("no answer") << Plain << 0 << QByteArray() << "Failed to save truck";
    QTest::newRow("field errors ignored by the plain rule")
        << Plain << 422 << fieldErrors << "The given data was invalid.";

    // Save forms with field errors.
    QTest::newRow("first field in the answer's order")
        << ValidationFailed << 422 << fieldErrors << "Plate taken";
    QTest::newRow("trips: first field in the answer's order")
        << MessageOrFallback << 422 << fieldErrors << "Plate taken";
    // A field with an empty list is passed over and the search goes on to the next one.
    QTest::newRow("first message found")
        << ValidationFailed << 422 << emptyFirstField << "Brand missing";
    // The two rules part here: for this same body one gives a fixed text, the other the service's
    // message.
    QTest::newRow("errors without text: Validation failed")
        << ValidationFailed << 422 << errorsWithoutText << "Validation failed";
    QTest::newRow("trips: errors without text: message")
        << MessageOrFallback << 422 << errorsWithoutText << "Check the form";
    QTest::newRow("trips: errors without text or message: fallback")
        << MessageOrFallback << 422 << errorsWithoutTextOrMessage << "Failed to save truck";
    // Without an errors member the fixed "Validation failed" text does not apply, and the order is
    // again message, then fallback.
    QTest::newRow("no errors: message")
        << ValidationFailed << 409 << QByteArray(R"({"message":"Truck is on a trip"})")
        << "Truck is on a trip";
    QTest::newRow("no errors, empty message: fallback")
        << ValidationFailed << 500 << QByteArray(R"({"message":""})") << "Failed to save truck";
    QTest::newRow("field rule, no answer")
        << MessageOrFallback << 0 << QByteArray() << "Failed to save truck";
}

void TestErrorMessage::rule() {
    QFETCH(Rule, rule);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    const ServiceError error = failure(status, body);
    // Rows that expect the fallback spell out this same text, so both have to change together.
    const QString fallback = QStringLiteral("Failed to save truck");
    switch (rule) {
        case Plain:
            QCOMPARE(brenmoor::errorMessage(error, fallback), shown);
            break;
        case ValidationFailed:
            QCOMPARE(
                brenmoor::fieldErrorMessage(error, fallback, FieldErrorFallback::ValidationFailed),
                shown);
            break;
        case MessageOrFallback:
            QCOMPARE(
                brenmoor::fieldErrorMessage(error, fallback, FieldErrorFallback::MessageOrFallback),
                shown);
            break;
    }
}

void TestErrorMessage::memberOrder_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("written order")
        << QByteArray(R"({"errors":{"z":[1],"a":["x"],"m":{}}})") << QStringList{"z", "a", "m"};
    // The quoted brace and the escaped quotes must not end the string early, the errors member
    // inside the array must be skipped, and the comma in "x,y" separates nothing. The escape in
    // the first name is decoded, and a null value still counts as a member.
    QTest::newRow("after other members")
        << QByteArray(R"( { "message" : "a \"quoted\" }", "data": [1, {"errors": {"q": 1}}], )"
                      R"("errors" : { "b\u00e9" : ["x,y"] , "c" : null } } )")
        << QStringList{"bé", "c"};
    QTest::newRow("nested errors do not count")
        << QByteArray(R"({"data":{"errors":{"x":1}}})") << QStringList{};
    QTest::newRow("errors not an object") << QByteArray(R"({"errors":["a"]})") << QStringList{};
    // The name "a" is complete before the text breaks off, yet the result is empty and not a
    // partial list.
    QTest::newRow("invalid JSON") << QByteArray(R"({"errors":{"a":)") << QStringList{};
}

void TestErrorMessage::memberOrder() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, order);
    QCOMPARE(brenmoor::jsonMemberOrder(json, QStringLiteral("errors")), order);
}

// Nothing here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestErrorMessage)
#include "tst_error_message.moc"
