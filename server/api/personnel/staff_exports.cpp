/*
 * Writes the staff register as two CSV downloads, a general list and a bio data sheet. Both read
 * the list's filters from the request, then let StaffRecords::each hand over the matching rows one
 * by one, adding a CSV line for each, so they cover all matches and not one page. Cells are placed
 * by position alone, so the header row and the row built in the callback must keep the same order
 * and length.
 */
#include "server/api/personnel/staff_exports.h"

#include <string>
#include <vector>

#include "common/csv_writer.h"
#include "common/labels.h"
#include "common/money.h"
#include "server/api/personnel/staff_records.h"
#include "server/api/shared/row_reader.h"

namespace fleet::api {

using brenmoor::common::Money;

namespace {

// With the role filter "driver" the list is named "driver_export.csv", without one
// "staff_export.csv". Filters::from has already refused unknown roles, so only a known role
// reaches the file name.
std::string exportName(const StaffRecords::Filters& filters, const std::string& suffix) {
    return (filters.role ? *filters.role : std::string("staff")) + suffix;
}

}  // namespace

http::Reply StaffExports::staff(http::RequestContext& ctx) {
    const auto filters = StaffRecords::Filters::from(ctx);
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Staff Code", "Name", "Type", "Department", "Status", "Status Since", "Phone",
                 "Email", "Employment Date", "Base Salary", "Current Truck", "Licence No",
                 "Licence Expiry"});
    StaffRecords::each(ctx.db(), filters, [&](const soci::row& row) {
        // Empty for a member without a history entry. The cell below takes the first ten
        // characters, the length of a YYYY-MM-DD day; substr from 0 is valid on empty text too.
        const std::string since = rows::optText(row, "h_changed_at").value_or("");
        // Thirteen cells, matching the thirteen headings above. The salary is stored in kobo and
        // goes through Money to be written as an amount.
        csv.add_row(std::vector<std::string>{
            rows::optText(row, "staff_code").value_or(""), rows::text(row, "name"),
            brenmoor::common::enum_label(rows::optText(row, "role").value_or("")),
            rows::optText(row, "department_name").value_or(""),
            brenmoor::common::enum_label(rows::text(row, "status")), since.substr(0, 10),
            rows::text(row, "phone_number"), rows::optText(row, "email").value_or(""),
            rows::text(row, "employment_date"),
            Money::from_kobo(rows::toInt(row, "base_salary")).to_string(),
            rows::optText(row, "truck_plate").value_or(""),
            rows::optText(row, "license_number").value_or(""),
            rows::optText(row, "license_expiry").value_or("")});
    });
    return http::Reply::csv(exportName(filters, "_export.csv"), csv.bytes());
}

http::Reply StaffExports::biodata(http::RequestContext& ctx) {
    const auto filters = StaffRecords::Filters::from(ctx);
    brenmoor::common::CsvWriter csv;
    csv.add_row({"S/N",           "Staff Code",
                 "Name",          "Gender",
                 "Date of Birth", "Marital Status",
                 "Phone",         "Email",
                 "Home Address",  "State of Origin",
                 "LGA",           "Religion",
                 "Department",    "Date Employed",
                 "Next of Kin",   "Relationship",
                 "NOK Phone",     "Bank",
                 "Account No.",   "NIN"});
    // Lives outside the callback so that it counts on from row to row. It is a position in this
    // export, starting at 1, and changes with the filters; it does not identify a member.
    int number = 0;
    StaffRecords::each(ctx.db(), filters, [&](const soci::row& row) {
        // Turns a missing value into an empty cell, so the columns after it do not shift.
        auto text = [&](const char* column) { return rows::optText(row, column).value_or(""); };
        // Twenty cells in the order of the twenty headings, which are laid out two to a line above
        // but form one row.
        csv.add_row(
            std::vector<std::string>{std::to_string(++number),
                                     text("staff_code"),
                                     text("name"),
                                     brenmoor::common::capitalize_first(text("gender")),
                                     text("date_of_birth"),
                                     brenmoor::common::capitalize_first(text("marital_status")),
                                     text("phone_number"),
                                     text("email"),
                                     text("address"),
                                     text("state_of_origin"),
                                     text("lga"),
                                     text("religion"),
                                     text("department_name"),
                                     text("employment_date"),
                                     text("next_of_kin_name"),
                                     text("next_of_kin_relationship"),
                                     text("next_of_kin_phone"),
                                     text("bank_name"),
                                     text("account_number"),
                                     text("nin")});
    });
    return http::Reply::csv(exportName(filters, "_biodata_export.csv"), csv.bytes());
}

}  // namespace fleet::api
