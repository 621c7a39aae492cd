/*
 * Wraps department reads and edits as calls on /departments and hands back the pending reply,
 * which the caller completes with then. Create and update build their JSON body through one
 * helper, so both apply the same trimming.
 */
#include "screens/personnel/department_service.h"

#include "service/service_client.h"

#include <QJsonObject>

namespace brenmoor::screens {

namespace {

QJsonObject departmentBody(const QString& name, const QString& description) {
    QJsonObject body{{QStringLiteral("name"), name.trimmed()}};
    // A name of " HR " with a description of two spaces gives a body holding only the name "HR".
    if (!description.trimmed().isEmpty())
        body.insert(QStringLiteral("description"), description.trimmed());
    return body;
}

}  // namespace

ServiceReply* DepartmentService::getAll() {
    return client_.get(QStringLiteral("/departments"));
}

ServiceReply* DepartmentService::create(const QString& name, const QString& description) {
    return client_.post(QStringLiteral("/departments"), departmentBody(name, description));
}

ServiceReply* DepartmentService::update(qint64 id, const QString& name,
                                        const QString& description) {
    return client_.put(QStringLiteral("/departments/%1").arg(id),
                       departmentBody(name, description));
}

ServiceReply* DepartmentService::remove(qint64 id) {
    return client_.del(QStringLiteral("/departments/%1").arg(id));
}

}  // namespace brenmoor::screens
