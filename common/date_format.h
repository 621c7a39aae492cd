#pragma once

// How dates are shown: British English day, abbreviated month and year ("5 Mar 2025"). The text
// helpers take the dates as they arrive from the service and never shift a calendar date by a
// time zone: only date-times with a time of day are moved to local time.

#include <chrono>
#include <string>
#include <string_view>

#include "common/date.h"
#include "common/date_time.h"

namespace brenmoor::common {

// "January" … "December"; empty for a month outside 1-12.
std::string_view month_name(int month);
// "Jan" … "Dec"; empty for a month outside 1-12.
std::string_view month_abbreviation(int month);

// "5 Mar 2025".
std::string format_date(Date date);
// "5 Mar".
std::string format_day_month(Date date);
// "5 Mar – 11 Mar" (en dash), as week ranges are shown.
std::string format_day_month_range(Date first, Date last);
// "5 Mar 2025, 2:00 pm".
std::string format_date_time(DateTime local);

// The date part (before "T") of a date or date-time text as "5 Mar 2025". Empty text stays
// empty; text whose date part is not three "-"-separated numbers naming a real day is returned
// unchanged ("05/03/2025" stays as it is).
std::string format_date_text(std::string_view text);
// Like format_date_text without the year: "5 Mar".
std::string format_day_month_text(std::string_view text);
// The moment a date-time text names, on the local clock running local_offset ahead of UTC, as
// "5 Mar 2025, 2:00 pm". A text without zone is already local; a date alone is local midnight.
// Empty text stays empty; unreadable text is returned unchanged.
std::string format_date_time_text(std::string_view text, std::chrono::seconds local_offset);

// The local calendar date at `now`: the value "today" stands for.
Date local_date(std::chrono::sys_seconds now, std::chrono::seconds local_offset);
// yyyy-mm-dd of local_date, as date inputs are filled.
std::string today_text(std::chrono::sys_seconds now, std::chrono::seconds local_offset);

}  // namespace brenmoor::common
