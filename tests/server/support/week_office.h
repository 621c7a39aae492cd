#pragma once

#include <string>
#include <vector>

#include "tests/server/support/service_fixture.h"

namespace fleet::test {

// The office of the weekly-report suites: the service pinned to Friday 20 March 2026 (week 11,
// 9–15 March, lies in the past), its owner and a logistics admin signed in, the F&V and KT
// models, a driver and one product. Each suite adds its trucks (`arrangeTrucks`, through `truck`)
// between the models and the driver, and its trips after the product (`arrangeTrips`).
class WeekOffice : public ServiceTest {
protected:
    std::vector<std::string> serviceArgs() const override { return {"--today", "2026-03-20"}; }
    void SetUp() override;

    virtual void arrangeTrucks() = 0;
    virtual void arrangeTrips() = 0;
    long long truck(const char* plate, const char* brand, long long modelId);

    // An amount as "1234.50", whether the service wrote it as a number or a string.
    static std::string money(const nlohmann::json& value);

    std::string owner, admin;
    long long fnv = 0, kt = 0, driver = 0, star = 0;
};

}  // namespace fleet::test
