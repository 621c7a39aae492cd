#include <string>

#include "server/db/area_migrations.h"
#include "server/domain/books/mapping_keys.h"
#include "server/domain/books/standard_chart.h"

namespace fleet::db {

namespace {

namespace books = fleet::domain::books;

// The seed's texts are the chart's own constants, never outside input; quotes are doubled all
// the same so a name with an apostrophe cannot break its statement.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

// The statement, trial balance and overview are kept as written answers for as long as the
// `books` register stands; any change to what they read (groups, ledgers and their opening
// balances, vouchers, lines) bumps it. On PostgreSQL the bump runs inside COMMIT (deferred
// triggers): every post bumps it, and a row taken earlier would queue the posts behind each
// other for the rest of their transactions.
std::vector<std::string> booksRegisterTriggers(bool postgresql) {
    static const char* const kWatched[] = {"account_groups", "ledger_accounts", "vouchers",
                                           "voucher_lines"};
    const std::string bump =
        "UPDATE register_versions SET version = version + 1 WHERE name = 'books'";
    std::vector<std::string> statements;
    if (postgresql) {
        statements.push_back(
            "CREATE FUNCTION bump_books_register() RETURNS trigger LANGUAGE plpgsql AS $$"
            " BEGIN " +
            bump + "; RETURN NULL; END $$");
    }
    for (const char* table : kWatched) {
        if (postgresql) {
            statements.push_back(std::string("CREATE CONSTRAINT TRIGGER ") + table +
                                 "_books_version AFTER INSERT OR UPDATE OR DELETE ON " + table +
                                 " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION"
                                 " bump_books_register()");
            continue;
        }
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            std::string trigger = std::string("CREATE TRIGGER ") + table + "_books_version_";
            trigger += event;
            trigger += std::string(" AFTER ") + event + " ON " + table + " BEGIN ";
            trigger += bump;
            trigger += "; END";
            statements.push_back(std::move(trigger));
        }
    }
    return statements;
}

std::vector<std::string> seedStatements() {
    const std::string stamp = "'2026-01-01T00:00:00Z'";
    std::vector<std::string> statements;
    for (const books::ChartGroup& g : books::standardGroups()) {
        std::string parent = "NULL";
        if (!g.parentKey.empty()) {
            parent = "(SELECT id FROM account_groups WHERE seed_key = ";
            parent += quoted(g.parentKey);
            parent += ")";
        }
        std::string insert =
            "INSERT INTO account_groups (name, nature, parent_id, display_order, is_system,"
            " seed_key, created_at, updated_at) VALUES (";
        insert += quoted(g.name);
        insert += ", ";
        insert += quoted(std::string(books::natureName(g.nature)));
        insert += ", ";
        insert += parent;
        insert += ", ";
        insert += std::to_string(g.displayOrder);
        insert += ", 1, ";
        insert += quoted(g.key);
        insert += ", ";
        insert += stamp;
        insert += ", ";
        insert += stamp;
        insert += ")";
        statements.push_back(std::move(insert));
    }
    for (const books::ChartLedger& l : books::standardLedgers()) {
        std::string insert =
            "INSERT INTO ledger_accounts (account_group_id, name, code, is_system, created_at,"
            " updated_at) VALUES ((SELECT id FROM account_groups WHERE seed_key = ";
        insert += quoted(l.groupKey);
        insert += "), ";
        insert += quoted(l.name);
        insert += ", ";
        insert += quoted(l.code);
        insert += ", 1, ";
        insert += stamp;
        insert += ", ";
        insert += stamp;
        insert += ")";
        statements.push_back(std::move(insert));
    }
    // Every voucher type's counter exists from the start, so taking a number is always an update
    // of a row that is there: two first vouchers of a type cannot race on inserting it.
    for (const char* type : {"payment", "receipt", "journal", "contra", "purchase", "sales"}) {
        std::string insert = "INSERT INTO number_sequences (name, last_value) VALUES ('voucher.";
        insert += type;
        insert += "', 0)";
        statements.push_back(std::move(insert));
    }
    for (const books::MappingKey& k : books::mappingKeys()) {
        std::string insert =
            "INSERT INTO ledger_mappings (mapping_key, ledger_account_id, updated_at) VALUES (";
        insert += quoted(k.key);
        insert += ", (SELECT id FROM ledger_accounts WHERE code = ";
        insert += quoted(k.defaultLedgerCode);
        insert += "), ";
        insert += stamp;
        insert += ")";
        statements.push_back(std::move(insert));
    }
    return statements;
}

}  // namespace

// The books. Amounts are kobo; an opening balance is a non-negative amount and its side. A
// voucher's lines stay in the ledgers after the voucher is deleted (beside its reversal), so
// line queries never filter on the voucher's deletion, only on its status. Numbers come from one
// counter row per sequence, locked by the transaction that takes a number.
std::vector<Migration> bookMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    std::vector<std::string> statements = {
        "CREATE TABLE account_groups ("
        " id {id},"
        " name TEXT NOT NULL,"
        " nature TEXT NOT NULL,"
        " parent_id BIGINT REFERENCES account_groups (id),"
        " display_order INTEGER NOT NULL DEFAULT 0,"
        " is_system INTEGER NOT NULL DEFAULT 0,"
        " seed_key TEXT,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL)",
        "CREATE INDEX account_groups_parent ON account_groups (parent_id)",
        "CREATE TABLE ledger_accounts ("
        " id {id},"
        " account_group_id BIGINT NOT NULL REFERENCES account_groups (id),"
        " name TEXT NOT NULL,"
        " code TEXT,"
        " account_type TEXT,"
        " opening_balance BIGINT NOT NULL DEFAULT 0,"
        " opening_balance_type TEXT NOT NULL DEFAULT 'Dr',"
        " is_active INTEGER NOT NULL DEFAULT 1,"
        " is_system INTEGER NOT NULL DEFAULT 0,"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " deleted_at TEXT)",
        "CREATE UNIQUE INDEX ledger_accounts_code ON ledger_accounts (LOWER(code))"
        " WHERE deleted_at IS NULL AND code IS NOT NULL",
        "CREATE INDEX ledger_accounts_group ON ledger_accounts (account_group_id)",
        "CREATE TABLE vouchers ("
        " id {id},"
        " voucher_type TEXT NOT NULL,"
        " voucher_number TEXT NOT NULL UNIQUE,"
        " voucher_date TEXT NOT NULL,"
        " narration TEXT,"
        " status TEXT NOT NULL,"
        " is_auto_posted INTEGER NOT NULL DEFAULT 0,"
        " source_kind TEXT,"
        " source_id BIGINT,"
        " source_label TEXT,"
        " reverses_id BIGINT REFERENCES vouchers (id),"
        " reversed_by_id BIGINT REFERENCES vouchers (id),"
        " created_by BIGINT REFERENCES users (id),"
        " created_at TEXT NOT NULL,"
        " updated_at TEXT NOT NULL,"
        " deleted_at TEXT,"
        " deleted_by BIGINT REFERENCES users (id))",
        "CREATE INDEX vouchers_date ON vouchers (voucher_date, voucher_number)",
        "CREATE INDEX vouchers_source ON vouchers (source_kind, source_id)",
        "CREATE TABLE voucher_lines ("
        " id {id},"
        " voucher_id BIGINT NOT NULL REFERENCES vouchers (id),"
        " line_no INTEGER NOT NULL,"
        " ledger_account_id BIGINT NOT NULL REFERENCES ledger_accounts (id),"
        " debit_amount BIGINT NOT NULL DEFAULT 0,"
        " credit_amount BIGINT NOT NULL DEFAULT 0,"
        " line_narration TEXT)",
        "CREATE INDEX voucher_lines_voucher ON voucher_lines (voucher_id, line_no)",
        "CREATE INDEX voucher_lines_ledger ON voucher_lines (ledger_account_id, voucher_id)",
        // A posted voucher edited in place keeps its earlier lines here.
        "CREATE TABLE voucher_line_history ("
        " id {id},"
        " voucher_id BIGINT NOT NULL REFERENCES vouchers (id),"
        " lines_json TEXT NOT NULL,"
        " replaced_by BIGINT REFERENCES users (id),"
        " replaced_at TEXT NOT NULL)",
        "CREATE TABLE ledger_mappings ("
        " mapping_key TEXT PRIMARY KEY,"
        " ledger_account_id BIGINT REFERENCES ledger_accounts (id),"
        " updated_by BIGINT REFERENCES users (id),"
        " updated_at TEXT NOT NULL)",
        "CREATE TABLE number_sequences ("
        " name TEXT PRIMARY KEY,"
        " last_value BIGINT NOT NULL)",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (std::string& seed : seedStatements()) {
        statements.push_back(std::move(seed));
    }
    // A line carries its voucher's date, so a ledger's lines of a date range come straight off
    // one index (lines are written afresh whenever the voucher's date or status changes). The
    // posted debits, credits and line count of every ledger on every day are kept beside the
    // lines, in the transaction that posts them: the trial balance, the overview and a
    // statement's balances then add up a few thousand day rows instead of every line ever posted.
    std::vector<std::string> kept = {
        "ALTER TABLE voucher_lines ADD COLUMN voucher_date TEXT",
        "UPDATE voucher_lines SET voucher_date = (SELECT v.voucher_date FROM vouchers v WHERE"
        " v.id = voucher_lines.voucher_id)",
        "DROP INDEX voucher_lines_ledger",
        "CREATE INDEX voucher_lines_ledger_date ON voucher_lines (ledger_account_id,"
        " voucher_date)",
        "CREATE TABLE ledger_day_balances ("
        " ledger_account_id BIGINT NOT NULL REFERENCES ledger_accounts (id),"
        " balance_date TEXT NOT NULL,"
        " debit_amount BIGINT NOT NULL,"
        " credit_amount BIGINT NOT NULL,"
        " line_count BIGINT NOT NULL,"
        " PRIMARY KEY (ledger_account_id, balance_date))",
        "CREATE INDEX ledger_day_balances_date ON ledger_day_balances (balance_date,"
        " ledger_account_id, debit_amount, credit_amount, line_count)",
        // The same by month (keyed by the month's first day): a year's balances brought
        // forward are then some hundreds of month rows and at most a month of day rows.
        "CREATE TABLE ledger_month_balances ("
        " ledger_account_id BIGINT NOT NULL REFERENCES ledger_accounts (id),"
        " balance_month TEXT NOT NULL,"
        " debit_amount BIGINT NOT NULL,"
        " credit_amount BIGINT NOT NULL,"
        " line_count BIGINT NOT NULL,"
        " PRIMARY KEY (ledger_account_id, balance_month))",
        "CREATE INDEX ledger_month_balances_month ON ledger_month_balances (balance_month,"
        " ledger_account_id, debit_amount, credit_amount, line_count)",
        "INSERT INTO ledger_day_balances (ledger_account_id, balance_date, debit_amount,"
        " credit_amount, line_count) SELECT l.ledger_account_id, v.voucher_date,"
        " SUM(l.debit_amount), SUM(l.credit_amount), COUNT(*) FROM voucher_lines l JOIN vouchers"
        " v ON v.id = l.voucher_id WHERE v.status = 'posted' GROUP BY l.ledger_account_id,"
        " v.voucher_date",
        "INSERT INTO ledger_month_balances (ledger_account_id, balance_month, debit_amount,"
        " credit_amount, line_count) SELECT ledger_account_id, SUBSTR(balance_date, 1, 7) ||"
        " '-01', SUM(debit_amount), SUM(credit_amount), SUM(line_count) FROM"
        " ledger_day_balances GROUP BY ledger_account_id, SUBSTR(balance_date, 1, 7)",
    };
    return {{60, "books: chart of accounts, vouchers, ledger mappings, numbering", statements},
            {61, "books: line dates and kept day and month balances per ledger", kept},
            {62,
             "books register version",
             {"INSERT INTO register_versions (name, version) VALUES ('books', 1)"},
             booksRegisterTriggers(false),
             booksRegisterTriggers(true)}};
}

}  // namespace fleet::db
