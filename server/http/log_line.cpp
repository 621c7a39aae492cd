/*
 * Copies the line and adds the newline before taking the process-wide lock, then writes to
 * standard error until all bytes are out or a write fails.
 */
#include "server/http/log_line.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace fleet::http {

void logLine(std::string_view line) {
    static std::mutex mutex;
    std::string text(line);
    text += '\n';
    std::lock_guard lock(mutex);
    for (std::size_t written = 0; written < text.size();) {
        const auto n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        // A signal arrived before any byte went out, so `written` still points at the right place
        // to retry.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // nowhere to log to
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace fleet::http
