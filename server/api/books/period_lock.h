#pragma once

#include <string>

#include <soci/soci.h>

#include "server/api/books/posting.h"

namespace fleet::api::books {

// Refuses (409, naming the lock date) a voucher written, changed or removed on `date` when the
// books are locked up to or past it, unless an unexpired exception covers the writer (or
// everyone); each use of an exception is audited with its reason. Every posting path calls it
// through the voucher writer, so no role passes a closed period without a recorded exception.
void checkPeriodOpen(soci::session& sql, const std::string& date, const Recorded& recorded);

// The date the books are locked up to, empty when they are open.
std::string lockedUntil(soci::session& sql, bool lock = false);

}  // namespace fleet::api::books
