#include "server/http/error_mapper.h"

#include <stdexcept>
#include <string>

#include <soci/soci.h>

#include "server/domain/errors.h"
#include "server/http/api_error.h"
#include "server/http/log_line.h"
#include "server/http/worker_pool.h"

namespace fleet::http {

Reply replyForError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ValidationError& e) {
        Json errors = Json::object();
        for (const auto& [field, messages] : e.errors()) {
            errors[field] = messages;
        }
        return Reply::error(e.status(), e.message(), e.errors().empty() ? Json() : errors);
    } catch (const ApiError& e) {
        return Reply::error(e.status(), e.message());
    } catch (const domain::InvalidInput& e) {
        return replyForError(std::make_exception_ptr(ValidationError(e.errors(), e.what())));
    } catch (const domain::RecordNotFound& e) {
        return Reply::error(404, e.what());
    } catch (const domain::ConflictingState& e) {
        return Reply::error(409, e.what());
    } catch (const domain::NotAllowed& e) {
        return Reply::error(403, e.what());
    } catch (const Json::exception& e) {
        // A body member of the wrong JSON type reached a typed read.
        return Reply::error(422, "The request contains a value of the wrong type.");
    } catch (const std::overflow_error& e) {
        // Checked arithmetic refused a total beyond 64-bit kobo: a refusal, never a wrapped sum.
        logLine(std::string("total out of range: ") + e.what());
        return Reply::error(422, "The amounts involved are too large to total.");
    } catch (const soci::soci_error& e) {
        WorkerPool::markSessionSuspect();
        logLine("database error: " + e.get_error_message());
        // A sum or value past 64 bits, as SQLite's SUM and PostgreSQL's casts report it: the
        // engine refused rather than wrapped, and so does the answer.
        const std::string text = e.get_error_message();
        if (text.find("integer overflow") != std::string::npos ||
            text.find("out of range for type") != std::string::npos ||
            text.find("bigint out of range") != std::string::npos ||
            text.find("integer out of range") != std::string::npos) {
            return Reply::error(422, "The amounts involved are too large to total.");
        }
        return Reply::error(500, "The service could not complete the request.");
    } catch (const std::exception& e) {
        logLine(std::string("unexpected error: ") + e.what());
        return Reply::error(500, "The service could not complete the request.");
    } catch (...) {
        logLine("unexpected error of unknown type");
        return Reply::error(500, "The service could not complete the request.");
    }
}

}  // namespace fleet::http
