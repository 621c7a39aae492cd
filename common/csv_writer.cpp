#include "common/csv_writer.h"

namespace brenmoor::common {

std::string CsvWriter::field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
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
    writer.add_row(header);
    for (const auto& row : rows) {
        writer.add_row(row);
    }
    return writer.bytes();
}

}  // namespace brenmoor::common
