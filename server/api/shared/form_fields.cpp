/*
 * Reads a form from a list of field declarations and carries the values on to SQL. Factories and
 * chained setters build each Field; readFields() turns the body into FormValues and leaves
 * messages on the form; checkReferences() then looks up the named rows, and bindValue() passes
 * each value to a query. A refused value does not stop the reading, so one pass can gather the
 * messages of several fields. The caller must therefore look at the form's state before it writes
 * anything.
 */
#include "server/api/shared/form_fields.h"

#include <algorithm>

#include "server/api/shared/transaction.h"

namespace fleet::api {

Field Field::text(std::string name, std::size_t maxLength, TextShape shape) {
    Field field;
    field.name = std::move(name);
    field.maxLength = maxLength;
    field.shape = shape;
    return field;
}

Field Field::key(std::string name, std::size_t maxLength, std::string invalidMessage) {
    Field field = text(std::move(name), maxLength);
    field.kind = Kind::Key;
    field.invalidMessage = std::move(invalidMessage);
    return field;
}

Field Field::choice(std::string name, std::vector<std::string> choices,
                    std::string invalidMessage) {
    // Choices are read as text with a limit of 64, so a listed choice has to fit within it.
    Field field = text(std::move(name), 64);
    field.kind = Kind::Choice;
    field.choices = std::move(choices);
    field.invalidMessage = std::move(invalidMessage);
    return field;
}

namespace {
Field ofKind(std::string name, Field::Kind kind) {
    Field field;
    field.name = std::move(name);
    field.kind = kind;
    return field;
}
}  // namespace

Field Field::money(std::string name) {
    return ofKind(std::move(name), Kind::Money);
}
Field Field::decimal(std::string name) {
    return ofKind(std::move(name), Kind::Decimal);
}
Field Field::integer(std::string name) {
    return ofKind(std::move(name), Kind::Integer);
}
// Sets isId but no table, so readFields() reads the value as an id while checkReferences() passes
// over it.
Field Field::id(std::string name, std::string invalidMessage) {
    Field field = ofKind(std::move(name), Kind::Integer);
    field.isId = true;
    field.referenceMessage = std::move(invalidMessage);
    return field;
}
Field Field::date(std::string name) {
    return ofKind(std::move(name), Kind::Date);
}

Field Field::boolean(std::string name, bool fallback) {
    Field field = ofKind(std::move(name), Kind::Boolean);
    field.fallback = fallback;
    return field;
}

// The message is also the switch: an empty one leaves the field optional.
Field& Field::required(std::string message) {
    requiredMessage = std::move(message);
    return *this;
}

Field& Field::shortest(std::size_t length, std::string message) {
    minLength = length;
    shortMessage = std::move(message);
    return *this;
}

// The limit is compared with the stored number, so a least amount of 1.00 in money is 100 (kobo)
// and a least decimal of 1.5 is 1500 (thousandths).
Field& Field::min(std::int64_t value, std::string message) {
    atLeast = value;
    atLeastMessage = std::move(message);
    return *this;
}

// On an integer field this also changes the reading: the value goes through form.id() instead of
// form.integer(). It replaces a message given to id().
Field& Field::refersTo(std::string table, std::string message) {
    references = std::move(table);
    referenceMessage = std::move(message);
    return *this;
}

// A name already present gets its new value in its old place, so names stay unique and the order
// does not shift.
void FormValues::set(const std::string& name, FieldValue value) {
    for (auto& [existing, stored] : values_) {
        if (existing == name) {
            stored = std::move(value);
            return;
        }
    }
    values_.emplace_back(name, std::move(value));
}

// An erased field is gone from all(), unlike a field whose value is empty, which stays and is
// bound as null.
void FormValues::erase(const std::string& name) {
    std::erase_if(values_, [&](const auto& entry) { return entry.first == name; });
}

const FieldValue* FormValues::find(const std::string& name) const {
    for (const auto& [existing, stored] : values_) {
        if (existing == name) {
            return &stored;
        }
    }
    return nullptr;
}

// Empty for an unknown name, for a field without a value and for a number field alike; find()
// tells these apart.
std::optional<std::string> FormValues::text(const std::string& name) const {
    const auto* value = find(name);
    return value ? value->text : std::nullopt;
}

std::optional<long long> FormValues::number(const std::string& name) const {
    const auto* value = find(name);
    return value ? value->number : std::nullopt;
}

namespace {
// isText is set even when there is no value, so bindValue() still picks the bind for the right
// type.
FieldValue textValue(std::optional<std::string> text) {
    return FieldValue{true, std::move(text), std::nullopt};
}
FieldValue numberValue(std::optional<long long> number) {
    return FieldValue{false, std::nullopt, number};
}

// A key that is absent, null or "" counts as missing and adds no message here. Anything else that
// is not a valid key gets invalidMessage.
std::optional<std::string> readKey(FormReader& form, const Json& body, const Field& field) {
    auto it = body.find(field.name);
    if (it == body.end() || it->is_null() || (it->is_string() && it->get<std::string>().empty())) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        form.add(field.name, field.invalidMessage);
        return std::nullopt;
    }
    const std::string value = it->get<std::string>();
    // size() counts bytes, which equals characters here because the loop accepts ASCII alone.
    // "Kano" fails on its capital and " ab" on its space.
    bool valid = value.size() <= field.maxLength;
    for (char c : value) {
        valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    }
    if (!valid) {
        form.add(field.name, field.invalidMessage);
        return std::nullopt;
    }
    return value;
}

void requireWhenMissing(FormReader& form, const Field& field, bool present) {
    // A field that was already refused has its message. Without this test, a wrong choice, whose
    // text is reset, would be reported as missing too.
    if (!present && !field.requiredMessage.empty() && !form.failed(field.name)) {
        form.add(field.name, field.requiredMessage);
    }
}

// A value below the limit is still returned; only the message marks it as refused. No value
// passes, so a minimum does not make a field required.
std::optional<long long> atLeast(FormReader& form, const Field& field,
                                 std::optional<long long> value) {
    if (value && field.atLeast && *value < *field.atLeast) {
        form.add(field.name, field.atLeastMessage);
    }
    return value;
}
}  // namespace

FormValues readFields(FormReader& form, const std::vector<Field>& fields) {
    FormValues values;
    const Json& body = form.body();
    for (const auto& field : fields) {
        using Kind = Field::Kind;
        const bool number =
            field.kind == Kind::Money || field.kind == Kind::Decimal || field.kind == Kind::Integer;
        // An optional number left blank is settled here, before the readers below, which take
        // requiredMessage as their message and would get an empty one. It is stored as an empty
        // value, not left out, so the field is still part of the write.
        if (number && field.requiredMessage.empty() && !form.filled(field.name)) {
            values.set(field.name, numberValue(std::nullopt));
            continue;
        }
        switch (field.kind) {
            case Kind::Text: {
                auto text = form.text(field.name, field.maxLength, field.shape);
                // The length is counted in characters, not bytes. A missing text is not measured,
                // so an optional field with a minimum length may stay blank.
                if (text && field.minLength > 0 && characterCount(*text) < field.minLength) {
                    form.add(field.name, field.shortMessage);
                    text.reset();
                }
                requireWhenMissing(form, field, text.has_value());
                values.set(field.name, textValue(std::move(text)));
                break;
            }
            case Kind::Key: {
                auto key = readKey(form, body, field);
                requireWhenMissing(form, field, key.has_value());
                values.set(field.name, textValue(std::move(key)));
                break;
            }
            case Kind::Choice: {
                auto text = form.text(field.name, field.maxLength);
                if (text && std::find(field.choices.begin(), field.choices.end(), *text) ==
                                field.choices.end()) {
                    form.add(field.name, field.invalidMessage);
                    text.reset();
                }
                requireWhenMissing(form, field, text.has_value());
                values.set(field.name, textValue(std::move(text)));
                break;
            }
            case Kind::Money: {
                auto money = form.money(field.name, field.requiredMessage);
                std::optional<long long> kobo;
                if (money) {
                    // Money is carried as whole kobo: 1250.50 becomes 125050.
                    kobo = money->kobo();
                }
                values.set(field.name, numberValue(atLeast(form, field, kobo)));
                break;
            }
            case Kind::Decimal: {
                auto decimal = form.decimal(field.name, field.requiredMessage);
                std::optional<long long> thousandths;
                if (decimal) {
                    // Decimals are carried as whole thousandths: 2.5 becomes 2500.
                    thousandths = decimal->thousandths();
                }
                values.set(field.name, numberValue(atLeast(form, field, thousandths)));
                break;
            }
            case Kind::Integer: {
                // A reference is a record's id; other whole numbers fit a 32-bit column.
                auto number =
                    field.references.empty() && !field.isId
                        ? form.integer(field.name, field.requiredMessage)
                        : form.id(field.name, field.requiredMessage, field.referenceMessage);
                std::optional<long long> whole;
                if (number) {
                    whole = *number;
                }
                values.set(field.name, numberValue(atLeast(form, field, whole)));
                break;
            }
            case Kind::Boolean:
                // Stored as 1 or 0 and never empty. A boolean left out takes the fallback, so
                // requiredMessage plays no part.
                values.set(field.name,
                           numberValue(form.boolean(field.name, field.fallback) ? 1 : 0));
                break;
            case Kind::Date: {
                auto date = form.date(field.name);
                requireWhenMissing(form, field, date.has_value() || form.failed(field.name));
                // The date is carried as its text form, so it is bound as text.
                values.set(
                    field.name,
                    textValue(date ? std::optional<std::string>(date->to_string()) : std::nullopt));
                break;
            }
        }
    }
    return values;
}

// Must run in the transaction that writes the values, since a row lock ends with its transaction.
// The lock sits in the inner SELECT because PostgreSQL refuses a locking clause beside an
// aggregate such as COUNT.
void checkReferences(soci::session& sql, FormReader& form, const std::vector<Field>& fields,
                     const FormValues& values) {
    for (const auto& field : fields) {
        const auto id = values.number(field.name);
        // Skips fields without a table, blank values and fields already refused, so a bad id costs
        // no query and gets no second message.
        if (field.references.empty() || !id || form.failed(field.name)) {
            continue;
        }
        // The table name is the declaration's own fixed text; the id is bound.
        SqlQuery query("SELECT COUNT(*) FROM (SELECT id FROM " + field.references +
                       " WHERE id = :id AND deleted_at IS NULL" + lockForShare(sql) + ") found");
        query.bind(*id);
        // A row marked as deleted is filtered out by the inner SELECT, so it gives 0 just as an
        // unknown id does.
        if (query.scalar(sql) == 0) {
            form.add(field.name, field.referenceMessage);
        }
    }
}

// Binds by position, so the calls must follow the order of the placeholders. An empty optional is
// still passed on, which keeps later values from moving up a place.
void bindValue(SqlQuery& query, const FieldValue& value) {
    if (value.isText) {
        query.bind(value.text);
    } else {
        query.bind(value.number);
    }
}

// Binds by name, so the order of the calls does not matter.
void bindValue(SqlQuery& query, std::string_view name, const FieldValue& value) {
    if (value.isText) {
        query.bind(name, value.text);
    } else {
        query.bind(name, value.number);
    }
}

}  // namespace fleet::api
