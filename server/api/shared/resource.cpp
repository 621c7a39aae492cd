/*
 * Runs the list, read, create, update, toggle and delete calls of a record type from a Resource,
 * which describes its table in data and optional hooks. registerResource() turns that description
 * into routes. A create or update first checks the body alone in read(), then enters a transaction
 * where write() checks it against stored rows, saves it and records the audit entry. Changes to an
 * existing record lock and load its row first, so the checks, the change and the audit's "before"
 * state rest on the same row. The SQL is put together from the description's own text, while
 * request values are bound.
 */
#include "server/api/shared/resource.h"

#include "server/api/shared/audit_trail.h"
#include "server/api/shared/paging.h"
#include "server/api/shared/row_reader.h"
#include "server/db/database.h"
#include "server/domain/errors.h"
#include "server/http/page.h"

namespace fleet::api {

namespace {
// Takes the record's row for the rest of the transaction on PostgreSQL, so a guard and the
// write it guards see the same state; SQLite's writers already queue at BEGIN.
void lockRow(soci::session& sql, const std::string& table, std::int64_t id) {
    if (db::dialectOf(sql) != db::Dialect::Postgresql) {
        return;
    }
    // The lock is the whole purpose of this query, so its rows are ignored. It lasts until the
    // transaction ends, which is why callers that ask for it must already be inside one. An id
    // without a row locks nothing and is left for load() to report.
    SqlQuery lock("SELECT id FROM " + table + " WHERE id = :id FOR UPDATE");
    lock.bind(":id", id);
    lock.each(sql, [](const soci::row&) {});
}

std::optional<bool> activeFilter(const http::RequestContext& ctx) {
    return ctx.queryFlag("is_active");
}
}  // namespace

// The text is placed in ORDER BY as it stands, so orderFor must return column names of its own
// choosing, not text from the query.
std::string Resource::orderOf(const http::RequestContext& ctx) const {
    return orderFor ? orderFor(ctx) : order;
}

const Json& formBody(http::RequestContext& ctx) {
    if (ctx.request()->body().empty()) {
        throw http::BadRequest("The request body is not a valid JSON object.");
    }
    return ctx.body();
}

Json Resource::load(soci::session& sql, std::int64_t id, bool lock) const {
    // The lock comes before the read, so after waiting for another writer the row is read as that
    // writer left it.
    if (lock) {
        lockRow(sql, table, id);
    }
    // The condition is added with AND, so select must already contain a WHERE clause and must name
    // the table by alias.
    SqlQuery query(select + " AND " + alias + ".id = :id");
    query.bind(":id", id);
    Json found;
    query.each(sql, [&](const soci::row& row) { found = json(row); });
    // The Json starts out null and a row replaces it, so null here means that no row met both the
    // id and the conditions in select.
    if (found.is_null()) {
        throw domain::RecordNotFound(notFound);
    }
    return found;
}

// Adds the same conditions to the count and to the row query, so the total matches the rows being
// paged. Both queries must therefore offer the same column names and aliases.
void Resource::applyFilters(const http::RequestContext& ctx, SqlQuery& query) const {
    if (auto search = ctx.query("search"); search && !searchColumns.empty()) {
        const std::string pattern = containsPattern(*search);
        query.append(" AND (");
        for (std::size_t i = 0; i < searchColumns.size(); ++i) {
            // Two columns give "(a LIKE :search ESCAPE '!' OR b LIKE :search ESCAPE '!')", served
            // by one bound value. The brackets matter: without them the OR would let rows past the
            // other conditions. The pattern has to escape its wildcards with the same '!'.
            query.append((i ? " OR " : "") + searchColumns[i] + " LIKE :search ESCAPE '!'");
        }
        query.bind(":search", pattern);
        query.append(")");
    }
    if (!activeColumn.empty()) {
        if (auto active = activeFilter(ctx)) {
            query.append(" AND " + alias + "." + activeColumn + " = :active")
                .bind(":active", *active);
        }
    }
    if (filters) {
        filters(ctx, query);
    }
}

SqlQuery Resource::listQuery(const http::RequestContext& ctx) const {
    SqlQuery query(select);
    applyFilters(ctx, query);
    return query;
}

http::Reply Resource::list(http::RequestContext& ctx) const {
    auto& sql = ctx.db();
    // Without a page size the list is answered whole, as a plain array instead of a page object.
    if (!perPage) {
        SqlQuery query = listQuery(ctx);
        query.append(" ORDER BY " + orderOf(ctx));
        Json rows = Json::array();
        query.each(sql, [&](const soci::row& row) { rows.push_back(json(row)); });
        return http::Reply::ok(std::move(rows));
    }
    const auto page = readPage(ctx, *perPage);
    // applyFilters() continues with AND, so each form needs a WHERE: "1 = 1" supplies one when
    // there is no soft delete, and a countFrom must bring its own FROM and WHERE, including any
    // test for deleted rows.
    SqlQuery count("SELECT COUNT(*) " +
                   (countFrom.empty() ? "FROM " + table + " " + alias + " WHERE " +
                                            (softDelete ? alias + ".deleted_at IS NULL" : "1 = 1")
                                      : countFrom));
    applyFilters(ctx, count);
    SqlQuery query = listQuery(ctx);
    query.append(" ORDER BY " + orderOf(ctx) + " LIMIT :limit OFFSET :offset")
        .bind(":limit", page.perPage)
        .bind(":offset", page.offset());
    Json rows = Json::array();
    query.each(sql, [&](const soci::row& row) { rows.push_back(json(row)); });
    Json pageJson = http::pageObject(std::move(rows), count.scalar(sql), page);
    // The hook runs last, when the rows and the total are already in the page object.
    if (pageExtras) {
        pageExtras(ctx, pageJson);
    }
    return http::Reply::ok(std::move(pageJson));
}

// Looks at the body alone and touches no stored data. The parameter hides the member of the same
// name, hence this->form.
FormValues Resource::read(FormReader& form, bool creating) const {
    FormValues values = readFields(form, this->form);
    // check runs even when fields have already failed, so it must cope with missing values. In
    // return its messages join the others in a single answer.
    if (check) {
        check(form, values, creating);
    }
    form.throwIfInvalid();
    return values;
}

void Resource::checkStored(soci::session& sql, FormReader& form, const FormValues& values,
                           std::int64_t selfId) const {
    collectStored(sql, form, values, selfId);
    form.throwIfInvalid();
}

// Gathers messages without throwing, which lets write() add those of checkWrite before it refuses
// the form. checkStored() is the variant that throws at once.
void Resource::collectStored(soci::session& sql, FormReader& form, const FormValues& values,
                             std::int64_t selfId) const {
    checkReferences(sql, form, this->form, values);
    for (const auto& rule : unique) {
        const auto value = values.text(rule.field);
        // A blank value cannot clash, and a field that already has a message needs no second one.
        if (!value || form.failed(rule.field)) {
            continue;
        }
        // The id test keeps a record from clashing with itself when it is saved unchanged; write()
        // passes 0 for a new record. With soft delete, the value of a deleted row may be used
        // again.
        SqlQuery taken("SELECT COUNT(*) FROM " + table + " WHERE " +
                       (rule.caseInsensitive ? "LOWER(" + rule.field + ") = LOWER(:v)"
                                             : rule.field + " = :v") +
                       " AND id <> :self" + (softDelete ? " AND deleted_at IS NULL" : ""));
        taken.bind(":v", *value).bind(":self", selfId);
        if (taken.scalar(sql) > 0) {
            form.add(rule.field, rule.messageOf ? rule.messageOf(*value) : rule.message);
        }
    }
}

// Must run inside a transaction, since the row lock and the undoing of a half-finished save depend
// on it. Returns the id of the saved record.
std::int64_t Resource::write(http::RequestContext& ctx, const Json& body, FormValues values,
                             std::optional<std::int64_t> id) const {
    auto& sql = ctx.db();
    std::optional<Json> stored;
    if (id) {
        stored = load(sql, *id, true);
    }
    // A fresh reader over the same body collects the messages that depend on stored rows; those
    // about the body alone were already thrown by read().
    FormReader form(body);
    // For a new record the stored pointer is null and the id is 0, and checkWrite sees them that
    // way.
    Write change{ctx, body, form, values, stored ? &*stored : nullptr, id.value_or(0)};
    collectStored(sql, form, values, change.id);
    if (checkWrite) {
        checkWrite(change);
    }
    form.throwIfInvalid();
    if (id) {
        update(ctx, *id, values);
    } else {
        // The new id is filled in before afterWrite, so the hook can save rows that refer to the
        // record.
        change.id = insert(ctx, values);
    }
    if (afterWrite) {
        afterWrite(change);
    }
    // The record is loaded again after afterWrite, so the audit entry covers what the hook changed
    // too. A new record is compared with an empty Json.
    audit::record(sql, {auditKind(), change.id, id ? "update" : "create",
                        audit::changesBetween(stored ? *stored : Json(), load(sql, change.id))});
    return change.id;
}

// For the values name and code, the statement reads "(name, code, created_at, updated_at) VALUES
// (:v0, :v1, :created, :updated)". Every listed column ends in a comma because the two timestamps
// always follow.
std::int64_t Resource::insert(http::RequestContext& ctx, const FormValues& values) const {
    std::string columns;
    std::string placeholders;
    std::size_t i = 0;
    for (const auto& [name, value] : values.all()) {
        columns += name + ", ";
        placeholders += ":v" + std::to_string(i++) + ", ";
    }
    i = 0;
    // Defaults go in as SQL literals and are not bound, so a text default needs its own quotes. A
    // column must not appear both here and in the values, since PostgreSQL refuses one named
    // twice.
    for (const auto& [name, literal] : insertDefaults) {
        columns += name + ", ";
        placeholders += literal + ", ";
    }
    SqlQuery insert("INSERT INTO " + table + " (" + columns + "created_at, updated_at) VALUES (" +
                    placeholders + ":created, :updated) RETURNING id");
    // Counts from 0 again and walks the values in the same order as above, which is what pairs
    // each value with its placeholder.
    for (const auto& [name, value] : values.all()) {
        bindValue(insert, ":v" + std::to_string(i++), value);
    }
    insert.bind(":created", ctx.nowText()).bind(":updated", ctx.nowText());
    return insert.scalar(ctx.db());
}

// Sets only the columns present in the values and leaves the others as they are. With no values at
// all the statement still holds, because updated_at closes the list.
void Resource::update(http::RequestContext& ctx, std::int64_t id, const FormValues& values) const {
    std::string assignments;
    std::size_t i = 0;
    for (const auto& [name, value] : values.all()) {
        assignments += name + " = :v" + std::to_string(i++) + ", ";
    }
    i = 0;
    SqlQuery update("UPDATE " + table + " SET " + assignments +
                    "updated_at = :updated WHERE id = :id");
    for (const auto& [name, value] : values.all()) {
        bindValue(update, ":v" + std::to_string(i++), value);
    }
    update.bind(":updated", ctx.nowText()).bind(":id", id);
    update.run(ctx.db());
}

// Must run inside a transaction: the checks, the extra statements, the deletion and the audit
// entry stand or fall together.
void Resource::remove(http::RequestContext& ctx, std::int64_t id) const {
    auto& sql = ctx.db();
    const Json record = load(sql, id, true);
    if (checkDelete) {
        checkDelete(ctx, record, id);
    }
    // The first guard that finds dependants stops the deletion before any of the statements below
    // has run. Each countSql must use :id.
    for (const auto& guard : deleteGuards) {
        SqlQuery count(guard.countSql);
        count.bind(":id", id);
        if (const auto dependants = count.scalar(sql); dependants > 0) {
            throw domain::ConflictingState(guard.message(record, dependants));
        }
    }
    // These run while the record's row is still there, so rows that refer to it can be cleared
    // first.
    for (const auto& statement : onDelete) {
        SqlQuery extra(statement);
        extra.bind(":id", id);
        extra.run(sql);
    }
    // An archive kind takes precedence over softDelete; the row itself is erased only when neither
    // is set.
    if (archiveKind) {
        DeletionMark::mark(ctx, *archiveKind, id);
    } else if (softDelete) {
        SqlQuery mark("UPDATE " + table + " SET deleted_at = :at" +
                      (deletedByColumn.empty() ? "" : ", " + deletedByColumn + " = :by") +
                      (deleteTouchesUpdatedAt ? ", updated_at = :at" : "") + " WHERE id = :id");
        mark.bind(":at", ctx.nowText()).bind(":id", id);
        // The :by placeholder is in the statement only when the column is named, so it is bound
        // under the same condition.
        if (!deletedByColumn.empty()) {
            mark.bind(":by", ctx.user().id);
        }
        mark.run(sql);
    } else {
        SqlQuery erase("DELETE FROM " + table + " WHERE id = :id");
        erase.bind(":id", id);
        erase.run(sql);
    }
    if (afterDelete) {
        afterDelete(ctx, id);
    }
    // Uses the record loaded at the start, since an erased row can no longer be read. The empty
    // Json stands for the state afterwards.
    audit::record(sql, {auditKind(), id, "delete", audit::changesBetween(record, Json())});
}

// Takes the last part of the path: "/api/vehicles" gives "vehicles". Without a slash, rfind
// returns npos, adding 1 wraps to 0, and the whole path is used.
std::string Resource::auditKind() const {
    return path.substr(path.rfind('/') + 1);
}

// SQLite reports a unique failure by table and column, PostgreSQL by index name, so each rule
// carries both.
std::vector<UniqueRule> Resource::uniqueRules() const {
    std::vector<UniqueRule> rules;
    for (const auto& rule : unique) {
        rules.push_back({rule.index, rule.field, rule.message, table + "." + rule.field});
    }
    return rules;
}

// Each handler holds its own shared pointer, so the description lives as long as the routes do.
// The reference r serves only during registration.
void registerResource(http::ApiRouter& router, std::shared_ptr<const Resource> resource) {
    const Resource& r = *resource;
    const std::string one = r.path + "/:id";
    if (r.calls.list) {
        router.get(r.path, r.rights.read,
                   [resource](http::RequestContext& ctx) { return resource->list(ctx); });
    }
    if (r.calls.get) {
        router.get(one, r.rights.read, [resource](http::RequestContext& ctx) {
            return http::Reply::ok(resource->load(ctx.db(), ctx.idParam()));
        });
    }
    if (r.calls.create) {
        router.post(r.path, r.rights.write, [resource](http::RequestContext& ctx) {
            const Json& body = formBody(ctx);
            FormReader form(body);
            FormValues values = resource->read(form, true);
            auto& sql = ctx.db();
            std::int64_t id = 0;
            // The values are moved into write(), so this block is good for a single run.
            inTransaction(
                sql, [&] { id = resource->write(ctx, body, std::move(values), std::nullopt); },
                resource->uniqueRules());
            return http::Reply::created(resource->load(sql, id), resource->messages.created);
        });
    }
    if (r.calls.update) {
        router.put(one, r.rights.write, [resource](http::RequestContext& ctx) {
            auto& sql = ctx.db();
            const std::int64_t id = ctx.idParam();
            // An unknown id is answered as not found before the body is looked at. This read takes
            // no lock; write() loads the row again under one.
            resource->load(sql, id);
            const Json& body = formBody(ctx);
            FormReader form(body);
            FormValues values = resource->read(form, false);
            inTransaction(
                sql, [&] { resource->write(ctx, body, std::move(values), id); },
                resource->uniqueRules());
            return http::Reply::ok(resource->load(sql, id), resource->messages.updated);
        });
    }
    if (r.calls.toggle && !r.activeColumn.empty()) {
        router.patch(one + r.togglePath, r.rights.write, [resource](http::RequestContext& ctx) {
            auto& sql = ctx.db();
            const std::int64_t id = ctx.idParam();
            inTransaction(sql, [&] {
                const Json before = resource->load(sql, id, true);
                const std::string& column = resource->activeColumn;
                // The database does the flip, 1 - 1 = 0 and 1 - 0 = 1, so the column must hold the
                // numbers 0 or 1.
                SqlQuery flip("UPDATE " + resource->table + " SET " + column + " = 1 - " + column +
                              ", updated_at = :updated WHERE id = :id");
                flip.bind(":updated", ctx.nowText()).bind(":id", id);
                flip.run(sql);
                audit::record(sql, {resource->auditKind(), id, "status change",
                                    audit::changesBetween(before, resource->load(sql, id))});
            });
            return http::Reply::ok(resource->load(sql, id), resource->messages.toggled);
        });
    }
    if (r.calls.remove) {
        router.del(one, r.rights.remove, [resource](http::RequestContext& ctx) {
            inTransaction(ctx.db(), [&] { resource->remove(ctx, ctx.idParam()); });
            return http::Reply::message(resource->messages.deleted);
        });
    }
}

}  // namespace fleet::api
