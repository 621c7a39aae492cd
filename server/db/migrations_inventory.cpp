#include "server/db/area_migrations.h"

namespace fleet::db {

namespace {
// What the stores' lists and the monthly report show: categories, items and movements, and the
// names of the users who recorded the movements. Any change to these bumps the `inventory`
// register, so a kept page or report never outlives the rows it was built from. A movement bumps
// it as its last statements run, after the item's row is taken, so writers of different items
// queue on the register row only for the moment it takes them to commit.
std::vector<std::string> inventoryRegisterTriggers(bool postgresql) {
    static const std::pair<const char*, const char*> kWatched[] = {
        {"inventory_categories", ""},
        {"inventory_items", ""},
        {"stock_movements", ""},
        {"users", "UPDATE OF name"},
    };
    const std::string bump =
        "UPDATE register_versions SET version = version + 1 WHERE name = 'inventory'";
    std::vector<std::string> statements;
    if (postgresql) {
        statements.push_back(
            "CREATE FUNCTION bump_inventory_register() RETURNS trigger LANGUAGE plpgsql AS $$"
            " BEGIN " +
            bump + "; RETURN NULL; END $$");
    }
    for (const auto& [table, only] : kWatched) {
        const std::string events = *only ? only : "INSERT OR UPDATE OR DELETE";
        if (postgresql) {
            statements.push_back(std::string("CREATE TRIGGER ") + table +
                                 "_inventory_version AFTER " + events + " ON " + table +
                                 " FOR EACH STATEMENT EXECUTE FUNCTION bump_inventory_register()");
            continue;
        }
        const std::vector<std::string> each =
            *only ? std::vector<std::string>{only}
                  : std::vector<std::string>{"INSERT", "UPDATE", "DELETE"};
        for (const std::string& event : each) {
            std::string suffix = event.substr(0, event.find(' '));
            std::string trigger = std::string("CREATE TRIGGER ") + table + "_inventory_version_";
            trigger += suffix;
            trigger += " AFTER " + event + " ON " + table + " BEGIN ";
            trigger += bump;
            trigger += "; END";
            statements.push_back(std::move(trigger));
        }
    }
    return statements;
}
}  // namespace

// The stores: categories, items and every movement of stock. Quantities are thousandths of the
// item's unit and costs kobo. The item row holds the stock on hand and its running average
// cost; each movement keeps the quantity before and after it, so the history explains the
// figure on the item without being summed again.
std::vector<Migration> inventoryMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    return {
        {40,
         "inventory categories, items and stock movements",
         {
             "CREATE TABLE inventory_categories ("
             " id {id},"
             " name TEXT NOT NULL,"
             " description TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE UNIQUE INDEX inventory_categories_name ON inventory_categories (LOWER(name))"
             " WHERE deleted_at IS NULL",
             "CREATE TABLE inventory_items ("
             " id {id},"
             " name TEXT NOT NULL,"
             " category_id BIGINT REFERENCES inventory_categories (id),"
             " sku TEXT,"
             " unit TEXT NOT NULL,"
             " quantity BIGINT NOT NULL DEFAULT 0,"
             " unit_cost BIGINT NOT NULL DEFAULT 0,"
             " description TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE UNIQUE INDEX inventory_items_sku ON inventory_items (LOWER(sku))"
             " WHERE deleted_at IS NULL AND sku IS NOT NULL",
             "CREATE INDEX inventory_items_name ON inventory_items (LOWER(name), id)",
             "CREATE INDEX inventory_items_category ON inventory_items (category_id)",
             "CREATE TABLE stock_movements ("
             " id {id},"
             " item_id BIGINT NOT NULL REFERENCES inventory_items (id),"
             " type TEXT NOT NULL,"
             " quantity BIGINT NOT NULL,"
             " quantity_before BIGINT NOT NULL,"
             " quantity_after BIGINT NOT NULL,"
             " unit_cost BIGINT,"
             " value BIGINT,"
             " vendor TEXT,"
             " receipt_number TEXT,"
             " vehicle_number TEXT,"
             " received_by TEXT,"
             " issued_to TEXT,"
             " reference TEXT,"
             " notes TEXT,"
             " created_by BIGINT REFERENCES users (id),"
             " created_at TEXT NOT NULL)",
             "CREATE INDEX stock_movements_item ON stock_movements (item_id, created_at, id)",
             "CREATE INDEX stock_movements_created ON stock_movements (created_at, id)",
         }},
        {41,
         "inventory register version",
         {"INSERT INTO register_versions (name, version) VALUES ('inventory', 1)"},
         inventoryRegisterTriggers(false),
         inventoryRegisterTriggers(true)},
        // On PostgreSQL a bump holds the register's row until commit, and every movement bumps
        // it: under sustained stock-in and stock-out from many storekeepers the writers of
        // different items queued on that one row for the rest of each transaction, round trips
        // included. Items and movements now bump it from deferred triggers, which run inside
        // COMMIT itself, so the row is held only while the transaction commits.
        {42,
         "inventory register bumped at commit",
         {},
         {},
         {"DROP TRIGGER inventory_items_inventory_version ON inventory_items",
          "DROP TRIGGER stock_movements_inventory_version ON stock_movements",
          "CREATE CONSTRAINT TRIGGER inventory_items_inventory_version"
          " AFTER INSERT OR UPDATE OR DELETE ON inventory_items DEFERRABLE INITIALLY DEFERRED"
          " FOR EACH ROW EXECUTE FUNCTION bump_inventory_register()",
          "CREATE CONSTRAINT TRIGGER stock_movements_inventory_version"
          " AFTER INSERT OR UPDATE OR DELETE ON stock_movements DEFERRABLE INITIALLY DEFERRED"
          " FOR EACH ROW EXECUTE FUNCTION bump_inventory_register()"}},
        // The items page lists live items by name, optionally of one category or one state, and
        // counts them: each of those reads is served by an index of live items in that order, so
        // the first page stops after its rows and the count reads the index alone. A month of
        // movements is read through one index that holds what its totals add up, in the order
        // the report lists them, so a page is a range of it and the totals never touch the rows.
        {43,
         "inventory indexes for the items page and the month",
         {
             "DROP INDEX inventory_items_name",
             "DROP INDEX inventory_items_category",
             "CREATE INDEX inventory_items_name ON inventory_items (LOWER(name), id)"
             " WHERE deleted_at IS NULL",
             "CREATE INDEX inventory_items_category ON inventory_items"
             " (category_id, LOWER(name), id) WHERE deleted_at IS NULL",
             "CREATE INDEX inventory_items_state ON inventory_items (is_active, LOWER(name), id)"
             " WHERE deleted_at IS NULL",
             "DROP INDEX stock_movements_created",
             "CREATE INDEX stock_movements_month ON stock_movements"
             " (created_at, id, type, quantity, value)",
         }},
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

}  // namespace fleet::db
