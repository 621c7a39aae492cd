/*
 * Turns the arguments into one JSON object without checking them, so repeated product ids or a
 * null distance stay in the body as given.
 */
#include "tests/server/support/trip_body.h"

namespace fleet::test {

nlohmann::json tripBody(const std::string& date, const std::string& shipment, long long truckId,
                        long long driverId, const std::vector<long long>& products,
                        const nlohmann::json& kilometer) {
    // Starting as an array keeps an empty product list as [], where a default json value would be
    // null.
    nlohmann::json lines = nlohmann::json::array();
    for (const long long product : products) {
        lines.push_back({{"product_id", product}, {"quantity", 300}});
    }
    // The distance is per leg: 100 with trip_leg 2 makes 200 km.
    return {{"date", date},         {"waybill_number", shipment},
            {"truck_id", truckId},  {"driver_id", driverId},
            {"products", lines},    {"kilometer", kilometer},
            {"diesel", 120.5},      {"customer", "Shoprite Lekki"},
            {"location", "Lekki"},  {"loading_location", ""},
            {"capacity", nullptr},  {"cod_status", "pending"},
            {"loaded_at", nullptr}, {"notes", ""},
            {"trip_leg", 2},        {"no_of_trip", 1}};
}

}  // namespace fleet::test
