#include "server/api/shared/sql_query.h"

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "server/api/shared/row_reader.h"
#include "server/db/database.h"

namespace fleet::api {

namespace {

using Value = SqlQuery::Value;

// One statement prepared on a session, with the values and the row it is bound to (SOCI binds
// by reference, so they live beside it).
struct Prepared {
    std::deque<Value> values;
    soci::row row;
    std::unique_ptr<soci::statement> statement;
};

// A worker's prepared statements by text (and the kinds of their values). Hot paths have few
// distinct texts (they differ by the number of lines), so the set stays small; past its
// bound a statement simply runs once.
class PreparedByText {
public:
    static constexpr std::size_t kMaxStatements = 64;

    // Made by the worker's set on first use; the statements are prepared on the session each
    // query is run with, which is the worker's own.
    explicit PreparedByText(soci::session& /*sql*/) {}

    Prepared* find(const std::string& key) {
        const auto found = items_.find(key);
        return found == items_.end() ? nullptr : found->second.get();
    }
    bool full() const { return items_.size() >= kMaxStatements; }
    Prepared* add(const std::string& key, std::unique_ptr<Prepared> prepared) {
        return items_.emplace(key, std::move(prepared)).first->second.get();
    }
    void drop(const std::string& key) { items_.erase(key); }

private:
    std::unordered_map<std::string, std::unique_ptr<Prepared>> items_;
};

std::unique_ptr<Prepared> prepare(soci::session& sql, const std::string& text,
                                  const std::deque<Value>& values, bool answersRows) {
    auto prepared = std::make_unique<Prepared>();
    prepared->values = values;
    prepared->statement = std::make_unique<soci::statement>(sql);
    soci::statement& st = *prepared->statement;
    for (auto& value : prepared->values) {
        if (value.isText) {
            st.exchange(soci::use(value.text, value.indicator));
        } else {
            st.exchange(soci::use(value.number, value.indicator));
        }
    }
    if (answersRows) {
        st.exchange(soci::into(prepared->row));
    }
    st.alloc();
    st.prepare(text);
    st.define_and_bind();
    return prepared;
}

// Runs it and reads every row, so the statement is finished (SQLite holds no read open).
void runPrepared(Prepared& prepared, const std::function<void(const soci::row&)>* onRow) {
    soci::statement& st = *prepared.statement;
    if (st.execute(true) && onRow != nullptr) {
        do {
            (*onRow)(prepared.row);
        } while (st.fetch());
    }
}

// A statement ready to bind: its text and one value per placeholder, in text order.
struct Resolved {
    std::string text;
    std::deque<Value> values;
};

bool namePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Puts the values bound by name in the places of their placeholders, and the others, in call
// order, in the places left. Each placeholder is renamed by its position (":p1", ":p2" ...), so
// a name used twice is two parameters on either engine (SQLite would join repeats into one).
// The scan skips quoted text and PostgreSQL's "::" casts, as the drivers do.
Resolved resolve(const std::string& text, const std::deque<Value>& values) {
    std::map<std::string, const Value*, std::less<>> named;
    std::deque<const Value*> positional;
    for (const Value& value : values) {
        if (value.name.empty()) {
            positional.push_back(&value);
        } else if (!named.emplace(value.name, &value).second) {
            throw std::logic_error("SQL placeholder " + value.name + " is bound twice");
        }
    }
    Resolved resolved;
    std::set<std::string, std::less<>> used;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            const std::size_t end = close == std::string::npos ? size : close + 1;
            resolved.text.append(text, i, end - i);
            i = end - 1;
            continue;
        }
        if (c != ':' || i + 1 >= size || !namePart(text[i + 1])) {
            if (c == ':' && i + 1 < size && text[i + 1] == ':') {
                resolved.text += "::";
                ++i;
                continue;
            }
            resolved.text += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < size && namePart(text[end])) {
            ++end;
        }
        const std::string name = text.substr(i, end - i);
        const Value* value = nullptr;
        if (const auto found = named.find(name); found != named.end()) {
            value = found->second;
            used.insert(name);
        } else if (!positional.empty()) {
            value = positional.front();
            positional.pop_front();
        } else {
            throw std::logic_error("SQL placeholder " + name + " has no value");
        }
        resolved.values.push_back(*value);
        resolved.text += ":p" + std::to_string(resolved.values.size());
        i = end - 1;
    }
    if (!positional.empty()) {
        throw std::logic_error("More SQL values than placeholders");
    }
    for (const auto& [name, value] : named) {
        if (!used.count(name)) {
            throw std::logic_error("SQL placeholder " + name + " is not in the statement");
        }
    }
    return resolved;
}

bool anyNamed(const std::deque<Value>& values) {
    for (const Value& value : values) {
        if (!value.name.empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

SqlQuery SqlQuery::kept(std::string text) {
    SqlQuery query(std::move(text));
    query.keptPrepared_ = true;
    return query;
}

SqlQuery& SqlQuery::append(const std::string& fixedText) {
    text_ += fixedText;
    return *this;
}

SqlQuery::Value SqlQuery::number(std::optional<long long> value) {
    return Value{false, {}, value.value_or(0), value ? soci::i_ok : soci::i_null, {}};
}

SqlQuery& SqlQuery::add(std::string_view name, Value value) {
    value.name = std::string(name);
    values_.push_back(std::move(value));
    return *this;
}

SqlQuery& SqlQuery::bind(std::string value) {
    return add({}, Value{true, std::move(value), 0, soci::i_ok, {}});
}

SqlQuery& SqlQuery::bind(const std::optional<std::string>& value) {
    return add({}, Value{true, value.value_or(""), 0, value ? soci::i_ok : soci::i_null, {}});
}

SqlQuery& SqlQuery::bind(std::string_view name, std::string value) {
    return add(name, Value{true, std::move(value), 0, soci::i_ok, {}});
}

SqlQuery& SqlQuery::bind(std::string_view name, const std::optional<std::string>& value) {
    return add(name, Value{true, value.value_or(""), 0, value ? soci::i_ok : soci::i_null, {}});
}

void SqlQuery::execute(soci::session& sql,
                       const std::function<void(const soci::row&)>* onRow) const {
    if (anyNamed(values_)) {
        const Resolved resolved = resolve(text_, values_);
        runWith(sql, resolved.text, resolved.values, onRow);
    } else {
        runWith(sql, text_, values_, onRow);
    }
}

void SqlQuery::runWith(soci::session& sql, const std::string& text, const std::deque<Value>& values,
                       const std::function<void(const soci::row&)>* onRow) const {
    auto* worker = keptPrepared_ ? db::PreparedStatements::of(sql) : nullptr;
    if (worker == nullptr) {
        runPrepared(*prepare(sql, text, values, onRow != nullptr), onRow);
        return;
    }
    // The same text may be bound with values of other kinds (a null text is still text), and a
    // statement that answers rows is bound to a row: both belong to the key.
    std::string key = onRow != nullptr ? "R" : "N";
    for (const Value& value : values) {
        key += value.isText ? 'T' : 'I';
    }
    key += '|';
    key += text;
    auto& kept = worker->get<PreparedByText>();
    Prepared* prepared = kept.find(key);
    if (prepared == nullptr) {
        if (kept.full()) {
            runPrepared(*prepare(sql, text, values, onRow != nullptr), onRow);
            return;
        }
        prepared = kept.add(key, prepare(sql, text, values, onRow != nullptr));
    } else {
        auto to = prepared->values.begin();
        for (const Value& value : values) {
            to->text = value.text;
            to->number = value.number;
            to->indicator = value.indicator;
            ++to;
        }
    }
    try {
        runPrepared(*prepared, onRow);
    } catch (...) {
        // A statement that failed part way is not trusted again; the next use prepares anew.
        kept.drop(key);
        throw;
    }
}

void SqlQuery::run(soci::session& sql) const {
    execute(sql, nullptr);
}

void SqlQuery::each(soci::session& sql, const std::function<void(const soci::row&)>& onRow) const {
    execute(sql, &onRow);
}

long long SqlQuery::scalar(soci::session& sql) const {
    long long result = 0;
    bool seen = false;
    each(sql, [&](const soci::row& row) {
        if (!seen) {
            result = rows::optInt(row, 0).value_or(0);
            seen = true;
        }
    });
    return result;
}

std::string asciiLower(std::string text) {
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string containsPattern(const std::string& search) {
    std::string pattern = "%";
    for (char c : asciiLower(search)) {
        if (c == '!' || c == '%' || c == '_') {
            pattern += '!';
        }
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace fleet::api
