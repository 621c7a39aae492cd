#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

#include "server/api/shared/form_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api {

// One form field of a resource, declared once: how it is read, its limits and their messages,
// and the column it is stored in (the field's own name).
struct Field {
    enum class Kind { Text, Key, Choice, Money, Decimal, Integer, Boolean, Date };

    std::string name;
    Kind kind = Kind::Text;
    TextShape shape = TextShape::SingleLine;
    std::size_t maxLength = 255;
    std::size_t minLength = 0;
    std::string requiredMessage;  // empty: the field may be left out
    std::string shortMessage;     // text shorter than minLength
    std::string invalidMessage;   // a choice outside the list, a key of other characters
    std::vector<std::string> choices;
    std::optional<std::int64_t> atLeast;  // in stored units: kobo, thousandths, whole numbers
    std::string atLeastMessage;
    bool fallback = true;          // a boolean left out
    std::string references;        // a table whose live row the value must name
    std::string referenceMessage;  // also for an id that is no positive whole number
    bool isId = false;             // read as a record's id, also without `references`

    static Field text(std::string name, std::size_t maxLength,
                      TextShape shape = TextShape::SingleLine);
    // Taken exactly as typed (never trimmed into validity): a-z, 0-9 and _.
    static Field key(std::string name, std::size_t maxLength, std::string invalidMessage);
    static Field choice(std::string name, std::vector<std::string> choices,
                        std::string invalidMessage);
    static Field money(std::string name);
    static Field decimal(std::string name);
    static Field integer(std::string name);
    // A record's id (a whole number from 1) whose record the declaration checks itself.
    static Field id(std::string name, std::string invalidMessage);
    static Field boolean(std::string name, bool fallback);
    static Field date(std::string name);

    Field& required(std::string message);
    Field& shortest(std::size_t length, std::string message);
    Field& min(std::int64_t value, std::string message);
    // The value is a record's id (a whole number from 1; none is left out or null).
    Field& refersTo(std::string table, std::string message);
};

// A value read from a form, bound as text or as a whole number (kobo, thousandths, ids).
struct FieldValue {
    bool isText = true;
    std::optional<std::string> text;
    std::optional<long long> number;
};

// The values of a form in declaration order, by field name.
class FormValues {
public:
    void set(const std::string& name, FieldValue value);
    const FieldValue* find(const std::string& name) const;
    // Leaves the field out of the write.
    void erase(const std::string& name);
    const std::vector<std::pair<std::string, FieldValue>>& all() const { return values_; }
    std::optional<std::string> text(const std::string& name) const;
    std::optional<long long> number(const std::string& name) const;

private:
    std::vector<std::pair<std::string, FieldValue>> values_;
};

// Reads every declared field from the body (adding messages to `form`).
FormValues readFields(FormReader& form, const std::vector<Field>& fields);

// Checks, inside the caller's transaction, that every reference names a live row (which it
// locks against a competing delete on PostgreSQL); adds the field's message when not.
void checkReferences(soci::session& sql, FormReader& form, const std::vector<Field>& fields,
                     const FormValues& values);

void bindValue(SqlQuery& query, const FieldValue& value);
void bindValue(SqlQuery& query, std::string_view name, const FieldValue& value);

}  // namespace fleet::api
