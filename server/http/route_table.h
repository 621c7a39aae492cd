#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <restinio/all.hpp>

namespace fleet::http {

// Finds the route of a request path by comparing segments, without regular expressions. A
// pattern is literal segments and `:name` segments ("/staff/:id/status-history"); literal
// segments compare without regard to case and one trailing slash is ignored. Where several
// patterns fit, the one with a literal earliest wins ("/staff/export" before "/staff/:id"),
// whatever the order they were added in.
//
// The patterns form a tree of segments built as routes are added, so a request walks one
// branch per segment (literals before parameters, backing up where a branch ends without its
// method) and allocates nothing unless the route has parameters.
class RouteTable {
public:
    struct Match {
        enum class Kind { Found, MethodNotAllowed, NotFound };
        Kind kind = Kind::NotFound;
        std::size_t route = 0;                      // the index `add` returned, when Found
        std::map<std::string, std::string> params;  // percent-decoded, when Found
        std::string allow;                          // "GET, PUT", when MethodNotAllowed
    };

    // Returns the route's index, counted from 0 in the order added.
    std::size_t add(restinio::http_method_id_t method, std::string_view pattern);

    Match match(restinio::http_method_id_t method, std::string_view path) const;

    // Every `%` starts two hexadecimal digits.
    static bool wellEncoded(std::string_view text);

    // No route has more segments than this.
    static constexpr std::size_t kMaxSegments = 24;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Node {
        std::vector<std::pair<std::string, std::uint32_t>> literals;  // lower case, sorted
        std::uint32_t param = kNone;
        std::vector<std::size_t> routes;  // the routes ending here, in the order added
    };
    struct Route {
        restinio::http_method_id_t method;
        std::vector<std::pair<std::size_t, std::string>> params;  // segment position, name
    };
    struct Walk;

    std::uint32_t literalChild(const Node& node, std::string_view segment) const;
    bool find(std::uint32_t node, Walk& walk, std::size_t depth) const;

    std::vector<Node> nodes_{Node{}};
    std::vector<Route> routes_;
};

}  // namespace fleet::http
