#include "server/http/json.h"
#include "server/http/json_text.h"

#include "common/decimal.h"
#include "common/money.h"

#include <charconv>
#include <iterator>
#include <string_view>

namespace fleet {

namespace {
// nlohmann's binary type never comes out of parsing JSON text, so it can carry exact numbers
// safely; the subtype marks it as ours.
constexpr std::uint8_t kExactNumberSubtype = 0x4e;

// The UTF-8 sequence that starts at `at` (a byte of 0x80 or more): its length when well formed,
// else how many of its bytes could still have begun one (at least the first), which are then
// replaced together, as nlohmann's replacing dump does.
struct Sequence {
    bool wellFormed = false;
    std::size_t length = 1;
};
Sequence sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (at + i >= text.size() || byte(at + i) < lo || byte(at + i) > hi) {
            return {false, i};
        }
    }
    return {true, length};
}

// A JSON string as nlohmann's dump writes it (no ASCII escaping of the rest of Unicode), with
// every byte that is not part of well-formed UTF-8 written as U+FFFD, straight into `out`.
void writeString(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // the start of the run of bytes copied as they are
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        std::size_t length = 1;
        if (c >= 0x80) {
            const Sequence sequence = sequenceAt(text, i);
            if (sequence.wellFormed) {
                i += sequence.length;
                continue;
            }
            length = sequence.length;
        }
        out.append(text.substr(plain, i - plain));
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += "\xEF\xBF\xBD";
                }
        }
        i += length;
        plain = i;
    }
    out.append(text.substr(plain));
    out += '"';
}

template <typename Integer>
void writeInteger(Integer value, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

// Written by hand rather than by nlohmann's serializer, which is made afresh (with its locale
// look-up and buffers) for every value it is asked to dump: that was most of a small answer's cost.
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
                writeString(it.key(), out);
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
        case Json::value_t::string:
            writeString(value.get_ref<const std::string&>(), out);
            return;
        case Json::value_t::number_integer:
            writeInteger(value.get<std::int64_t>(), out);
            return;
        case Json::value_t::number_unsigned:
            writeInteger(value.get<std::uint64_t>(), out);
            return;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::binary:
            if (isExactNumber(value)) {
                const auto& bytes = value.get_binary();
                out.append(bytes.begin(), bytes.end());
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

void appendJsonString(std::string_view text, std::string& out) {
    writeString(text, out);
}

void appendJsonInteger(std::int64_t value, std::string& out) {
    writeInteger(value, out);
}

std::string writeJson(const Json& value) {
    std::string out;
    out.reserve(256);
    write(value, out);
    return out;
}

}  // namespace fleet
