/*
 * Turns the columns of a result row into whole numbers, texts, flags or JSON values, whatever type
 * the database driver reports for them. A named lookup first finds the column's position; numbers
 * then go through one conversion, which refuses anything it cannot read exactly. Null stays
 * distinct in the optional and JSON readers, while the plain ones fold it into 0, an empty text or
 * false.
 */
#include "server/api/shared/row_reader.h"

#include <charconv>
#include <stdexcept>

namespace fleet::api::rows {

namespace {
// Converts by the type the driver reports, since SOCI's row access needs the matching C++ type.
// Null and empty text both give no value; a type that is not listed throws.
std::optional<std::int64_t> intAt(const soci::row& row, std::size_t index) {
    if (row.get_indicator(index) == soci::i_null) {
        return std::nullopt;
    }
    switch (row.get_properties(index).get_data_type()) {
        case soci::dt_integer:
            return row.get<int>(index);
        case soci::dt_long_long:
            return row.get<long long>(index);
        case soci::dt_unsigned_long_long:
            return static_cast<std::int64_t>(row.get<unsigned long long>(index));
        case soci::dt_double:
            // A floating column (PostgreSQL answers SUM(bigint) as NUMERIC) would round money
            // on its way through a double: such sums are cast to BIGINT in SQL instead.
            throw std::runtime_error("column " + row.get_properties(index).get_name() +
                                     " is a floating value where a whole number is expected");
        case soci::dt_string: {
            const std::string value = row.get<std::string>(index);
            if (value.empty()) {
                return std::nullopt;
            }
            std::int64_t number = 0;
            const char* end = value.data() + value.size();
            auto [ptr, ec] = std::from_chars(value.data(), end, number);
            // The whole text must be consumed: "12" reads as 12, but "12.0" stops at the dot and
            // throws, as does a number too large for 64 bits.
            if (ec != std::errc{} || ptr != end) {
                throw std::runtime_error("column " + row.get_properties(index).get_name() +
                                         " is not a whole number");
            }
            return number;
        }
        default:
            throw std::runtime_error("column " + std::to_string(index) + " is not a number");
    }
}

// Matches the exact spelling, case included, and takes the first of equal names. An absent column
// is an error and is not treated as null.
std::size_t indexOf(const soci::row& row, const std::string& column) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row.get_properties(i).get_name() == column) {
            return i;
        }
    }
    throw std::runtime_error("no column " + column);
}
}  // namespace

std::optional<std::int64_t> optInt(const soci::row& row, std::size_t index) {
    return intAt(row, index);
}

std::optional<std::int64_t> optInt(const soci::row& row, const std::string& column) {
    return intAt(row, indexOf(row, column));
}

std::int64_t toInt(const soci::row& row, const std::string& column) {
    return optInt(row, column).value_or(0);
}

std::optional<std::string> optText(const soci::row& row, const std::string& column) {
    const std::size_t index = indexOf(row, column);
    if (row.get_indicator(index) == soci::i_null) {
        return std::nullopt;
    }
    if (row.get_properties(index).get_data_type() == soci::dt_string) {
        return row.get<std::string>(index);
    }
    // Dereferencing holds here: null returned above, and empty text, the other case without a
    // value, took the string branch.
    return std::to_string(*intAt(row, index));
}

std::string text(const soci::row& row, const std::string& column) {
    return optText(row, column).value_or("");
}

Json textOrNull(const soci::row& row, const std::string& column) {
    auto value = optText(row, column);
    return value ? Json(*value) : Json(nullptr);
}

Json intOrNull(const soci::row& row, const std::string& column) {
    auto value = optInt(row, column);
    return value ? Json(*value) : Json(nullptr);
}

bool flag(const soci::row& row, const std::string& column) {
    return optInt(row, column).value_or(0) != 0;
}

}  // namespace fleet::api::rows
