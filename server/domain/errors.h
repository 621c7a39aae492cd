#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fleet::domain {

// Failures of a business rule, in the rule's own terms. The service's one error mapper turns
// them into answers; rules never know about HTTP.
class DomainError : public std::runtime_error {
public:
    explicit DomainError(const std::string& message) : std::runtime_error(message) {}
};

// Values that break a rule, with a message per field (in the order they were found).
class InvalidInput : public DomainError {
public:
    using FieldMessages = std::vector<std::pair<std::string, std::vector<std::string>>>;

    InvalidInput(std::string field, const std::string& message)
        : DomainError(message), errors_{{std::move(field), {message}}} {}
    explicit InvalidInput(FieldMessages errors, const std::string& message = {})
        : DomainError(message), errors_(std::move(errors)) {}

    const FieldMessages& errors() const noexcept { return errors_; }

private:
    FieldMessages errors_;
};

// The record a rule needs does not exist (or is deleted).
class RecordNotFound : public DomainError {
public:
    explicit RecordNotFound(const std::string& message) : DomainError(message) {}
};

// The change cannot be made in the records' present state (a guarded delete, a competing
// writer that got there first).
class ConflictingState : public DomainError {
public:
    explicit ConflictingState(const std::string& message) : DomainError(message) {}
};

// The signed-in user may not do this to this record.
class NotAllowed : public DomainError {
public:
    explicit NotAllowed(const std::string& message) : DomainError(message) {}
};

}  // namespace fleet::domain
