/*
 * Tallies answered requests and writes the tallies out as Prometheus text. record() adds one
 * request to the counter of its method, route and status and to the shared duration histogram, and
 * render() reads both. One mutex covers all the tallies, so a rendered text never shows a request
 * half recorded.
 */
#include "server/http/request_metrics.h"

#include <cstdio>

namespace fleet::http {

namespace {
// Label values are route patterns and method names, which hold no quote or backslash; escape
// them anyway so the text stays well formed.
std::string label(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        // A raw line break would end the sample line early, so it becomes a space.
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
}  // namespace

void RequestMetrics::record(const std::string& method, const std::string& route, int status,
                            std::chrono::steady_clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    std::lock_guard lock(mutex_);
    ++counts_[{method, route, status}];
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        // The buckets are cumulative, as the format wants: 0.03 s adds to the 0.05 bucket and to
        // the six above it. A request over 10 s adds to none and shows only in the total.
        if (seconds <= kBuckets[i]) {
            ++buckets_[i];
        }
    }
    ++total_;
    seconds_ += seconds;
}

std::string RequestMetrics::render() const {
    std::lock_guard lock(mutex_);
    std::string out;
    out += "# HELP fleet_http_requests_total Requests answered, by method, route and status.\n";
    out += "# TYPE fleet_http_requests_total counter\n";
    for (const auto& [key, count] : counts_) {
        const auto& [method, route, status] = key;
        out += "fleet_http_requests_total{method=\"" + label(method) + "\",route=\"" +
               label(route) + "\",status=\"" + std::to_string(status) + "\"} " +
               std::to_string(count) + '\n';
    }
    out += "# HELP fleet_http_request_duration_seconds Time from routing to the answer sent.\n";
    out += "# TYPE fleet_http_request_duration_seconds histogram\n";
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        // The counts are already cumulative, so they are written without summing.
        out += "fleet_http_request_duration_seconds_bucket{le=\"" + number(kBuckets[i]) + "\"} " +
               std::to_string(buckets_[i]) + '\n';
    }
    // The +Inf bucket has to equal the _count sample; both come from total_.
    out +=
        "fleet_http_request_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(total_) + '\n';
    out += "fleet_http_request_duration_seconds_sum " + number(seconds_) + '\n';
    out += "fleet_http_request_duration_seconds_count " + std::to_string(total_) + '\n';
    return out;
}

}  // namespace fleet::http
