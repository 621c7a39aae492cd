#pragma once

#include <string>

#include <soci/soci.h>

namespace fleet::api::inventory {

// Movements written straight from rows of movementSelect() as JSON text, member for member what
// movementJson() answers. A month's report lists tens of thousands of movements; building each
// as a JSON value first spent most of the report's time allocating.
class MovementText {
public:
    // Appends the row's movement to the array's members, with a comma after the first.
    void append(const soci::row& row);
    // The members written so far, without the array's brackets.
    const std::string& members() const { return text_; }

private:
    std::string text_;
};

}  // namespace fleet::api::inventory
