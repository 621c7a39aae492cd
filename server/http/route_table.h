#pragma once

#include <cstddef>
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

private:
    struct Segment {
        bool param = false;
        std::string text;  // the literal in lower case, or the parameter's name
    };
    struct Route {
        restinio::http_method_id_t method;
        std::vector<Segment> segments;
    };

    std::vector<Route> routes_;
};

}  // namespace fleet::http
