/*
 * Matches request paths against patterns. Both add() and match() cut their text with the same
 * split(), so pattern and path line up segment by segment. match() goes through all routes, keeps
 * the best fit for the method and notes fits under other methods, which matter only when the
 * method itself has none. Parameters are decoded after the route is chosen, so an encoded slash
 * cannot change the number of segments.
 */
#include "server/http/route_table.h"

#include <algorithm>
#include <cctype>

namespace fleet::http {

namespace {
// A text without a leading slash gives no parts, while "/" gives one empty part, so the two do not
// match each other. "/staff/7/" gives "staff" and "7"; "/staff//" loses one slash and keeps an
// empty last part.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    if (path.empty() || path.front() != '/') {
        return parts;
    }
    path.remove_prefix(1);
    if (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    while (true) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

bool sameLiteral(std::string_view lowered, std::string_view given) {
    // The sizes are compared first because std::equal gets no end for `given` and would read past
    // a shorter one.
    return lowered.size() == given.size() &&
           std::equal(lowered.begin(), lowered.end(), given.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A `%` without two hexadecimal digits after it is copied as it stands. "%2F" becomes 2 *
        // 16 + 15 = 47, the slash.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
}  // namespace

bool RouteTable::wellEncoded(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        // "%4" fails because 0 + 2 reaches its size of 2; "%41" passes and the loop steps over
        // both digits.
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) {
            return false;
        }
        i += 2;
    }
    return true;
}

std::size_t RouteTable::add(restinio::http_method_id_t method, std::string_view pattern) {
    Route route{method, {}};
    for (const auto part : split(pattern)) {
        Segment segment;
        segment.param = !part.empty() && part.front() == ':';
        segment.text = std::string(segment.param ? part.substr(1) : part);
        // Literals must be lowered here since sameLiteral() lowers only the path's side. Parameter
        // names keep their case, as they become the keys of `params`.
        if (!segment.param) {
            std::transform(segment.text.begin(), segment.text.end(), segment.text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        route.segments.push_back(std::move(segment));
    }
    routes_.push_back(std::move(route));
    return routes_.size() - 1;
}

RouteTable::Match RouteTable::match(restinio::http_method_id_t method,
                                    std::string_view path) const {
    const auto parts = split(path);
    Match result;
    const Route* best = nullptr;
    std::vector<bool> bestLiterals;
    std::vector<const Route*> otherMethods;
    for (std::size_t index = 0; index < routes_.size(); ++index) {
        const Route& route = routes_[index];
        if (route.segments.size() != parts.size()) {
            continue;
        }
        // One flag for each segment, true for a literal. Vectors compare from the left, so
        // "/staff/export" with {true, true} beats "/staff/:id" with {true, false}. Between equal
        // flags the route added first stays, because the comparison is strict.
        std::vector<bool> literals;
        literals.reserve(parts.size());
        bool fits = true;
        for (std::size_t i = 0; i < parts.size() && fits; ++i) {
            const Segment& segment = route.segments[i];
            // An empty segment never fills a parameter, so "/staff//history" does not fit
            // "/staff/:id/history".
            fits = segment.param ? !parts[i].empty() : sameLiteral(segment.text, parts[i]);
            literals.push_back(!segment.param);
        }
        if (!fits) {
            continue;
        }
        if (route.method != method) {
            otherMethods.push_back(&route);
            continue;
        }
        // Literal-first order: compare which literals each pattern has, from the left.
        if (!best || literals > bestLiterals) {
            best = &route;
            bestLiterals = std::move(literals);
            result.route = index;
        }
    }
    if (best) {
        result.kind = Match::Kind::Found;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (best->segments[i].param) {
                // If a pattern repeats a parameter name, emplace keeps the leftmost value.
                result.params.emplace(best->segments[i].text, decoded(parts[i]));
            }
        }
        return result;
    }
    if (!otherMethods.empty()) {
        result.kind = Match::Kind::MethodNotAllowed;
        std::vector<std::string> names;
        for (const Route* route : otherMethods) {
            std::string name = route->method.c_str();
            // Several patterns can fit the path under one method, so each method is listed once,
            // in the order the routes were added.
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(std::move(name));
            }
        }
        for (const auto& name : names) {
            result.allow += (result.allow.empty() ? "" : ", ") + name;
        }
    }
    return result;
}

}  // namespace fleet::http
