#pragma once

#include <QString>

namespace brenmoor {
class ServiceClient;
class ServiceReply;
}  // namespace brenmoor

namespace brenmoor::screens {

// The department calls. Names and descriptions are sent trimmed; a blank description is left out.
class DepartmentService {
public:
    explicit DepartmentService(ServiceClient& client) : client_(client) {}

    ServiceReply* getAll();
    ServiceReply* create(const QString& name, const QString& description);
    ServiceReply* update(qint64 id, const QString& name, const QString& description);
    ServiceReply* remove(qint64 id);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
