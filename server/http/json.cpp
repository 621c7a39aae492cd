/*
 * Writes JSON whose decimals keep their exact digits. exactNumber hides the text in a binary node
 * with a private subtype, and write() copies it out unquoted, leaving other scalars to nlohmann.
 * Answers must go through writeJson, since a plain dump would show such a node as an object of
 * bytes.
 */
#include "server/http/json.h"

#include "common/decimal.h"
#include "common/money.h"

namespace fleet {

namespace {
// nlohmann's binary type never comes out of parsing JSON text, so it can carry exact numbers
// safely; the subtype marks it as ours.
constexpr std::uint8_t kExactNumberSubtype = 0x4e;

// Walks containers itself because an exact number may sit at any depth.
void write(const Json& value, std::string& out) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) {
                    out += ',';
                }
                first = false;
                // Dumping the key as a string value gives it quotes and escapes; invalid UTF-8 is
                // replaced instead of throwing.
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ':';
                write(it.value(), out);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) {
                    out += ',';
                }
                first = false;
                write(item, out);
            }
            out += ']';
            return;
        }
        case Json::value_t::binary:
            if (isExactNumber(value)) {
                out += exactNumberText(value);
                return;
            }
            out += "null";
            return;
        default:
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}
}  // namespace

Json exactNumber(const std::string& decimalText) {
    // The text is not checked, so it must already be a valid JSON number.
    return Json::binary(Json::binary_t::container_type(decimalText.begin(), decimalText.end()),
                        kExactNumberSubtype);
}

Json moneyJson(std::int64_t kobo) {
    // 45016217 kobo is written as 450162.17.
    return exactNumber(brenmoor::common::Money::from_kobo(kobo).to_string());
}

Json decimalJson(std::int64_t thousandths) {
    return exactNumber(brenmoor::common::Decimal::from_thousandths(thousandths).to_string());
}

bool isExactNumber(const Json& value) {
    // The type test comes first because get_binary throws on other types.
    return value.is_binary() && value.get_binary().has_subtype() &&
           value.get_binary().subtype() == kExactNumberSubtype;
}

std::string exactNumberText(const Json& value) {
    const auto& bytes = value.get_binary();
    return std::string(bytes.begin(), bytes.end());
}

std::string writeJson(const Json& value) {
    std::string out;
    write(value, out);
    return out;
}

}  // namespace fleet
