#pragma once

// CSV files as the office's spreadsheets read them: comma-separated, CR LF between rows, UTF-8
// without byte-order mark. A field is quoted only when it holds a comma, a double quote or a
// line break; leading and trailing blanks are kept as they are.
//
// Cells are what users typed, and spreadsheets run a cell that starts with `=`, `+`, `-`, `@`,
// a tab or a carriage return as a formula (a live link or command). Such a cell is written with a
// leading apostrophe, which spreadsheets show as text and hide. A cell that is a plain number
// (`-1500.00`, `+5`) cannot be a formula and stays a number.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace brenmoor::common {

class CsvWriter {
public:
    // Rows are written in the order added; a missing value is passed as empty text.
    void add_row(const std::vector<std::string>& cells);
    void add_row(std::initializer_list<std::string_view> cells);

    // The file's bytes so far.
    const std::string& bytes() const { return bytes_; }

    // One field as written into a row.
    static std::string field(std::string_view text);
    // The cell's text as a spreadsheet will read it: formula starts neutralised.
    static std::string neutralized(std::string_view text);

private:
    template <typename Cells>
    void append_row(const Cells& cells);

    std::string bytes_;
    bool empty_ = true;
};

// A whole file: the header row, then the data rows.
std::string write_csv(const std::vector<std::string>& header,
                      const std::vector<std::vector<std::string>>& rows);

}  // namespace brenmoor::common
