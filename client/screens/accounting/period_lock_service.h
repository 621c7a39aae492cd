#pragma once

#include <QJsonObject>
#include <QString>

namespace brenmoor {
class ServiceClient;
class ServiceReply;
}  // namespace brenmoor

namespace brenmoor::screens {

// The period lock's calls: the lock with its history and exceptions, moving it, and the
// exceptions' grant and revoke.
class PeriodLockService {
public:
    explicit PeriodLockService(ServiceClient& client) : client_(client) {}

    ServiceReply* get();
    // `lockedUntil` empty: the books open.
    ServiceReply* setLock(const QString& lockedUntil, const QString& reason);
    ServiceReply* grant(const QJsonObject& exception);
    ServiceReply* revoke(qint64 id);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
