#pragma once

#include <string>

#include <soci/soci.h>

namespace fleet::bench {

// Maintenance records spread evenly over the existing trucks and the last `days` days, with a
// handful of off-road reasons and one recorded service a truck, written the way the service
// writes them: each record stores the odometer its truck read on its log date, a truck with an
// open record is in maintenance, and a service sets the truck's next due kilometre. The kept
// yearly figures follow from the database's own triggers, or from the refill after a load that
// set them aside.
void generateMaintenance(soci::session& sql, long long records, long long days,
                         const std::string& now);

}  // namespace fleet::bench
