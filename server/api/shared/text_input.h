#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fleet::api {

// How a text field may look: one line (names, codes, plates) or several (addresses, notes).
enum class TextShape { SingleLine, MultiLine };

// The text as stored, or why it cannot be: trimmed; no-break and other wide spaces become plain
// spaces and zero-width characters go, so look-alike values compare equal; on one line every run
// of blanks (tabs and line breaks included) becomes one space; several lines keep newlines and
// tabs. Other control characters, bidirectional overrides and broken UTF-8 are refused.
struct CleanText {
    std::string text;
    std::string problem;  // empty when the text is usable
};
CleanText cleanText(std::string_view raw, TextShape shape);

// Characters (code points) of UTF-8 text.
std::size_t characterCount(std::string_view text);

}  // namespace fleet::api
