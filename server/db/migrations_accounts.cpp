#include "server/db/area_migrations.h"

namespace fleet::db {

// Accounts: the tokens of invitations and password resets, and the outbox of mails. A token is
// kept only as its digest; an invitation or reset and the mail that carries it are written in
// one transaction, and the sender delivers the mail afterwards, so a mail server that is down
// holds no request and loses nothing.
std::vector<Migration> accountMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    return {{100,
             "accounts: invitation and reset tokens, mail outbox",
             {
                 "CREATE TABLE account_tokens ("
                 " id {id},"
                 " purpose TEXT NOT NULL,"
                 " token_hash TEXT NOT NULL UNIQUE,"
                 " email TEXT NOT NULL,"
                 " user_id BIGINT REFERENCES users (id),"
                 " role TEXT,"
                 " admin_type TEXT,"
                 " created_by BIGINT REFERENCES users (id),"
                 " created_at TEXT NOT NULL,"
                 " expires_at TEXT NOT NULL,"
                 " used_at TEXT,"
                 " replaced_at TEXT)",
                 "CREATE INDEX account_tokens_email ON account_tokens (purpose, email)",
                 "CREATE TABLE mail_outbox ("
                 " id {id},"
                 " recipient TEXT NOT NULL,"
                 " subject TEXT NOT NULL,"
                 " body TEXT NOT NULL,"
                 " created_at TEXT NOT NULL,"
                 " attempts INTEGER NOT NULL DEFAULT 0,"
                 " next_attempt_at TEXT NOT NULL,"
                 " claimed_until TEXT,"
                 " last_error TEXT,"
                 " sent_at TEXT)",
                 "CREATE INDEX mail_outbox_due ON mail_outbox (sent_at, next_attempt_at)",
             }}};
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
