/*
 * Cleans text from a form before it is stored and counts its characters. The input is decoded one
 * code point at a time; each is dropped, turned into a space, refused or encoded back into the
 * result. The first bad sequence or forbidden character ends the work with an empty text and a
 * message, so a caller never gets a half-cleaned value.
 */
#include "server/api/shared/text_input.h"

#include <cstdint>

namespace fleet::api {

namespace {

// Decodes one UTF-8 sequence at `pos`; false for broken or overlong input.
bool decode(std::string_view text, std::size_t& pos, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(pos);
    std::size_t length = 0;
    char32_t value = 0;
    if (first < 0x80) {
        out = first;
        ++pos;
        return true;
    }
    // The high bits of the first byte give the sequence length, and its remaining low bits start
    // the value. A stray continuation byte matches none of the patterns and is refused.
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
    } else {
        return false;
    }
    // Checked before the loop, so a sequence cut off at the end of the text is never read past it.
    if (pos + length > text.size()) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return false;
        }
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    // Smallest value that needs each length, indexed by that length. The bytes C0 80 decode to 0
    // with length 2, which is below 0x80, so this overlong form is refused. Surrogates and values
    // past 0x10FFFF go the same way.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    out = value;
    pos += length;
    return true;
}

// Expects a value that decode accepted. U+00E9, for example, becomes C3 A9: its top bits 3 go into
// the first byte and its low six bits 29 into the second.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isWideSpace(char32_t c) {
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isInvisible(char32_t c) {
    return c == 0x00AD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

CleanText cleanText(std::string_view raw, TextShape shape) {
    const bool multiLine = shape == TextShape::MultiLine;
    CleanText result;
    std::string& out = result.text;
    out.reserve(raw.size());
    bool pendingSpace = false;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        char32_t c = 0;
        if (!decode(raw, pos, c)) {
            return {{}, "This field contains text that is not valid UTF-8."};
        }
        if (c == '\r' && multiLine) {
            // A Windows line end is one newline; a lone carriage return is a newline too.
            if (pos < raw.size() && raw[pos] == '\n') {
                ++pos;
            }
            c = '\n';
        }
        // Skipped before the blank test, so a zero-width character between two spaces does not
        // split the run.
        if (isInvisible(c)) {
            continue;
        }
        const bool blank =
            c == ' ' || isWideSpace(c) || (!multiLine && (c == '\t' || c == '\n' || c == '\r'));
        if (blank) {
            // On one line a blank is only remembered, and written once a visible character
            // follows. Leading blanks find the output empty and leave nothing, and trailing ones
            // are never written: "  a \t b " becomes "a b".
            pendingSpace = !out.empty();
            if (multiLine) {
                out += ' ';
                pendingSpace = false;
            }
            continue;
        }
        if (isControl(c) && !(multiLine && (c == '\n' || c == '\t'))) {
            return {{}, "This field may not contain control characters."};
        }
        if (pendingSpace) {
            out += ' ';
            pendingSpace = false;
        }
        encode(c, out);
    }
    // Several lines: trim blanks, tabs and newlines at both ends.
    const auto first = out.find_first_not_of(" \t\n");
    if (first == std::string::npos) {
        out.clear();
    } else {
        out = out.substr(first, out.find_last_not_of(" \t\n") - first + 1);
    }
    return result;
}

// Counts every byte that does not continue a sequence, so the two bytes C3 A9 count as one. The
// result is a code point count only for valid UTF-8, as cleanText returns it.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace fleet::api
