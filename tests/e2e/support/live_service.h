#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace brenmoor::e2e {

// The records of a list answer: the array itself, or the `data` of a page.
QJsonArray rowsOf(const QJsonValue& data);

// The office day every end-to-end test lives on: the service is started with --today on it and
// the program's clock on the same day, so both agree on "today" whatever the machine's date.
inline QDate testDay() {
    return {2026, 11, 25};
}

// The first superadmin every started service is given.
struct Admin {
    static QString email() { return QStringLiteral("chief@brenmoor.test"); }
    static QString password() { return QStringLiteral("e2e-Pass-2025!"); }
    static QString name() { return QStringLiteral("Chief Superadmin"); }
};

// A fleet service of the test's own on a loopback port over a fresh SQLite database, and a
// plain HTTP line to it with the superadmin's token, to check what the program sent.
class LiveService {
public:
    LiveService() = default;
    ~LiveService();
    LiveService(const LiveService&) = delete;
    LiveService& operator=(const LiveService&) = delete;

    // Starts the service over `folder`/fleet.db (with `extraArguments`, e.g. --demo-data), waits
    // until it answers and signs the superadmin in. False with `error` set when any step fails.
    bool start(const QString& folder, QString* error, const QStringList& extraArguments = {});
    void stop();

    QUrl baseUrl() const { return baseUrl_; }

    // One call as the superadmin; answers the envelope's `data`, or an undefined value when
    // the call failed or timed out. `raw` receives the body exactly as the service wrote it.
    QJsonValue get(const QString& pathAndQuery, QByteArray* raw = nullptr);
    QJsonValue post(const QString& path, const QJsonObject& body);

    // Adds an active driver on a fixed salary, as the Drivers screen would; answers its id, or 0.
    qint64 addDriver(const QString& name, const QString& phone);

private:
    QJsonValue call(const QByteArray& verb, const QString& path, const QByteArray& body,
                    QByteArray* raw, int* status = nullptr);

    QProcess process_;
    QUrl baseUrl_;
    QString token_;
};

}  // namespace brenmoor::e2e
