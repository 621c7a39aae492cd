/*
 * Works out how many CPUs the process can use by taking the smallest of what the scheduler and the
 * cgroup v2 quotas allow. usableCpus starts from the affinity mask, then quotaLimit climbs from
 * the process's own group to the root, handing each cpu.max line to cpusFromQuota. A file that
 * cannot be read counts as no limit, so the result is at least 1.
 */
#include "server/app/cpu_budget.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace fleet::app {

namespace {
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The process's own group under the unified hierarchy ("0::/system.slice/fleet-service.service").
std::string ownGroup() {
    std::ifstream in("/proc/self/cgroup");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("0::", 0) == 0) {
            // Drops only "0::", so the leading slash stays and the path can be appended to the
            // mount point.
            return line.substr(3);
        }
    }
    return "/";
}

std::optional<std::size_t> quotaLimit() {
    std::optional<std::size_t> limit;
    // A limit anywhere above the group binds it too; inside a container the path may not
    // exist under the mounted tree, which then is the group itself.
    std::string group = ownGroup();
    for (;;) {
        const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
        if (auto cpus = cpusFromQuota(firstLine(folder + "/cpu.max"))) {
            limit = limit ? std::min(*limit, *cpus) : *cpus;
        }
        if (group == "/" || group.empty()) {
            break;
        }
        const auto slash = group.rfind('/');
        // "/system.slice/fleet-service.service" becomes "/system.slice", then "/", whose cpu.max
        // is read before the loop ends.
        group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
    }
    return limit;
}
}  // namespace

std::optional<std::size_t> cpusFromQuota(const std::string& cpuMax) {
    std::istringstream in(cpuMax);
    std::string quota;
    long long period = 0;
    // The quota is read as a word because it may be "max".
    if (!(in >> quota >> period) || quota == "max" || period <= 0) {
        return std::nullopt;
    }
    std::size_t used = 0;
    long long amount = 0;
    try {
        amount = std::stoll(quota, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != quota.size() || amount <= 0) {
        return std::nullopt;
    }
    // Rounds up: "50000 100000" gives 149999 / 100000 = 1.
    return static_cast<std::size_t>(std::max<long long>(1, (amount + period - 1) / period));
}

std::size_t usableCpus() {
    // hardware_concurrency() may return 0 when the count is unknown.
    std::size_t cpus = std::max(1U, std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        cpus = std::max(1, CPU_COUNT(&set));
    }
    if (auto limit = quotaLimit()) {
        cpus = std::min(cpus, *limit);
    }
    return cpus;
}

}  // namespace fleet::app
