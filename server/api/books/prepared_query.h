#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <soci/soci.h>

namespace fleet::api::books {

// A statement of the posting path, put together like `SqlQuery` (fixed text, every value bound)
// but kept prepared on the worker's session under its text, so a post parses and plans its
// statements once per connection rather than once per request. On a session that is not a
// worker's (start-up, tools, tests) it runs once, as `SqlQuery` does.
class PreparedQuery {
public:
    explicit PreparedQuery(std::string text = {}) : text_(std::move(text)) {}

    // Fixed SQL text only, never a value from a request.
    PreparedQuery& append(const std::string& fixedText);
    // Binds the next placeholder in text order.
    PreparedQuery& bind(std::string value);
    PreparedQuery& bind(long long value);
    // Null when empty.
    PreparedQuery& bind(const std::optional<std::string>& value);
    PreparedQuery& bind(const std::optional<long long>& value);

    // Calls `onRow` for each result row.
    void each(soci::session& sql, const std::function<void(const soci::row&)>& onRow) const;
    // Runs a statement that answers no rows.
    void run(soci::session& sql) const;
    // The first column of the first row as a whole number; 0 when none.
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
};

}  // namespace fleet::api::books
