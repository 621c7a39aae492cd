#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "server/api/shared/sql_query.h"
#include "server/http/json.h"
#include "server/http/page.h"
#include "server/http/request_context.h"

namespace fleet::api {

// How staff are read: the list filters of the staff screens, the answer's shape with the
// department, latest status and current truck, and the register's rows for the exports.
class StaffRecords {
public:
    // The list filters, shared by the list, its counts and the exports.
    struct Filters {
        std::optional<std::string> search;
        std::optional<std::string> status;
        std::optional<std::string> role;
        std::optional<bool> assigned;

        // Throws a 422 naming each filter of an unknown value.
        static Filters from(const http::RequestContext& ctx);
        void apply(SqlQuery& query) const;
    };

    // Texts kept as given (blank = null), in the record's order.
    static const std::vector<std::string>& textFields();

    static Json json(const soci::row& row);
    // One member as answered; throws NotFound.
    static Json load(soci::session& sql, std::int64_t id);
    // One page of the filtered register, by name.
    static std::vector<Json> page(soci::session& sql, const Filters& filters,
                                  const http::PageRequest& page);
    // Every row of the filtered register, by name, straight from the result: a whole register
    // goes through here, and building JSON objects first would cost more than the query.
    static void each(soci::session& sql, const Filters& filters,
                     const std::function<void(const soci::row&)>& onRow);
};

}  // namespace fleet::api
