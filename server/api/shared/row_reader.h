#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "server/http/json.h"

// Reads columns of a dynamic result row the same way on both engines, whatever type each engine
// reports for a column (SQLite reports expressions loosely; PostgreSQL distinguishes widths).
namespace fleet::api::rows {

std::optional<std::int64_t> optInt(const soci::row& row, std::size_t index);
std::optional<std::int64_t> optInt(const soci::row& row, const std::string& column);
std::int64_t toInt(const soci::row& row, const std::string& column);
std::optional<std::string> optText(const soci::row& row, const std::string& column);
std::string text(const soci::row& row, const std::string& column);

// Null, or the value itself.
Json textOrNull(const soci::row& row, const std::string& column);
Json intOrNull(const soci::row& row, const std::string& column);
bool flag(const soci::row& row, const std::string& column);

}  // namespace fleet::api::rows
