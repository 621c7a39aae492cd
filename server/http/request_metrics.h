#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace fleet::http {

// Counts answered requests by method, route pattern and status, and their times in a latency
// histogram, for the Prometheus text the service publishes at /metrics. Routes are the
// patterns ("/api/v1/staff/:id"), never the paths asked for, so the series stay few whatever
// callers send; a request no route matched counts under "unmatched".
class RequestMetrics {
public:
    static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,   0.25,   0.5,   1.0,  2.5,   10.0};

    void record(const std::string& method, const std::string& route, int status,
                std::chrono::steady_clock::duration took);

    // The request families in the Prometheus text format (version 0.0.4).
    std::string render() const;

private:
    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> counts_;
    std::array<std::uint64_t, kBuckets.size()> buckets_{};
    std::uint64_t total_ = 0;
    double seconds_ = 0;
};

}  // namespace fleet::http
