#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/json.h"

namespace fleet::http {

// The deepest nesting of objects and arrays a body may have; every documented body needs far
// fewer levels, and the limit keeps one request's memory small.
inline constexpr std::size_t kMaxJsonDepth = 32;

// A request body parsed so that every number keeps the text the sender wrote. The tree is the
// usual `Json` (numbers with a fraction are doubles there, as always); the exact text of each
// is kept beside it for as long as the body lives, so amounts never pass through a double.
class JsonBody {
public:
    struct Parse;
    // Nothing when the text is not one valid JSON value, or nests deeper than kMaxJsonDepth.
    static std::optional<JsonBody> parse(std::string_view text);
    // The same, telling a body refused for its depth from one that is not JSON.
    static Parse read(std::string_view text);

    JsonBody(JsonBody&&) noexcept;
    JsonBody& operator=(JsonBody&&) noexcept;
    ~JsonBody();

    const Json& value() const;

private:
    struct Parsed;
    explicit JsonBody(std::unique_ptr<Parsed> parsed);
    std::unique_ptr<Parsed> parsed_;
};

struct JsonBody::Parse {
    std::optional<JsonBody> body;
    bool tooDeep = false;  // stopped at kMaxJsonDepth before building the deeper levels
};

}  // namespace fleet::http

namespace fleet {

// The decimal text of a JSON number: exactly as the sender wrote it for a member of a live
// `JsonBody` (e.g. "1350.5555", "0.10", "-9223372036854775809"), the integer's digits for a
// whole number, and the shortest round-trip text of the double for any other floating value.
// Nothing when `value` is not a number.
std::optional<std::string> numberText(const Json& value);

}  // namespace fleet
