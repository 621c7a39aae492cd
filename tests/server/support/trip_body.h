#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fleet::test {

// The body of a trip create or update as the week screen sends it: the trip's day, shipment,
// truck and driver, 300 of each product, 100 km on two legs and the screen's usual other
// members. A test sets on the result only what it is about.
nlohmann::json tripBody(const std::string& date, const std::string& shipment, long long truckId,
                        long long driverId, const std::vector<long long>& products,
                        const nlohmann::json& kilometer = 100);

}  // namespace fleet::test
