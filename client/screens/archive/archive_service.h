#pragma once

#include <QString>

namespace brenmoor {
class ServiceClient;
class ServiceReply;
}  // namespace brenmoor

namespace brenmoor::screens {

// The archive's calls: the deleted records of every kind, and a record's restore.
class ArchiveService {
public:
    explicit ArchiveService(ServiceClient& client) : client_(client) {}

    ServiceReply* list();
    ServiceReply* restore(const QString& kind, qint64 id);

private:
    ServiceClient& client_;
};

}  // namespace brenmoor::screens
