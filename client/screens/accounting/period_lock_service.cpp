/*
 * Maps each period lock action to one HTTP request on the shared client and hands the reply
 * straight back, without waiting for it or reading it.
 */
#include "screens/accounting/period_lock_service.h"

#include "service/service_client.h"

namespace brenmoor::screens {

ServiceReply* PeriodLockService::get() {
    return client_.get(QStringLiteral("/accounting/lock"));
}

ServiceReply* PeriodLockService::setLock(const QString& lockedUntil, const QString& reason) {
    // The date key is always present, null to open the books, whereas a blank reason is left out
    // of the body.
    QJsonObject body{{QStringLiteral("locked_until"),
                      lockedUntil.isEmpty() ? QJsonValue() : QJsonValue(lockedUntil)}};
    if (!reason.trimmed().isEmpty())
        body.insert(QStringLiteral("reason"), reason.trimmed());
    return client_.put(QStringLiteral("/accounting/lock"), body);
}

ServiceReply* PeriodLockService::grant(const QJsonObject& exception) {
    return client_.post(QStringLiteral("/accounting/lock/exceptions"), exception);
}

ServiceReply* PeriodLockService::revoke(qint64 id) {
    return client_.del(QStringLiteral("/accounting/lock/exceptions/%1").arg(id));
}

}  // namespace brenmoor::screens
