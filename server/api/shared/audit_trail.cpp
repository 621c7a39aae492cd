/*
 * Collects audit entries per thread while a transaction is open and writes them as a hash chain,
 * in which each row's hash also covers the hash of the row before it. The expected order is
 * enterTransaction, beginRun, any number of record calls, writeRecorded just before the commit,
 * then leaveTransaction. The queue and the depth counter are thread-local, so these calls must
 * stay on one thread. With no transaction open, record writes to the chain at once.
 */
#include "server/api/shared/audit_trail.h"

#include <sodium.h>

#include <vector>

#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/db/write_scope.h"
#include "server/http/request_context.h"

namespace fleet::api::audit {

namespace {
// An entry with its time and user fixed when it was recorded, not when the transaction ends. The
// time is kept as text because that same text is both hashed and stored.
struct Pending {
    Entry entry;
    std::string at;
    std::optional<std::int64_t> userId;
    std::optional<std::string> userName;
};

thread_local std::vector<Pending> recorded;
// Counts nested transactions. Only the outermost level, depth 1, resets or writes the queue.
thread_local int transactionDepth = 0;

// Matches a lower-case word anywhere in the name, so "password_hash" and "token_id" are both held
// back.
bool secret(const std::string& member) {
    for (const char* word : {"password", "token", "secret", "hash"}) {
        if (member.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The route's own name for what changed, for a write that recorded nothing itself:
// "/api/v1/payslips/:id/finalize" is a "finalize" of payslip :id.
Entry routeEntry(const db::WriteScope& scope) {
    std::vector<std::string> literal;
    std::vector<std::string> afterParam;
    bool seenParam = false;
    std::string path = scope.pattern;
    const std::string prefix = "/api/v1/";
    if (path.rfind(prefix, 0) == 0) {
        path = path.substr(prefix.size());
    }
    std::size_t start = 0;
    // The last segment ends at path.size(), which moves start one past it and stops the loop. For
    // "payslips/:id/finalize" (21 characters) start goes 0, 9, 13, 22.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (!segment.empty()) {
            if (segment.front() == ':') {
                seenParam = true;
            } else {
                (seenParam ? afterParam : literal).push_back(segment);
            }
        }
        start = end + 1;
    }
    Entry entry;
    // A :kind parameter wins over the path's words. Otherwise the last word before the first
    // parameter names the kind.
    if (auto kind = scope.params.find("kind"); kind != scope.params.end()) {
        entry.kind = kind->second;
    } else {
        entry.kind = literal.empty() ? "service" : literal.back();
    }
    if (auto id = scope.params.find("id"); id != scope.params.end()) {
        // An id that stoll cannot read or hold leaves recordId empty; the write still gets its
        // entry.
        try {
            entry.recordId = std::stoll(id->second);
        } catch (const std::exception&) {
        }
    }
    // The last word after a parameter names the action. Without one the method decides: a POST to
    // "trucks" is a "create", a POST to "trucks/:id" an "update".
    if (!afterParam.empty()) {
        entry.action = afterParam.back() == "toggle" ? "status change" : afterParam.back();
    } else if (scope.method == "POST") {
        entry.action = seenParam ? "update" : "create";
    } else if (scope.method == "PUT") {
        entry.action = "update";
    } else if (scope.method == "DELETE") {
        entry.action = "delete";
    } else {
        entry.action = "status change";
    }
    return entry;
}

// Without a current WriteScope the user stays empty and the time comes from the service clock. The
// clock also steps in when the scope gives no time.
Pending withActor(Entry entry) {
    Pending pending{std::move(entry), {}, {}, {}};
    if (const db::WriteScope* scope = db::WriteScope::current()) {
        pending.at = scope->nowText ? scope->nowText() : std::string();
        pending.userId = scope->userId;
        pending.userName = scope->userName;
    }
    if (pending.at.empty()) {
        pending.at = domain::instantText(http::RequestContext::serviceNow());
    }
    return pending;
}

void writeChained(soci::session& sql, const std::vector<Pending>& entries) {
    // The chain's head is the one row every writer of the trail shares; taken last, it is
    // held only for the commit.
    std::string previous;
    // The lock clause is part of the read itself, so that two writers do not both extend the same
    // hash and fork the chain.
    SqlQuery head("SELECT last_hash FROM audit_head WHERE id = 1" + lockForUpdate(sql));
    head.each(sql, [&](const soci::row& row) { previous = row.get<std::string>(0); });
    for (const Pending& pending : entries) {
        const Entry& entry = pending.entry;
        // Dumped once, so the hashed text is exactly the stored text and the hash can be worked
        // out again from the row.
        const std::string changes = entry.changes.dump();
        const std::string hash = chainHash(previous, pending.at, pending.userId, entry.kind,
                                           entry.recordId, entry.action, changes, entry.reason);
        SqlQuery insert = SqlQuery::kept(
            "INSERT INTO audit_entries (at, user_id, user_name, kind, record_id, action, changes,"
            " reason, prev_hash, hash) VALUES (:at, :user, :name, :kind, :record, :action,"
            " :changes, :reason, :prev, :hash)");
        insert.bind(":at", pending.at)
            .bind(":user", pending.userId)
            .bind(":name", pending.userName)
            .bind(":kind", entry.kind)
            .bind(":record", entry.recordId)
            .bind(":action", entry.action)
            .bind(":changes", changes)
            .bind(":reason", entry.reason)
            .bind(":prev", previous)
            .bind(":hash", hash);
        insert.run(sql);
        // From a head of h0, a first entry stores prev h0 and hash h1, a second stores prev h1 and
        // hash h2, and the head ends at h2.
        previous = hash;
    }
    SqlQuery::kept("UPDATE audit_head SET last_hash = :hash WHERE id = 1")
        .bind(":hash", previous)
        .run(sql);
}
}  // namespace

// The first pass finds changed and removed members, the second those that only `after` has. From
// {"a":1,"b":2} to {"a":1,"c":3} it notes b as 2 to null and c as null to 3. An absent member
// counts as null, so absent against null is no change.
Json changesBetween(const Json& before, const Json& after) {
    Json changes = Json::object();
    auto note = [&](const std::string& member, const Json& was, const Json& now) {
        if (!secret(member) && was != now) {
            changes[member] = Json{{"before", was}, {"after", now}};
        }
    };
    if (before.is_object()) {
        for (const auto& [member, was] : before.items()) {
            note(member, was, after.is_object() && after.contains(member) ? after[member] : Json());
        }
    }
    if (after.is_object()) {
        for (const auto& [member, now] : after.items()) {
            if (!before.is_object() || !before.contains(member)) {
                note(member, Json(), now);
            }
        }
    }
    // Bookkeeping every update moves says nothing of what changed.
    changes.erase("updated_at");
    return changes;
}

void record(soci::session& sql, Entry entry) {
    if (transactionDepth > 0) {
        recorded.push_back(withActor(std::move(entry)));
        return;
    }
    writeChained(sql, {withActor(std::move(entry))});
    // Counted so that a later writeRecorded in the same request does not add the route's entry on
    // top of this one.
    if (db::WriteScope* scope = db::WriteScope::current()) {
        ++scope->entries;
    }
}

std::string chainHash(const std::string& previous, const std::string& at,
                      const std::optional<std::int64_t>& userId, const std::string& kind,
                      const std::optional<std::int64_t>& recordId, const std::string& action,
                      const std::string& changes, const std::optional<std::string>& reason) {
    // Each part length-prefixed, so no value can pass for another's.
    std::string text;
    // The parts "ab" and "c" give "2:ab;1:c;" while "a" and "bc" give "1:a;2:bc;". The order and
    // form of the parts must stay as they are, or hashes already stored can no longer be
    // reproduced.
    for (const std::string& part :
         {previous, at, userId ? std::to_string(*userId) : std::string("-"), kind,
          recordId ? std::to_string(*recordId) : std::string("-"), action, changes,
          reason.value_or("-")}) {
        text += std::to_string(part.size()) + ':' + part + ';';
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Two hex digits for each of the 32 bytes and a closing zero: 65 characters.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

void beginRun() {
    // A nested run must leave the outer transaction's entries in the queue.
    if (transactionDepth == 1) {
        recorded.clear();
    }
}

int writeRecorded(soci::session& sql) {
    // Entries of a nested transaction stay queued and are written by the outermost one.
    if (transactionDepth != 1) {
        return 0;
    }
    const db::WriteScope* scope = db::WriteScope::current();
    // The route's entry needs a write request: without a scope an empty queue writes nothing.
    if (recorded.empty() && scope != nullptr && scope->entries == 0) {
        recorded.push_back(withActor(routeEntry(*scope)));
    }
    if (!recorded.empty()) {
        std::vector<Pending> entries;
        // The shared queue is emptied before the write, so a write that throws leaves nothing
        // behind to be written twice.
        entries.swap(recorded);
        writeChained(sql, entries);
        return static_cast<int>(entries.size());
    }
    return 0;
}

void enterTransaction() {
    ++transactionDepth;
}

void leaveTransaction() {
    // Drops what a failed transaction left queued, so it cannot reach the next transaction on this
    // thread.
    if (--transactionDepth == 0) {
        recorded.clear();
    }
}

}  // namespace fleet::api::audit
