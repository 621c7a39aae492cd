#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace fleet {

// Ordered so that answers list members (and validation fields) in the order they were added.
using Json = nlohmann::ordered_json;

// A JSON number written exactly as the given decimal text (e.g. "450162.17"), never through
// binary floating point. Parsed request bodies can never contain one.
Json exactNumber(const std::string& decimalText);
// Money leaves the service as a number with exactly two decimals, written from kobo.
Json moneyJson(std::int64_t kobo);
// Rates, kilometres, litres: up to three decimals, trailing zeros dropped.
Json decimalJson(std::int64_t thousandths);

// The answer text of a JSON value, with exact numbers written as numbers.
std::string writeJson(const Json& value);
// An exact number read back as its decimal text (for callers that inspect answers in-process).
bool isExactNumber(const Json& value);
std::string exactNumberText(const Json& value);

}  // namespace fleet
