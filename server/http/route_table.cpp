/*
 * Matches a method and path to a registered route through a tree with one level per path segment.
 * add() walks or extends the tree from node 0, and the node where a pattern ends lists its routes.
 * match() splits the path the same way and walks the tree for a route with the right method; if
 * there is none, it walks again to gather the methods that would have fitted. Literals are stored
 * in lower case and kept sorted in each node, which the binary search in literalChild() relies on.
 */
#include "server/http/route_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace fleet::http {

namespace {
// Route literals are ASCII, so ASCII lowering is all a comparison needs; std::tolower would ask
// the locale for every byte of every segment compared.
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The segments of `path` into `parts`; false when it has none (no leading slash) or more than
// fit. "/" is one empty segment; one trailing slash is dropped.
template <std::size_t N>
bool split(std::string_view path, std::array<std::string_view, N>& parts, std::size_t& count) {
    // The segments are views into `path`, so its text must outlive them. "/a/b/" gives "a" and
    // "b", and "/a//b" gives "a", an empty segment and "b".
    count = 0;
    if (path.empty() || path.front() != '/') {
        return false;
    }
    path.remove_prefix(1);
    if (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    while (true) {
        // Checked before storing, so a path with more than N segments fails instead of writing
        // past the array.
        if (count == N) {
            return false;
        }
        const auto slash = path.find('/');
        parts[count++] = path.substr(0, slash);
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}

// Orders a lower-case literal before a segment as given, comparing the given one lowered.
bool literalBefore(std::string_view lowered, std::string_view given) {
    // Must agree with the order add() inserts by, or the binary search would miss literals that
    // are there. On a shared prefix the shorter text comes first.
    const std::size_t n = std::min(lowered.size(), given.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char g = lowerAscii(given[i]);
        if (lowered[i] != g) {
            return lowered[i] < g;
        }
    }
    return lowered.size() < given.size();
}

bool sameLiteral(std::string_view lowered, std::string_view given) {
    return lowered.size() == given.size() &&
           std::equal(lowered.begin(), lowered.end(), given.begin(),
                      [](char a, char b) { return a == lowerAscii(b); });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Turns "%41" into "A" and copies a broken escape such as "%4" through unchanged. A '+' stays a
// plus.
std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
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

// Accepts exactly the texts in which decoded() would find no broken escape: each '%' needs two
// hexadecimal digits after it.
bool RouteTable::wellEncoded(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) {
            return false;
        }
        i += 2;
    }
    return true;
}

// The state of one search, shared by all levels of the recursion. While `fitting` is null the
// search stops at the first route with the right method and puts it in `found`.
struct RouteTable::Walk {
    restinio::http_method_id_t method;
    std::array<std::string_view, kMaxSegments> parts;
    std::size_t count = 0;
    std::size_t found = SIZE_MAX;
    // Every route whose pattern fits, whatever its method: gathered only once none fits the
    // method, for the Allow list.
    std::vector<std::size_t>* fitting = nullptr;
};

std::size_t RouteTable::add(restinio::http_method_id_t method, std::string_view pattern) {
    std::array<std::string_view, kMaxSegments> parts;
    std::size_t count = 0;
    if (!split(pattern, parts, count)) {
        throw std::invalid_argument("route pattern must start with / and have at most " +
                                    std::to_string(kMaxSegments) +
                                    " segments: " + std::string(pattern));
    }
    Route route{method, {}};
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view part = parts[i];
        std::uint32_t next = kNone;
        if (!part.empty() && part.front() == ':') {
            // The name is kept with the route and not in the tree, so "/staff/:id" and
            // "/staff/:name" share a branch yet each fill their own name. For "/staff/:id" this
            // records position 1 and "id".
            route.params.emplace_back(i, std::string(part.substr(1)));
            next = nodes_[at].param;
            if (next == kNone) {
                next = static_cast<std::uint32_t>(nodes_.size());
                // Growing nodes_ may move its elements, so nodes_[at] is looked up again
                // afterwards and nodes refer to each other by index.
                nodes_.emplace_back();
                nodes_[at].param = next;
            }
        } else {
            std::string lowered(part);
            std::transform(lowered.begin(), lowered.end(), lowered.begin(), lowerAscii);
            next = literalChild(nodes_[at], lowered);
            if (next == kNone) {
                next = static_cast<std::uint32_t>(nodes_.size());
                nodes_.emplace_back();
                auto& literals = nodes_[at].literals;
                // Inserts at the sorted place instead of appending.
                const auto pos = std::lower_bound(
                    literals.begin(), literals.end(), lowered,
                    [](const auto& entry, const std::string& text) { return entry.first < text; });
                literals.emplace(pos, std::move(lowered), next);
            }
        }
        at = next;
    }
    routes_.push_back(std::move(route));
    // The same method and pattern added twice gives two entries here, and find() takes the earlier
    // one.
    nodes_[at].routes.push_back(routes_.size() - 1);
    return routes_.size() - 1;
}

std::uint32_t RouteTable::literalChild(const Node& node, std::string_view segment) const {
    const auto pos = std::lower_bound(node.literals.begin(), node.literals.end(), segment,
                                      [](const auto& entry, std::string_view given) {
                                          return literalBefore(entry.first, given);
                                      });
    // lower_bound gives the first literal not before the segment, which may be a different one, so
    // equality is still checked.
    if (pos != node.literals.end() && sameLiteral(pos->first, segment)) {
        return pos->second;
    }
    return kNone;
}

// Depth first, the literal branch before the parameter one, which is the literal-earliest order.
bool RouteTable::find(std::uint32_t index, Walk& walk, std::size_t depth) const {
    const Node& node = nodes_[index];
    if (depth == walk.count) {
        for (const std::size_t route : node.routes) {
            // When gathering, this never reports success, so the search goes on through all the
            // branches that fit.
            if (walk.fitting) {
                walk.fitting->push_back(route);
            } else if (routes_[route].method == walk.method) {
                walk.found = route;
                return true;
            }
        }
        return false;
    }
    const std::string_view part = walk.parts[depth];
    // A literal that leads nowhere does not end the search: if "/staff/me" has only POST and
    // "/staff/:id" has GET, a GET of "/staff/me" falls through to the parameter.
    if (const std::uint32_t next = literalChild(node, part);
        next != kNone && find(next, walk, depth + 1)) {
        return true;
    }
    // An empty segment never fills a parameter, so "/staff//notes" does not match
    // "/staff/:id/notes".
    return node.param != kNone && !part.empty() && find(node.param, walk, depth + 1);
}

RouteTable::Match RouteTable::match(restinio::http_method_id_t method,
                                    std::string_view path) const {
    Match result;
    Walk walk{method, {}, 0, SIZE_MAX, nullptr};
    if (!split(path, walk.parts, walk.count)) {
        return result;
    }
    if (find(0, walk, 0)) {
        result.kind = Match::Kind::Found;
        result.route = walk.found;
        for (const auto& [position, name] : routes_[walk.found].params) {
            // Decoded only after the split, so "a%2Fb" stays one segment and reaches the handler
            // as "a/b". Literal segments are compared undecoded.
            result.params.emplace(name, decoded(walk.parts[position]));
        }
        return result;
    }
    std::vector<std::size_t> fitting;
    // The second walk reuses the segments already split and ignores the method.
    walk.fitting = &fitting;
    find(0, walk, 0);
    if (fitting.empty()) {
        return result;
    }
    // Route numbers follow the order of add(), so sorting makes the Allow list follow it too
    // instead of the shape of the tree.
    std::sort(fitting.begin(), fitting.end());
    result.kind = Match::Kind::MethodNotAllowed;
    std::vector<std::string> names;
    for (const std::size_t route : fitting) {
        std::string name = routes_[route].method.c_str();
        // One method can fit through both a literal and a parameter pattern, but is listed once.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    for (const auto& name : names) {
        result.allow += (result.allow.empty() ? "" : ", ") + name;
    }
    return result;
}

}  // namespace fleet::http
