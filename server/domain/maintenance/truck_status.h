#pragma once

#include <string>

// How maintenance records move a truck between `active` and `maintenance`. A record is open
// while it has no back-to-service date and is not `completed`.
namespace fleet::domain::maintenance {

bool isOpenRecord(bool hasBackToServiceDate, const std::string& repairStatus);

// The truck's status once its records have changed. `recordOpened`: the change left an open
// record it wrote (a new or reopened log) for this truck; `anyOpen`: the truck still has an
// open record. `out_of_service` is a decision of the office and is never changed here.
std::string truckStatusAfter(const std::string& current, bool recordOpened, bool anyOpen);

}  // namespace fleet::domain::maintenance
