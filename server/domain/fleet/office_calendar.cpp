#include "server/domain/fleet/office_calendar.h"

#include "common/date_format.h"

namespace fleet::domain {

brenmoor::common::Date officeToday() {
    const auto now =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return brenmoor::common::local_date(now, kOfficeUtcOffset);
}

}  // namespace fleet::domain
