/*
 * Describes the import of staff: the headings it knows, how a row becomes the body of a create,
 * and which functions insert it. The body function copies the cells, brings the choice fields into
 * their stored form with storedChoice() and replaces the department's name by its id. Problems go
 * into the list it is given while the body is still returned, so the create can add its own
 * messages to the same row.
 */
#include "server/api/imports/import_kind.h"
#include "server/api/personnel/staff_api.h"

namespace fleet::api {

namespace {

// The export's headings (register and bio-data) and the form's own names.
std::vector<ImportColumn> staffColumns() {
    // The order within an entry matters: the first heading is the one shown for a problem when the
    // file lacks that column.
    return {{"staff_code", {"Staff Code", "staff_code", "Code"}},
            {"name", {"Name", "Full Name"}},
            {"role", {"Type", "Role", "Class"}},
            {"department", {"Department", "department_id"}},
            {"status", {"Status"}},
            {"changed_at", {"Status Since", "status_changed_at"}},
            {"phone_number", {"Phone", "Phone Number"}},
            {"email", {"Email", "E-mail"}},
            {"employment_date", {"Employment Date", "Date Employed"}},
            {"base_salary", {"Base Salary", "Salary"}},
            {"address", {"Home Address", "Address"}},
            {"gender", {"Gender"}},
            {"date_of_birth", {"Date of Birth", "DOB"}},
            {"marital_status", {"Marital Status"}},
            {"state_of_origin", {"State of Origin"}},
            {"lga", {"LGA"}},
            {"religion", {"Religion"}},
            {"next_of_kin_name", {"Next of Kin"}},
            {"next_of_kin_relationship", {"Relationship", "Next of Kin Relationship"}},
            {"next_of_kin_phone", {"NOK Phone", "Next of Kin Phone"}},
            {"bank_name", {"Bank", "Bank Name"}},
            {"account_number", {"Account No.", "Account Number"}},
            {"nin", {"NIN"}},
            {"license_number", {"Licence No", "License Number", "Licence Number"}},
            {"license_expiry", {"Licence Expiry", "License Expiry"}},
            // What the register shows but a create does not take.
            {"", {"S/N"}},
            {"", {"Current Truck"}}};
}

const std::vector<std::string> kChoiceFields = {"role", "status", "gender", "marital_status"};

}  // namespace

ImportKind staffImport() {
    ImportKind kind;
    kind.path = "/imports/staff";
    kind.noun = "staff member";
    kind.nouns = "staff members";
    kind.columns = staffColumns();
    kind.keyField = "staff_code";
    kind.keyWords = "staff code";
    kind.body = [](http::RequestContext& ctx, const ImportSheet::Cells& cells,
                   ImportLookups& lookups, RowProblems& problems) {
        Json body = Json::object();
        // Cells hold no blanks, so a field left empty in the sheet is absent from the body rather
        // than sent as empty text.
        for (const auto& [field, text] : cells) {
            body[field] = text;
        }
        for (const auto& field : kChoiceFields) {
            if (cells.count(field) != 0) {
                body[field] = storedChoice(cells.at(field));
            }
        }
        // A list of one class imports that class: a row may leave its type out.
        if (auto role = ctx.query("role")) {
            const std::string wanted = storedChoice(*role);
            if (!body.contains("role")) {
                body["role"] = wanted;
            } else if (body["role"] != wanted) {
                problems.emplace_back("role", "This list takes " + *role + " rows only.");
            }
        }
        if (cells.count("base_salary") != 0) {
            // The export writes plain figures; a sheet may add thousands separators.
            std::string figure;
            // "1,250,000" becomes "1250000". Only commas go, and the figure stays text.
            for (char c : cells.at("base_salary")) {
                if (c != ',') {
                    figure += c;
                }
            }
            body["base_salary"] = figure;
        }
        // The copying loop put the department's name in the body. It is taken out here, and the id
        // goes in under department_id only when the lookup finds one.
        body.erase("department");
        if (auto it = cells.find("department"); it != cells.end()) {
            const auto found = lookups.department(it->second);
            if (found.id) {
                body["department_id"] = *found.id;
            } else {
                problems.emplace_back("department", found.problem);
            }
        }
        return body;
    };
    // The way back for messages: a complaint about department_id is shown under the department
    // column.
    kind.formToColumn = {{"department_id", "department"}};
    kind.insert = insertStaff;
    kind.unique = staffUniqueRules;
    return kind;
}

// Lowers ASCII letters and joins words with one underscore: " On  Leave " becomes "on_leave".
// Other ASCII characters vanish without parting the word, so "E-mail" would give "email".
std::string storedChoice(const std::string& label) {
    std::string out;
    bool gap = false;
    for (unsigned char c : label) {
        if (c == ' ' || c == '_' || c == '\t') {
            // A gap is only remembered here and written before the next letter or digit, so
            // separators at either end leave no underscore.
            gap = !out.empty();
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            if (gap) {
                out += '_';
                gap = false;
            }
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (c >= 0x80) {
            return label;  // not a label of ours: the form's rule answers it
        }
    }
    return out;
}

}  // namespace fleet::api
