#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fleet::http {

// A failure a handler reports to its caller. The one mapping to HTTP answers lives in
// error_mapper.cpp; handlers only throw these.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string message)
        : std::runtime_error(message), status_(status), message_(std::move(message)) {}
    int status() const noexcept { return status_; }
    const std::string& message() const noexcept { return message_; }

private:
    int status_;
    std::string message_;
};

class BadRequest : public ApiError {
public:
    explicit BadRequest(std::string message) : ApiError(400, std::move(message)) {}
};

class Unauthorized : public ApiError {
public:
    Unauthorized() : ApiError(401, "Unauthenticated.") {}
};

class Forbidden : public ApiError {
public:
    explicit Forbidden(std::string message) : ApiError(403, std::move(message)) {}
};

class NotFound : public ApiError {
public:
    explicit NotFound(std::string message = "Not found.") : ApiError(404, std::move(message)) {}
};

class Conflict : public ApiError {
public:
    explicit Conflict(std::string message) : ApiError(409, std::move(message)) {}
};

class PayloadTooLarge : public ApiError {
public:
    explicit PayloadTooLarge(std::string message) : ApiError(413, std::move(message)) {}
};

class TooManyRequests : public ApiError {
public:
    explicit TooManyRequests(std::string message, long long retryAfterSeconds = 0)
        : ApiError(429, std::move(message)), retryAfterSeconds_(retryAfterSeconds) {}
    // Sent as Retry-After when above zero.
    long long retryAfterSeconds() const noexcept { return retryAfterSeconds_; }

private:
    long long retryAfterSeconds_;
};

// The request ran past its time budget (a list query cut off by the database).
class TimedOut : public ApiError {
public:
    TimedOut()
        : ApiError(503, "The request took too long. Narrow the search or filters and try again.") {}
};

// 422 with field messages. Fields keep the order in which they were first added, so the
// program's "first message" rule sees the form's own order.
class ValidationError : public ApiError {
public:
    using FieldMessages = std::vector<std::pair<std::string, std::vector<std::string>>>;

    explicit ValidationError(FieldMessages errors, std::string message = {});
    // A single message with no field, e.g. rejected credentials.
    static ValidationError withMessage(std::string message);

    const FieldMessages& errors() const noexcept { return errors_; }

private:
    FieldMessages errors_;
};

// Collects field messages while a handler checks a body, then throws them together.
class Validator {
public:
    void add(const std::string& field, std::string message);
    bool has(const std::string& field) const;
    bool empty() const { return errors_.empty(); }
    // Throws ValidationError when any message was added.
    void throwIfAny() const;

private:
    ValidationError::FieldMessages errors_;
};

}  // namespace fleet::http
