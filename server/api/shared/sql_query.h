#pragma once

#include <concepts>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <soci/soci.h>

namespace fleet::api {

// A statement whose text is put together from fixed fragments (optional filters, a whitelisted
// order) while every value from outside travels as a bound parameter.
class SqlQuery {
public:
    explicit SqlQuery(std::string text = {}) : text_(std::move(text)) {}

    // A statement of a hot write path: run through a statement the serving worker keeps
    // prepared under its text, so it is parsed and planned once per connection. On a session
    // that is not a worker's (start-up, tools, tests) it runs once, like any other.
    static SqlQuery kept(std::string text);

    // Fixed SQL text only, never a value from a request.
    SqlQuery& append(const std::string& fixedText);

    // Binds the placeholder `name` (":day", with its colon) wherever the text uses it. Values
    // bound by name go to their placeholders whatever the order of the calls; a name the text
    // lacks is a programming error, found on the first run.
    SqlQuery& bind(std::string_view name, std::string value);
    SqlQuery& bind(std::string_view name, const char* value) {
        return bind(name, std::string(value));
    }
    SqlQuery& bind(std::string_view name, const std::optional<std::string>& value);
    template <std::integral Number>
    SqlQuery& bind(std::string_view name, Number value) {
        return add(name, number(static_cast<long long>(value)));
    }
    template <std::integral Number>
    SqlQuery& bind(std::string_view name, const std::optional<Number>& value) {
        return add(name, number(value ? std::optional<long long>(*value) : std::nullopt));
    }

    // Binds the next placeholder in text order that no value is bound to by name.
    SqlQuery& bind(std::string value);
    SqlQuery& bind(const char* value) { return bind(std::string(value)); }
    // Null when empty.
    SqlQuery& bind(const std::optional<std::string>& value);
    template <std::integral Number>
    SqlQuery& bind(Number value) {
        return add({}, number(static_cast<long long>(value)));
    }
    template <std::integral Number>
    SqlQuery& bind(const std::optional<Number>& value) {
        return add({}, number(value ? std::optional<long long>(*value) : std::nullopt));
    }

    const std::string& text() const { return text_; }

    // Calls `onRow` for each result row.
    void each(soci::session& sql, const std::function<void(const soci::row&)>& onRow) const;
    // Runs a statement that answers no rows (INSERT, UPDATE, DELETE).
    void run(soci::session& sql) const;
    // The first column of the first row as a whole number (COUNT, SUM); 0 when none.
    long long scalar(soci::session& sql) const;

    struct Value {
        bool isText = true;
        std::string text;
        long long number = 0;
        soci::indicator indicator = soci::i_ok;
        std::string name;  // empty when bound by position
    };

private:
    static Value number(std::optional<long long> value);
    SqlQuery& add(std::string_view name, Value value);
    void execute(soci::session& sql, const std::function<void(const soci::row&)>* onRow) const;
    void runWith(soci::session& sql, const std::string& text, const std::deque<Value>& values,
                 const std::function<void(const soci::row&)>* onRow) const;
    std::string text_;
    std::deque<Value> values_;
    bool keptPrepared_ = false;
};

// A LIKE pattern that matches `search` as a case-insensitive substring of a LOWER()ed column,
// with the wildcards typed by the user taken literally. Use with ESCAPE '!'.
std::string containsPattern(const std::string& search);
// The ASCII lower case of a text (what both engines' LOWER() do to it).
std::string asciiLower(std::string text);

}  // namespace fleet::api
