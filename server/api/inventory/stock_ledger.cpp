/*
 * Records stock movements: a call locks and reads the item's row, works out the level that
 * follows, stores it and inserts a movement row with the figures before and after. The three entry
 * points differ in how they reach the new level and price the movement; they build a Movement,
 * whose constructor does the locked read, and finish with its write(). Values pass to and from SQL
 * through the fields of LedgerStatements, which the prepared statements stay bound to, so the
 * fields must be set before a statement runs and copied out before the next run. Committing is
 * left to the caller.
 */
#include "server/api/inventory/stock_ledger.h"

#include <memory>

#include "server/api/shared/transaction.h"
#include "server/db/database.h"
#include "server/domain/errors.h"
#include "server/domain/inventory/stock_valuation.h"

namespace fleet::api::inventory {

using brenmoor::common::Decimal;
using brenmoor::common::Money;
namespace stock = domain::inventory;

namespace {

// A nullable text bound to a prepared statement: the value and its indicator live together.
struct NullableText {
    std::string value;
    soci::indicator indicator = soci::i_null;

    // Sets both members every time. The statement is run again for later movements, so an
    // indicator left over from the previous one would store a null, or an old value, in the wrong
    // row.
    void set(const std::optional<std::string>& text) {
        value = text.value_or(std::string());
        indicator = text ? soci::i_ok : soci::i_null;
    }
};

struct NullableNumber {
    long long value = 0;
    soci::indicator indicator = soci::i_null;

    // An absent number is stored as NULL and a present zero as 0; the 0 placed behind a NULL only
    // fills the bound variable.
    void set(const std::optional<long long>& number) {
        value = number.value_or(0);
        indicator = number ? soci::i_ok : soci::i_null;
    }
};

// The three statements of every movement. Stock moves all day from many desks, so a worker keeps
// them prepared on its session: each is then one round trip, planned once per connection.
struct LedgerStatements {
    // soci::use and soci::into keep references to the members, not copies. The object must
    // therefore stay at one address while its statements live, and each run takes whatever the
    // fields hold at that moment.
    explicit LedgerStatements(soci::session& sql)
        : lock((sql.prepare << "SELECT quantity, unit_cost, unit, name, sku FROM inventory_items"
                               " WHERE id = :id AND deleted_at IS NULL" +
                                   lockForUpdate(sql),
                soci::use(lockId), soci::into(quantity), soci::into(unitCost), soci::into(unit),
                soci::into(name), soci::into(sku.value, sku.indicator))),
          store((sql.prepare << "UPDATE inventory_items SET quantity = :q, unit_cost = :cost,"
                                " updated_at = :at WHERE id = :id",
                 soci::use(newQuantity), soci::use(newUnitCost), soci::use(at),
                 soci::use(storeId))),
          insert((sql.prepare
                      << "INSERT INTO stock_movements (item_id, type, quantity, quantity_before,"
                         " quantity_after, unit_cost, value, vendor, receipt_number,"
                         " vehicle_number, received_by, issued_to, reference, notes, created_by,"
                         " created_at) VALUES (:item, :type, :q, :before, :after, :cost, :value,"
                         " :vendor, :receipt, :vehicle, :received, :issued, :reference, :notes,"
                         " :by, :at) RETURNING id",
                  soci::use(storeId), soci::use(type), soci::use(movedQuantity), soci::use(before),
                  soci::use(after), soci::use(movedCost.value, movedCost.indicator),
                  soci::use(movedValue.value, movedValue.indicator),
                  soci::use(vendor.value, vendor.indicator),
                  soci::use(receipt.value, receipt.indicator),
                  soci::use(vehicle.value, vehicle.indicator),
                  soci::use(receivedBy.value, receivedBy.indicator),
                  soci::use(issuedTo.value, issuedTo.indicator),
                  soci::use(reference.value, reference.indicator),
                  soci::use(notes.value, notes.indicator), soci::use(by.value, by.indicator),
                  soci::use(at), soci::into(movementId))) {}

    // Reads the live item's row, taking it until the transaction ends; false when there is none.
    bool lockItem(std::int64_t itemId) {
        lockId = itemId;
        // Cleared first, because a run that finds no row leaves the bound variables alone and the
        // previous item's indicator would remain.
        sku.indicator = soci::i_null;
        // execute(true) also fetches the first row into the bound fields, and its answer says
        // whether there was one.
        const bool found = lock.execute(true);
        // Reads the result to its end so that the statement can be run again. The fetch that finds
        // nothing more leaves the fields as the first row set them.
        while (lock.fetch()) {
        }
        return found;
    }

    // Must run before insertMovement: the insert takes its item id and its time from the same
    // storeId and at that are set here. Figures go in as whole numbers, so a quantity of 2.5 is
    // stored as 2500 thousandths.
    void storeLevel(std::int64_t itemId, const stock::StockLevel& level, const std::string& when) {
        storeId = itemId;
        newQuantity = level.quantity.thousandths();
        newUnitCost = level.unitCost.kobo();
        at = when;
        store.execute(true);
    }

    // Writes the movement (bound as the fields above are set) and answers its id.
    std::int64_t insertMovement() {
        // The insert sends every bound field, including any not set for this movement, so a caller
        // must fill them all first. RETURNING places the new id in movementId.
        insert.execute(true);
        while (insert.fetch()) {
        }
        return movementId;
    }

    // lock
    long long lockId = 0;
    long long quantity = 0;
    long long unitCost = 0;
    std::string unit;
    std::string name;
    NullableText sku;
    // store, and the movement's own figures
    long long storeId = 0;
    long long newQuantity = 0;
    long long newUnitCost = 0;
    std::string at;
    std::string type;
    long long movedQuantity = 0;
    long long before = 0;
    long long after = 0;
    NullableNumber movedCost;
    NullableNumber movedValue;
    NullableText vendor;
    NullableText receipt;
    NullableText vehicle;
    NullableText receivedBy;
    NullableText issuedTo;
    NullableText reference;
    NullableText notes;
    NullableNumber by;
    long long movementId = 0;
    // last: they bind the members above
    soci::statement lock;
    soci::statement store;
    soci::statement insert;
};

// Keeps an amount that was not given apart from an amount of zero: the first ends up as NULL, the
// second as 0.
std::optional<long long> koboOrNull(const std::optional<Money>& amount) {
    if (!amount) {
        return std::nullopt;
    }
    return amount->kobo();
}

// One movement of one item, run on the worker's prepared statements when there are some.
class Movement {
public:
    // Once the constructor has returned, the item exists and its row has been read under the lock;
    // otherwise it throws before anything is written.
    Movement(soci::session& sql, std::int64_t itemId) {
        if (auto* prepared = db::PreparedStatements::of(sql)) {
            statements_ = &prepared->get<LedgerStatements>();
        } else {
            // A session without kept statements gets a set of its own, prepared for this one
            // movement and dropped with it.
            own_ = std::make_unique<LedgerStatements>(sql);
            statements_ = own_.get();
        }
        if (!statements_->lockItem(itemId)) {
            throw domain::RecordNotFound("Inventory item not found.");
        }
        // Copied now, because the statement fields may be shared and the next movement on the same
        // session reads over them.
        written_.itemId = itemId;
        written_.itemName = statements_->name;
        written_.itemUnit = statements_->unit;
        if (statements_->sku.indicator == soci::i_ok) {
            written_.itemSku = statements_->sku.value;
        }
        level_ = {Decimal::from_thousandths(statements_->quantity),
                  Money::from_kobo(statements_->unitCost)};
    }

    // The level as it stood when the row was locked. write() does not bring it up to date, so one
    // Movement serves one write; a second would record the same "before" again.
    const stock::StockLevel& level() const { return level_; }
    const std::string& unit() const { return written_.itemUnit; }

    // Stores the item's new level and writes the movement that led to it.
    WrittenMovement write(const std::string& type, Decimal quantity, const stock::StockLevel& after,
                          std::optional<Money> unitCost, std::optional<Money> value,
                          const Particulars& p, const Recorded& recorded) {
        LedgerStatements& s = *statements_;
        // Stored first, since this call also fills the item id and time that the insert below
        // relies on.
        s.storeLevel(written_.itemId, after, recorded.at);
        s.type = type;
        s.movedQuantity = quantity.thousandths();
        // Taken from the locked read, so the recorded "before" is the figure the new level was
        // worked out from.
        s.before = level_.quantity.thousandths();
        s.after = after.quantity.thousandths();
        s.movedCost.set(koboOrNull(unitCost));
        s.movedValue.set(koboOrNull(value));
        s.vendor.set(p.vendor);
        s.receipt.set(p.receiptNumber);
        s.vehicle.set(p.vehicleNumber);
        s.receivedBy.set(p.receivedBy);
        s.issuedTo.set(p.issuedTo);
        s.reference.set(p.reference);
        s.notes.set(p.notes);
        s.by.set(recorded.by);
        written_.id = s.insertMovement();
        written_.type = type;
        written_.quantity = quantity;
        written_.before = level_.quantity;
        written_.after = after.quantity;
        written_.unitCost = unitCost;
        written_.value = value;
        written_.particulars = p;
        written_.recorded = recorded;
        return written_;
    }

private:
    // Empty when the statements belong to the session. statements_ points at whichever set is in
    // use and owns nothing.
    std::unique_ptr<LedgerStatements> own_;
    LedgerStatements* statements_ = nullptr;
    stock::StockLevel level_;
    WrittenMovement written_;
};

}  // namespace

WrittenMovement receiveStock(soci::session& sql, std::int64_t itemId, Decimal quantity,
                             std::optional<Money> unitCost, const Particulars& particulars,
                             const Recorded& recorded) {
    Movement movement(sql, itemId);
    // The fallback is settled once and used for the average, the movement's unit cost and its
    // value alike, so a receipt without a price is still recorded with one.
    const Money cost = unitCost.value_or(movement.level().unitCost);
    const stock::StockLevel after = stock::receive(movement.level(), quantity, cost);
    return movement.write("stock_in", quantity, after, cost,
                          brenmoor::common::money_product(quantity, cost), particulars, recorded);
}

WrittenMovement issueStock(soci::session& sql, std::int64_t itemId, Decimal quantity,
                           const Particulars& particulars, const Recorded& recorded) {
    Movement movement(sql, itemId);
    const auto issued = stock::issue(movement.level(), quantity);
    // Refused before write(), so neither the level nor a movement row is touched.
    if (!issued) {
        throw domain::InvalidInput(
            "quantity", stock::onlyInStockMessage(movement.level().quantity, movement.unit()));
    }
    // The movement carries the unit cost the item had before the issue, while the stored level
    // comes whole from the issue's result.
    return movement.write("stock_out", quantity, issued->after, movement.level().unitCost,
                          issued->value, particulars, recorded);
}

WrittenMovement recordOpeningStock(soci::session& sql, std::int64_t itemId, Decimal quantity,
                                   const Recorded& recorded) {
    Movement movement(sql, itemId);
    const stock::StockLevel& level = movement.level();
    Particulars opening;
    opening.notes = "Opening stock";
    // The quantity is added to what the row holds, not put in its place: an item at 0 given 12 is
    // written with 0 before and 12 after, while one already at 5 would end at 17.
    return movement.write("adjustment", quantity, {level.quantity + quantity, level.unitCost},
                          level.unitCost, brenmoor::common::money_product(quantity, level.unitCost),
                          opening, recorded);
}

}  // namespace fleet::api::inventory
