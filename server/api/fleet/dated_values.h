#pragma once

#include <functional>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "common/date.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/fleet/dated_history.h"
#include "server/http/json.h"

namespace fleet::api {

// Where one kind of dated value is stored: settings by key, rate overrides by id.
struct DatedTable {
    std::string table;        // fixed name, never from a request
    std::string ownerColumn;  // setting_key or override_id
    std::function<void(SqlQuery&)> bindOwner;
    std::string subject;  // "setting" or "rate_override", for the audit record
    std::string ownerText;
    std::string recordedAt;  // the request's instant, stamped on every row a change writes
};

// Keeps a record of a correction, an attach or a detach.
void audit(soci::session& sql, const DatedTable& where, std::optional<long long> entryId,
           const std::string& action, const std::optional<std::string>& before,
           const std::optional<std::string>& after, std::int64_t userId);

// Applies a planned change of "the value from today" inside the caller's transaction.
void applyDatedChange(soci::session& sql, const DatedTable& where,
                      const domain::DatedChange& change,
                      const std::function<void(SqlQuery&)>& bindValue, std::int64_t userId);

// The history rows of one owner, newest first, with the author's name.
Json datedHistoryJson(soci::session& sql, const DatedTable& where,
                      const std::function<Json(const soci::row&)>& valueOf);

// Checks and stores a correction of one entry (value, from, until), keeping an audit record.
// `valueProblem` gives the message for an unusable value; `bindValue` binds the stored value.
template <typename Value>
void correctDatedEntry(soci::session& sql, const DatedTable& where,
                       const domain::DatedHistory<Value>& history, std::int64_t entryId,
                       const Json& body,
                       const std::function<std::optional<std::string>(const Json&)>& valueProblem,
                       const std::function<void(SqlQuery&)>& bindValue, std::int64_t userId);

void correctEntry(soci::session& sql, const DatedTable& where,
                  const std::function<const void*(std::int64_t self, brenmoor::common::Date from,
                                                  std::optional<brenmoor::common::Date> until,
                                                  brenmoor::common::Date& neighbourFrom)>& overlap,
                  bool entryExists, std::int64_t entryId, const Json& body,
                  const std::function<std::optional<std::string>(const Json&)>& valueProblem,
                  const std::function<void(SqlQuery&)>& bindValue, std::int64_t userId);

template <typename Value>
void correctDatedEntry(soci::session& sql, const DatedTable& where,
                       const domain::DatedHistory<Value>& history, std::int64_t entryId,
                       const Json& body,
                       const std::function<std::optional<std::string>(const Json&)>& valueProblem,
                       const std::function<void(SqlQuery&)>& bindValue, std::int64_t userId) {
    bool exists = false;
    for (const auto& entry : history.entries()) {
        exists = exists || entry.id == entryId;
    }
    correctEntry(
        sql, where,
        [&history](std::int64_t self, brenmoor::common::Date from,
                   std::optional<brenmoor::common::Date> until,
                   brenmoor::common::Date& neighbourFrom) -> const void* {
            const auto* other = history.overlapping(self, from, until);
            if (other) {
                neighbourFrom = other->from;
            }
            return other;
        },
        exists, entryId, body, valueProblem, bindValue, userId);
}

}  // namespace fleet::api
