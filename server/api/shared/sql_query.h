#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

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
    // Binds the next placeholder in text order.
    SqlQuery& bind(std::string value);
    SqlQuery& bind(long long value);
    // Null when empty.
    SqlQuery& bind(const std::optional<std::string>& value);
    SqlQuery& bind(const std::optional<long long>& value);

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
    };

private:
    void execute(soci::session& sql, const std::function<void(const soci::row&)>* onRow) const;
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
