/*
 * Gives handlers checked access to one request: its route parameters, query values, headers, JSON
 * body, time and signed-in user. The constructor parses the query string, so no context exists for
 * a malformed one, while the body is parsed and the clock read on first use and then kept. Bad
 * input leaves as an exception: NotFound for route parameters, BadRequest for the query string or
 * body as a whole, and refuse() for a single query value. user() throws until setUser() has been
 * called.
 */
#include "server/http/request_context.h"

#include <cctype>
#include <charconv>

#include "server/domain/fleet/office_calendar.h"
#include "server/http/api_error.h"

namespace fleet::http {

namespace {
constexpr std::int64_t kSmallest32 = -2'147'483'648;
constexpr std::int64_t kLargest32 = 2'147'483'647;

// Callers depend on this throwing: queryFlag() would otherwise go on and answer false for a bad
// value.
void refuse(const std::string& name, const std::string& message) {
    Validator v;
    v.add(name, message);
    v.throwIfAny();
}

std::optional<std::int64_t> parseInt(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that does not fit, so "12a" leaves ptr short of end;
    // overflow and empty text set ec. A minus sign is accepted, a plus sign or a leading blank is
    // not.
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

domain::Clock& serviceClock() {
    static domain::Clock clock = domain::systemClock();
    return clock;
}

std::optional<std::string> bearerFrom(std::optional<std::string> value) {
    if (!value) {
        return std::nullopt;
    }
    // The scheme name is case-insensitive in HTTP ("bearer", "BEARER").
    static const std::string kScheme = "bearer";
    const std::string& text = *value;
    // Needs at least eight characters: six for the scheme, a space and one more. This also keeps
    // the loop below within the text.
    if (text.size() <= kScheme.size() + 1 || text[kScheme.size()] != ' ') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) {
            return std::nullopt;
        }
    }
    // Extra spaces before the token are skipped; if nothing but spaces follows the scheme, there
    // is no token.
    const auto token = text.find_first_not_of(' ', kScheme.size());
    if (token == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(token);
}
}  // namespace

RequestContext::RequestContext(restinio::request_handle_t request,
                               std::map<std::string, std::string> params, soci::session& db)
    : request_(std::move(request)), params_(std::move(params)), db_(db) {
    try {
        const auto parsed =
            restinio::parse_query<restinio::parse_query_traits::javascript_compatible>(
                request_->header().query());
        for (const auto& [key, value] : parsed) {
            // Copied into own strings, because the parsed result is gone once the constructor
            // ends. A repeated name keeps all its values.
            query_.emplace(std::string(key), std::string(value));
        }
    } catch (const std::exception&) {
        throw BadRequest("The query string is malformed.");
    }
}

void RequestContext::useClock(domain::Clock clock) {
    // The assignment takes no lock, so it has to happen before other threads read the clock.
    serviceClock() = std::move(clock);
}

domain::TimePoint RequestContext::serviceNow() {
    return serviceClock()();
}

domain::TimePoint RequestContext::now() {
    if (!now_) {
        now_ = serviceClock()();
    }
    return *now_;
}

std::string RequestContext::nowText() {
    return domain::instantText(now());
}

brenmoor::common::Date RequestContext::today() {
    return domain::officeDate(now());
}

const std::string& RequestContext::param(const std::string& name) const {
    auto it = params_.find(name);
    if (it == params_.end()) {
        throw NotFound();
    }
    return it->second;
}

std::int64_t RequestContext::idParam(const std::string& name) const {
    const std::string& text = param(name);
    // parseInt() alone would let "-5" and "007" through, so the digits are checked first. After
    // that it can fail only on overflow, as for 9223372036854775808.
    if (text.empty() || text[0] == '0' ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        throw NotFound();
    }
    auto value = parseInt(text);
    if (!value) {
        throw NotFound();
    }
    return *value;
}

std::optional<std::string> RequestContext::query(const std::string& name) const {
    auto it = query_.find(name);
    if (it == query_.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second;
}

std::string RequestContext::queryKey() const {
    std::string key;
    for (const auto& [name, value] : query_) {
        // page=2 becomes "4:page=1:2&". The lengths keep a value that itself holds '&' or '=' from
        // reading as a further pair.
        key += std::to_string(name.size()) + ":" + name + "=" + std::to_string(value.size()) + ":" +
               value + "&";
    }
    return key;
}

std::optional<std::int64_t> RequestContext::queryInt(const std::string& name) const {
    auto text = query(name);
    if (!text) {
        return std::nullopt;
    }
    auto value = parseInt(*text);
    // The value is read in 64 bits first, so 2147483648 is seen as one too large instead of
    // wrapping.
    if (!value || *value < kSmallest32 || *value > kLargest32) {
        refuse(name, "The " + name + " must be a whole number from " + std::to_string(kSmallest32) +
                         " to " + std::to_string(kLargest32) + ".");
    }
    return value;
}

std::optional<std::int64_t> RequestContext::queryId(const std::string& name) const {
    auto text = query(name);
    if (!text) {
        return std::nullopt;
    }
    auto value = parseInt(*text);
    // Looser than idParam(): "01" is accepted here and reads as 1.
    if (!value || *value < 1) {
        refuse(name, "The " + name + " must be the id of a record (a whole number from 1).");
    }
    return value;
}

std::optional<bool> RequestContext::queryFlag(const std::string& name) const {
    auto text = query(name);
    if (!text) {
        return std::nullopt;
    }
    if (*text == "true" || *text == "1") {
        return true;
    }
    if (*text != "false" && *text != "0") {
        refuse(name, "The " + name + " filter must be true or false (or 1 or 0).");
    }
    return false;
}

const Json& RequestContext::body() {
    if (!body_) {
        const auto& text = request_->body();
        // An empty body reads as an empty object, so a request without one is not refused here.
        auto parsed = JsonBody::read(text.empty() ? std::string_view("{}") : text);
        if (parsed.tooDeep) {
            throw BadRequest("The request body nests more than " + std::to_string(kMaxJsonDepth) +
                             " levels deep.");
        }
        if (!parsed.body || !parsed.body->value().is_object()) {
            throw BadRequest("The request body is not a valid JSON object.");
        }
        // Kept only once it has passed the checks; the reference returned is good for as long as
        // this context lives.
        body_ = std::move(parsed.body);
    }
    return body_->value();
}

std::optional<std::string> RequestContext::header(const std::string& name) const {
    auto value = request_->header().opt_value_of(name);
    if (!value) {
        return std::nullopt;
    }
    return std::string(*value);
}

std::string RequestContext::clientAddress() const {
    // The peer of the TCP connection, which behind a proxy is the proxy.
    return request_->remote_endpoint().address().to_string();
}

const domain::User& RequestContext::user() const {
    if (!user_) {
        throw Unauthorized();
    }
    return *user_;
}

std::optional<std::string> RequestContext::bearerToken() const {
    if (auto token = bearerFrom(header("Authorization"))) {
        return token;
    }
    // Also tried when Authorization is present but holds no bearer token. The value goes through
    // the same parsing, so it needs the scheme word too.
    return bearerFrom(header("X-Auth-Token"));
}

}  // namespace fleet::http
