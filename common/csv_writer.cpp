/*
 * Builds CSV text in memory, row by row. Each cell passes through field(), which first defuses
 * text a spreadsheet would read as a formula and then quotes where needed. Both add_row()
 * overloads share append_row(), which places the separators.
 */
#include "common/csv_writer.h"

namespace brenmoor::common {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign, digits, and at most one decimal point between digits.
bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    // Digits are required before the point, so ".5" is not a plain number; the check after the
    // point rejects "5." as well.
    if (i == digitsStart) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        if (i == fraction) {
            return false;
        }
    }
    return i == text.size();
}

bool startsFormula(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
        case '=':
        case '@':
        case '\t':
        case '\r':
            return true;
        case '+':
        case '-':
            // Signed numbers stay numeric: "-5" is left alone, while "-5+A1" is treated as a
            // formula.
            return !isPlainNumber(text);
        default:
            return false;
    }
}
}  // namespace

std::string CsvWriter::neutralized(std::string_view text) {
    if (!startsFormula(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 1);
    out.push_back('\'');
    out.append(text);
    return out;
}

std::string CsvWriter::field(std::string_view cell) {
    // The apostrophe is added before quoting so that it lands inside the quotes: =A,"B" becomes
    // "'=A,""B""".
    const std::string text = neutralized(cell);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

template <typename Cells>
void CsvWriter::append_row(const Cells& cells) {
    // Rows are separated, not terminated, by CR LF.
    if (!empty_) {
        bytes_ += "\r\n";
    }
    // A flag is needed because a first row holding one empty cell adds no bytes, yet the next row
    // must still be separated from it.
    empty_ = false;
    bool first = true;
    for (const auto& cell : cells) {
        if (!first) {
            bytes_.push_back(',');
        }
        first = false;
        bytes_ += field(cell);
    }
}

void CsvWriter::add_row(const std::vector<std::string>& cells) {
    append_row(cells);
}

void CsvWriter::add_row(std::initializer_list<std::string_view> cells) {
    append_row(cells);
}

std::string write_csv(const std::vector<std::string>& header,
                      const std::vector<std::vector<std::string>>& rows) {
    CsvWriter writer;
    // The header is simply the first row, so its cells are escaped like the others. Row lengths
    // are not compared with it.
    writer.add_row(header);
    for (const auto& row : rows) {
        writer.add_row(row);
    }
    return writer.bytes();
}

}  // namespace brenmoor::common
