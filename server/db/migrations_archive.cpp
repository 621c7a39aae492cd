#include "server/db/area_migrations.h"

namespace fleet::db {

// The archive: who deleted a restorable record and in which deletion batch. One delete opens
// one batch; the rows it takes along (a trip's breakage entries) carry the same batch, so a
// restore brings back exactly what went together and nothing deleted on another occasion.
std::vector<Migration> archiveMigrations() {
    return {
        {110,
         "deletion batches of restorable records",
         {
             "CREATE TABLE deletion_batches ("
             " id {id},"
             " kind TEXT NOT NULL,"
             " record_id BIGINT NOT NULL,"
             " deleted_at TEXT NOT NULL,"
             " deleted_by BIGINT REFERENCES users (id))",
             "ALTER TABLE staff ADD COLUMN deletion_batch BIGINT",
             "ALTER TABLE trucks ADD COLUMN deletion_batch BIGINT",
             "ALTER TABLE trips ADD COLUMN deletion_batch BIGINT",
             "ALTER TABLE products ADD COLUMN deletion_batch BIGINT",
             "ALTER TABLE truck_maintenance ADD COLUMN deletion_batch BIGINT",
             "ALTER TABLE users ADD COLUMN deleted_by BIGINT",
             "ALTER TABLE users ADD COLUMN deletion_batch BIGINT",
             // Entries stay out of every answer through their trip; the mark only records
             // which delete took them.
             "ALTER TABLE breakage_entries ADD COLUMN deleted_at TEXT",
             "ALTER TABLE breakage_entries ADD COLUMN deleted_by BIGINT",
             "ALTER TABLE breakage_entries ADD COLUMN deletion_batch BIGINT",
             "CREATE INDEX breakage_entries_deletion ON breakage_entries (deletion_batch)",
         }},
    };
}

}  // namespace fleet::db
