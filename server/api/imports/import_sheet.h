#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "server/http/json.h"

namespace fleet::api {

// A column an import knows: the form field it fills and the headings that name it, the
// export's own heading first. A column with no field is one the export writes but an import
// leaves alone (a figure the service works out, the current driver of a truck).
struct ImportColumn {
    std::string field;
    std::vector<std::string> headings;
};

// The rows of a spreadsheet as the program sends them ({"headings": [...], "rows": [[...]]}),
// with each heading matched by name to a column of the import: case, spaces and punctuation
// do not count, so "Plate Number", "plate_number" and "PLATE NUMBER" are one heading.
class ImportSheet {
public:
    enum class Use { Imported, Ignored, Unknown };
    struct Column {
        std::string heading;  // as the file writes it
        std::string field;    // empty unless imported
        Use use = Use::Unknown;
    };
    // A row's cells by field, blank cells left out.
    using Cells = std::map<std::string, std::string>;

    // Throws InvalidInput for a body of another shape, a heading written twice, or more than
    // `maxRows` rows.
    static ImportSheet read(const Json& body, const std::vector<ImportColumn>& known,
                            std::size_t maxRows);

    const std::vector<Column>& columns() const { return columns_; }
    std::size_t rowCount() const { return rows_.size(); }
    const Cells& cells(std::size_t row) const { return rows_[row]; }
    // The heading a problem of `field` is shown under: the file's own, else the export's.
    std::string headingOf(const std::string& field) const;
    // The row as the spreadsheet numbers it: the headings are row 1.
    static std::size_t lineOf(std::size_t row) { return row + 2; }

    // Lower-case letters and digits only: how headings and labels are compared.
    static std::string folded(const std::string& text);

private:
    std::vector<Column> columns_;
    std::vector<Cells> rows_;
    std::map<std::string, std::string> fallbackHeadings_;
};

}  // namespace fleet::api
