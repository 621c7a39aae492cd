/*
 * Turns the JSON of a spreadsheet into rows of text cells keyed by form field, and throws
 * InvalidInput for a body it can't accept. read() checks the outer shape, indexes the known
 * headings by their folded form, matches the file's headings against that index and then walks the
 * rows. A cell finds its field only by its position, so columns_ has to be complete before the
 * first row is read. What a value means is left to the import's kind.
 */
#include "server/api/imports/import_sheet.h"

#include <cctype>
#include <optional>

#include "server/api/shared/text_input.h"
#include "server/domain/errors.h"

namespace fleet::api {

namespace {

// A cell as text: numbers as written, blank for null. Anything else is no spreadsheet cell.
std::optional<std::string> cellText(const Json& cell) {
    // Null and nullopt part ways here: a null cell becomes empty text and is later left out, while
    // a boolean, list or object gives nullopt, on which read() refuses the file.
    if (cell.is_null()) {
        return std::string();
    }
    if (cell.is_string()) {
        return cell.get<std::string>();
    }
    if (cell.is_number_integer() || cell.is_number_unsigned() || cell.is_number_float()) {
        return writeJson(cell);
    }
    return std::nullopt;
}

// Longer than any field a create keeps (notes and addresses included).
constexpr std::size_t kLongestCell = 2000;

// Empty text is blank too. The characters are taken as unsigned because std::isspace is undefined
// for negative values.
bool blank(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isspace(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// "Account No." becomes "accountno" and "E-mail" becomes "email". A heading made only of spaces
// and punctuation folds to nothing, a case read() has to allow for.
std::string ImportSheet::folded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

ImportSheet ImportSheet::read(const Json& body, const std::vector<ImportColumn>& known,
                              std::size_t maxRows) {
    // The tests run left to right, so "headings" is read only once the body is known to be an
    // object that has it.
    if (!body.is_object() || !body.contains("headings") || !body["headings"].is_array() ||
        body["headings"].empty()) {
        throw domain::InvalidInput("headings", "The file has no headings in its first row.");
    }
    if (!body.contains("rows") || !body["rows"].is_array()) {
        throw domain::InvalidInput("rows", "The rows must be a list of rows of cells.");
    }
    const Json& rows = body["rows"];
    if (rows.size() > maxRows) {
        throw domain::InvalidInput("rows", "A file may hold at most " + std::to_string(maxRows) +
                                               " rows; split it into smaller files.");
    }
    ImportSheet sheet;
    std::map<std::string, std::string> byFolded;
    for (const auto& column : known) {
        if (!column.field.empty()) {
            // Takes the first heading, so a column with a field must list at least one.
            sheet.fallbackHeadings_[column.field] = column.headings.front();
        }
        for (const auto& heading : column.headings) {
            // Columns without a field are indexed as well, with an empty value. That is how a
            // heading to be ignored is told from an unknown one.
            byFolded[folded(heading)] = column.field;
        }
    }
    std::map<std::string, std::string> seen;
    for (const auto& value : body["headings"]) {
        if (!value.is_string()) {
            throw domain::InvalidInput("headings", "Every heading must be text.");
        }
        Column column;
        const auto heading = cleanText(value.get<std::string>(), TextShape::SingleLine);
        if (!heading.problem.empty() || characterCount(heading.text) > 200) {
            throw domain::InvalidInput("headings",
                                       "A heading is not readable text of at most "
                                       "200 characters.");
        }
        column.heading = heading.text;
        const std::string key = folded(column.heading);
        // A heading that folds to nothing stays Unknown and is not held to be a repeat, so a file
        // may have several empty headings.
        if (!key.empty()) {
            if (seen.count(key) != 0) {
                throw domain::InvalidInput("headings", "The heading \"" + column.heading +
                                                           "\" appears twice; keep one of them.");
            }
            seen[key] = column.heading;
            if (auto it = byFolded.find(key); it != byFolded.end()) {
                column.field = it->second;
                column.use = column.field.empty() ? Use::Ignored : Use::Imported;
            }
        }
        // Unknown and ignored columns are kept too, since the cell at position c is matched with
        // columns_[c].
        sheet.columns_.push_back(std::move(column));
    }
    sheet.rows_.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Json& row = rows[r];
        const std::string where = "Row " + std::to_string(lineOf(r));
        if (!row.is_array()) {
            throw domain::InvalidInput("rows", where + " is not a list of cells.");
        }
        // A shorter row is accepted, and the cells missing at its end count as blank.
        if (row.size() > sheet.columns_.size()) {
            throw domain::InvalidInput("rows",
                                       where + " has more cells than the file has headings.");
        }
        Cells cells;
        for (std::size_t c = 0; c < row.size(); ++c) {
            auto text = cellText(row[c]);
            // Length and type are checked for every cell, even in columns whose values are then
            // dropped.
            if (text && characterCount(*text) > kLongestCell) {
                throw domain::InvalidInput("rows", where + " has a cell longer than " +
                                                       std::to_string(kLongestCell) +
                                                       " characters.");
            }
            if (!text) {
                throw domain::InvalidInput(
                    "rows", where + " has a cell that is neither text nor a number.");
            }
            const Column& column = sheet.columns_[c];
            // Blankness decides only whether a cell is kept; the text itself is not trimmed, so "
            // 5 " keeps its spaces.
            if (column.use == Use::Imported && !blank(*text)) {
                cells[column.field] = std::move(*text);
            }
        }
        sheet.rows_.push_back(std::move(cells));
    }
    return sheet;
}

// A field the file has no column for gets its fallback heading, and one no import column names is
// returned as it is. Ask only with a real field: an empty one would match the first column that is
// not imported.
std::string ImportSheet::headingOf(const std::string& field) const {
    for (const auto& column : columns_) {
        if (column.field == field) {
            return column.heading;
        }
    }
    auto it = fallbackHeadings_.find(field);
    return it == fallbackHeadings_.end() ? field : it->second;
}

}  // namespace fleet::api
