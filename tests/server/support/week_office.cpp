/*
 * Creates a test's starting records through the service and keeps their ids in members for the
 * suite. The sign-ins come first because the create calls need a token. The suite's two hooks run
 * inside this sequence, so each can use only the ids set before it.
 */
#include "tests/server/support/week_office.h"

#include <cstdio>

namespace fleet::test {

void WeekOffice::SetUp() {
    ServiceTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the setup
    // would carry on.
    if (IsSkipped()) {
        return;
    }
    owner = signInAsOwner();
    addUser("Tunde Bello", "tunde@brenmoor.test", "logistics pass 1", "admin", "admin_logistic");
    admin = signIn("tunde@brenmoor.test", "logistics pass 1");
    const auto model = [&](const char* name, const char* slug, const char* fuel) {
        return created("/truck-models",
                       {{"name", name}, {"slug", slug}, {"default_fuel_source", fuel}}, owner);
    };
    fnv = model("F&V", "fnv", "brewery");
    kt = model("KT", "kt", "yard");
    // Both model ids are set here, but driver and star are still 0.
    arrangeTrucks();
    driver = created("/staff",
                     {{"name", "Musa Bello"},
                      {"phone_number", "08030000001"},
                      {"role", "driver"},
                      {"address", "Ikeja, Lagos"},
                      {"employment_date", "2025-01-01"},
                      {"base_salary", 90000}},
                     owner);
    star = created("/products",
                   {{"name", "Star Lager 60cl"},
                    {"quantity_per_crate", 12},
                    {"product_price", 9600},
                    {"crate_price", 1500},
                    {"bottle_price", 60}},
                   owner);
    arrangeTrips();
}

// Each call creates a new brand, even when the name repeats.
long long WeekOffice::truck(const char* plate, const char* brand, long long modelId) {
    const long long brandId =
        created("/truck-brands", {{"name", brand}, {"model_id", modelId}}, owner);
    return created("/trucks",
                   {{"plate_number", plate},
                    {"brand_id", brandId},
                    {"year", 2021},
                    {"current_odometer", 1000},
                    {"status", "active"}},
                   owner);
}

std::string WeekOffice::money(const nlohmann::json& value) {
    if (value.is_number()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", value.get<double>());
        return buffer;
    }
    // A string is returned as it stands, without JSON quotes or rounding; null becomes the text
    // "null".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace fleet::test
