#pragma once

#include <string>
#include <string_view>

namespace fleet::http {

// The id that ties a request's log line to its answer (X-Request-Id). A balancer in front may
// give one (nginx's $request_id), so its log and ours name the same request; an id that is
// missing, too long or holds anything but letters, digits, '.', '_' and '-' is replaced by a
// new one, so nothing a caller sends can forge or break a log line.
class RequestId {
public:
    static constexpr std::size_t kMaxLength = 64;

    static std::string fromCaller(std::string_view given);
    // 16 random hexadecimal digits.
    static std::string fresh();
};

}  // namespace fleet::http
