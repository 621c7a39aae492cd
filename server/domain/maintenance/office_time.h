#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Maintenance log times are office-local wall-clock times, kept as `yyyy-mm-ddTHH:MM` text
// (sorts as it reads) and turned into instants only to measure time off the road.
namespace fleet::domain::maintenance {

// The stored form of a sent date-time: `yyyy-mm-ddTHH:MM`, seconds dropped. A text without
// zone is office time; one with `Z` or an offset is converted to office time. Nothing for a
// text that is not a real date and time.
std::optional<std::string> officeLocalText(std::string_view sent);
// The instant of a stored office-local text.
std::chrono::sys_seconds officeInstant(const std::string& localText);
// The office-local text of an instant (to the minute).
std::string officeLocalText(std::chrono::sys_seconds instant);
// A stored text as the service writes date-times: with the office offset,
// `yyyy-mm-ddTHH:MM:00+01:00`.
std::string withOfficeOffset(const std::string& localText);

}  // namespace fleet::domain::maintenance
