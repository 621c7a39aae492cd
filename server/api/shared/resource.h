#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "server/api/shared/deletion_mark.h"
#include "server/api/shared/form_fields.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/rights.h"
#include "server/http/api_router.h"

namespace fleet::api {

// One kind of record the service keeps, declared once. registerResource() then answers its
// standard calls the same way for every resource:
//   GET    path            list: search, is_active and extra filters, default order, paging
//   GET    path/:id        one record, 404 when missing or deleted
//   POST   path            create: read the form, check it in the transaction, insert
//   PUT    path/:id        update: the same, over the stored record
//   PATCH  path/:id/toggle flip is_active
//   DELETE path/:id        delete guards in the transaction, then soft (or hard) delete
// Each handler reads as parse → rule → one repository call in one transaction → serialise.
// Every SQL fragment here is the declaration's own fixed text; values from a request are bound.
struct Resource {
    // A refusal of a delete while dependants remain, e.g. a brand that still has trucks.
    struct DeleteGuard {
        std::string countSql;  // one :id placeholder (the record's id); answers a count
        std::function<std::string(const Json& record, std::int64_t count)> message;
    };
    // A create or an update on its way to the table, as the hooks below see it.
    struct Write {
        http::RequestContext& ctx;
        const Json& body;
        FormReader& form;    // a message here fails the write with one 422
        FormValues& values;  // the columns to write; a hook may set them
        const Json* stored;  // the record before an update, locked; null on a create
        std::int64_t id;     // the record's id: 0 while a create has not inserted
        bool creating() const { return stored == nullptr; }
    };
    struct Calls {
        bool list = true, get = true, create = true, update = true, toggle = false, remove = true;
    };
    struct Rights {
        domain::Right read = domain::Right::Read;
        domain::Right write = domain::Right::Everyday;
        domain::Right remove = domain::Right::Delete;
    };
    struct Messages {
        std::string created, updated, toggled, deleted;
    };
    // A unique column: `index` is the migration's index over LOWER(column) among live rows.
    struct Unique {
        std::string field;
        std::string index;
        std::string message;
        bool caseInsensitive = true;
        // The message when it names the value taken (replaces `message` in the check).
        std::function<std::string(const std::string& value)> messageOf;
    };

    std::string path;   // "/truck-models"
    std::string table;  // "truck_models"
    std::string alias;  // "m", as the select names the table
    // SELECT … FROM table alias … ending in a WHERE clause that filters can extend with AND.
    std::string select;
    // FROM … WHERE … for the list's count, when it differs from the select's own joins.
    std::string countFrom;
    std::function<Json(const soci::row&)> json;
    std::string notFound;  // "Truck model not found."
    bool softDelete = true;
    std::string deletedByColumn = "deleted_by";  // empty: a soft delete records no user
    bool deleteTouchesUpdatedAt = false;
    // A kind the archive restores: its soft delete records the user and the deletion batch.
    std::optional<ArchiveKind> archiveKind;

    std::vector<Field> form;
    std::vector<Unique> unique;
    // Rules over the read values that need more than one field (optional); before the
    // transaction, so they judge the request alone.
    std::function<void(FormReader&, FormValues&, bool creating)> check;
    // Rules over the stored state, in the write's transaction after the record is locked and
    // its references and unique columns are checked (messages of those are in `form` already).
    std::function<void(Write&)> checkWrite;
    // Work in the write's transaction after the insert or update (e.g. an opening movement).
    std::function<void(Write&)> afterWrite;
    // Fixed columns the insert adds, e.g. {"is_active", "1"}.
    std::vector<std::pair<std::string, std::string>> insertDefaults;

    std::vector<std::string> searchColumns;  // lower-cased SQL expressions matched by `search`
    std::string activeColumn;                // "m.is_active": the is_active filter and toggle
    std::function<void(const http::RequestContext&, SqlQuery&)> filters;  // extra list filters
    std::string order;                                                    // "LOWER(m.name), m.id"
    // The order when it depends on the request (it replaces `order`).
    std::function<std::string(const http::RequestContext&)> orderFor;
    std::optional<std::int64_t> perPage;  // paged list with this default page size
    // Adds members to a list page (e.g. counts over the whole filtered register).
    std::function<void(http::RequestContext&, Json& page)> pageExtras;

    // Rules over the stored record a delete judges, in its transaction before the guards.
    std::function<void(http::RequestContext&, const Json& record, std::int64_t id)> checkDelete;
    std::vector<DeleteGuard> deleteGuards;
    // Statements the delete runs in its transaction after marking the record, each with :id.
    std::vector<std::string> onDelete;
    // Work a delete does in its transaction beyond the statements (e.g. closing assignments).
    std::function<void(http::RequestContext&, std::int64_t id)> afterDelete;

    Calls calls;
    Rights rights;
    Messages messages;
    std::string togglePath = "/toggle";

    // The record as answered; throws NotFound. `lock` takes the row for the transaction.
    Json load(soci::session& sql, std::int64_t id, bool lock = false) const;
    // The list query with the request's filters applied (no order or paging).
    SqlQuery listQuery(const http::RequestContext& ctx) const;
    void applyFilters(const http::RequestContext& ctx, SqlQuery& query) const;
    // The list answer: a page object when paged, else an array.
    http::Reply list(http::RequestContext& ctx) const;
    // Reads the form; throws a 422 with every message of the body's shape.
    FormValues read(FormReader& form, bool creating) const;
    // In the transaction: references and uniqueness, then throws a 422 when anything failed.
    void checkStored(soci::session& sql, FormReader& form, const FormValues& values,
                     std::int64_t selfId) const;
    // The whole create or update in the caller's transaction: lock, checks, write, hooks.
    // Answers the record's id.
    std::int64_t write(http::RequestContext& ctx, const Json& body, FormValues values,
                       std::optional<std::int64_t> id) const;
    std::int64_t insert(http::RequestContext& ctx, const FormValues& values) const;
    void update(http::RequestContext& ctx, std::int64_t id, const FormValues& values) const;
    void remove(http::RequestContext& ctx, std::int64_t id) const;
    std::vector<UniqueRule> uniqueRules() const;
    std::string orderOf(const http::RequestContext& ctx) const;
    // The record kind the audit trail names: the path's last segment ("truck-models").
    std::string auditKind() const;

private:
    // References and uniqueness as messages in `form`, thrown by the caller.
    void collectStored(soci::session& sql, FormReader& form, const FormValues& values,
                       std::int64_t selfId) const;
};

// The form body of a create or an update: an empty body is malformed (400), as any body that
// is not a JSON object.
const Json& formBody(http::RequestContext& ctx);

void registerResource(http::ApiRouter& router, std::shared_ptr<const Resource> resource);

}  // namespace fleet::api
