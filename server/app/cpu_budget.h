#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace fleet::app {

// How many CPUs this process may really use: the CPUs it may be scheduled on, cut down by the
// CPU quota of its control group and of every group above it (a container's limit, a systemd
// unit's CPUQuota=). hardware_concurrency() counts the machine's CPUs and knows neither.
std::size_t usableCpus();

// The CPUs a cgroup v2 `cpu.max` line allows ("max 100000": no limit; "150000 100000": two,
// rounded up), or nothing when the line gives no limit or cannot be read.
std::optional<std::size_t> cpusFromQuota(const std::string& cpuMax);

}  // namespace fleet::app
