/*
 * Decides from a truck's open records whether its status changes.
 */
#include "server/domain/maintenance/truck_status.h"

namespace fleet::domain::maintenance {

bool isOpenRecord(bool hasBackToServiceDate, const std::string& repairStatus) {
    return !hasBackToServiceDate && repairStatus != "completed";
}

std::string truckStatusAfter(const std::string& current, bool recordOpened, bool anyOpen) {
    if (current == "active" && recordOpened) {
        return "maintenance";
    }
    // An active truck whose open records were not written by this change falls through both tests
    // and stays active.
    if (current == "maintenance" && !anyOpen) {
        return "active";
    }
    return current;
}

}  // namespace fleet::domain::maintenance
