#pragma once

namespace brenmoor::frame {

// What a list column holds decides how it may be sized. Dates, badges, amounts, numbers, codes
// and the row actions have a natural width and are never squeezed: a cut date or plate number
// is worse than a table that scrolls. Texts and names may give way down to a readable floor;
// names (and addresses) take whatever room is left over.
enum class ColumnKind : int {
    Text,     // short free text: a department, a description
    Name,     // a person's or record's name, an address, "Model / Brand": takes spare room
    Code,     // identifiers read whole: a plate, a phone number, a licence or engine number
    Date,     // "5 Mar 2025"
    Badge,    // a status pill
    Amount,   // money, right-aligned with tabular figures
    Number,   // counts and readings, right-aligned
    Actions,  // the row's icon actions
};

}  // namespace brenmoor::frame
