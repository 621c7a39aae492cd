#include "server/api/shared/sql_query.h"

#include "server/api/shared/row_reader.h"

namespace fleet::api {

SqlQuery& SqlQuery::append(const std::string& fixedText) {
    text_ += fixedText;
    return *this;
}

SqlQuery& SqlQuery::bind(std::string value) {
    values_.push_back(Value{true, std::move(value), 0});
    return *this;
}

SqlQuery& SqlQuery::bind(long long value) {
    values_.push_back(Value{false, {}, value});
    return *this;
}

SqlQuery& SqlQuery::bind(const std::optional<std::string>& value) {
    values_.push_back(Value{true, value.value_or(""), 0, value ? soci::i_ok : soci::i_null});
    return *this;
}

SqlQuery& SqlQuery::bind(const std::optional<long long>& value) {
    values_.push_back(Value{false, {}, value.value_or(0), value ? soci::i_ok : soci::i_null});
    return *this;
}

void SqlQuery::bindAll(soci::statement& st) const {
    // SOCI binds by reference; the deque keeps the values where they are.
    auto& values = const_cast<std::deque<Value>&>(values_);
    for (auto& value : values) {
        if (value.isText) {
            st.exchange(soci::use(value.text, value.indicator));
        } else {
            st.exchange(soci::use(value.number, value.indicator));
        }
    }
}

void SqlQuery::run(soci::session& sql) const {
    soci::statement st(sql);
    bindAll(st);
    st.alloc();
    st.prepare(text_);
    st.define_and_bind();
    st.execute(true);
}

void SqlQuery::each(soci::session& sql, const std::function<void(const soci::row&)>& onRow) const {
    soci::row row;
    soci::statement st(sql);
    bindAll(st);
    st.exchange(soci::into(row));
    st.alloc();
    st.prepare(text_);
    st.define_and_bind();
    if (st.execute(true)) {
        do {
            onRow(row);
        } while (st.fetch());
    }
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
