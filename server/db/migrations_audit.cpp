#include "server/db/area_migrations.h"

namespace fleet::db {

// The audit trail: one row per change, each carrying the hash of the one before it, so an
// entry changed or removed behind the service's back breaks the chain. `audit_head` holds the
// chain's last hash: the one row every writer of the trail takes, just before it commits.
// Neither engine lets the service change or remove an entry once written.
std::vector<Migration> auditMigrations() {
    return {
        {140,
         "audit trail",
         {
             "CREATE TABLE audit_entries ("
             " id {id},"
             " at TEXT NOT NULL,"
             " user_id BIGINT,"
             " user_name TEXT,"
             " kind TEXT NOT NULL,"
             " record_id BIGINT,"
             " action TEXT NOT NULL,"
             " changes TEXT NOT NULL,"
             " reason TEXT,"
             " prev_hash TEXT NOT NULL,"
             " hash TEXT NOT NULL)",
             "CREATE INDEX audit_entries_record ON audit_entries (kind, record_id, id)",
             "CREATE INDEX audit_entries_user ON audit_entries (user_id, id)",
             "CREATE INDEX audit_entries_action ON audit_entries (action, id)",
             "CREATE INDEX audit_entries_at ON audit_entries (at, id)",
             "CREATE TABLE audit_head (id BIGINT PRIMARY KEY, last_hash TEXT NOT NULL)",
             "INSERT INTO audit_head (id, last_hash) VALUES (1, '')",
         },
         {
             "CREATE TRIGGER audit_entries_no_update BEFORE UPDATE ON audit_entries"
             " BEGIN SELECT RAISE(ABORT, 'audit entries are append-only'); END",
             "CREATE TRIGGER audit_entries_no_delete BEFORE DELETE ON audit_entries"
             " BEGIN SELECT RAISE(ABORT, 'audit entries are append-only'); END",
         },
         {
             "CREATE FUNCTION audit_entries_refuse() RETURNS trigger LANGUAGE plpgsql AS $$"
             " BEGIN RAISE EXCEPTION 'audit entries are append-only'; END $$",
             "CREATE TRIGGER audit_entries_append_only BEFORE UPDATE OR DELETE OR TRUNCATE"
             " ON audit_entries FOR EACH STATEMENT EXECUTE FUNCTION audit_entries_refuse()",
         }},
        // The books' lock: one row with the date up to which they are closed, every move of it
        // with its reason, and the exceptions granted (to one user or everyone) until they expire.
        {141,
         "period lock",
         {
             "CREATE TABLE accounting_lock (id BIGINT PRIMARY KEY, locked_until TEXT)",
             "INSERT INTO accounting_lock (id, locked_until) VALUES (1, NULL)",
             "CREATE TABLE accounting_lock_history ("
             " id {id},"
             " locked_until TEXT,"
             " previous TEXT,"
             " reason TEXT,"
             " set_by BIGINT REFERENCES users (id),"
             " set_at TEXT NOT NULL)",
             "CREATE TABLE accounting_lock_exceptions ("
             " id {id},"
             " user_id BIGINT REFERENCES users (id),"
             " reason TEXT NOT NULL,"
             " expires_at TEXT NOT NULL,"
             " granted_by BIGINT REFERENCES users (id),"
             " granted_at TEXT NOT NULL,"
             " revoked_by BIGINT REFERENCES users (id),"
             " revoked_at TEXT)",
         }},
    };
}

}  // namespace fleet::db
