#pragma once

#include <exception>

#include "server/http/reply.h"

namespace fleet::http {

// The one place where failures become HTTP answers. Unknown failures are a 500 with a plain
// message: no exception text, SQL or stack ever reaches the caller (it is logged instead).
Reply replyForError(std::exception_ptr error);

}  // namespace fleet::http
