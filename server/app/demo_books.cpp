/*
 * Gives the demo ledger its opening balances and then a run of vouchers dated back from the office
 * day. The fixed tables are written in whole naira and name accounts by code; on the way to the
 * database, amounts become Money and codes become row ids. The opening balances are updates of
 * accounts that must already exist, while vouchers go through insertVoucher on the caller's
 * session. Nothing is committed here.
 */
#include "server/app/demo_books.h"

#include <cstdint>
#include <string>
#include <vector>

#include "server/api/books/posting.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::app {

namespace {

using brenmoor::common::Money;
namespace rules = fleet::domain::books;

// Returns 0 when no account has the code, because SOCI leaves the target untouched if no row comes
// back.
std::int64_t ledgerId(soci::session& sql, const std::string& code) {
    long long id = 0;
    sql << "SELECT id FROM ledger_accounts WHERE code = :c", soci::use(code), soci::into(id);
    return id;
}

// `side` is "Dr" or "Cr" and goes into opening_balance_type as it stands; the amount itself is
// positive on both sides.
struct DemoOpening {
    const char* code;
    std::int64_t naira;
    const char* side;
};

// One side of a line is zero, and the debits of a voucher add up to its credits.
struct DemoLine {
    const char* code;
    std::int64_t debitNaira;
    std::int64_t creditNaira;
};

struct DemoVoucher {
    int daysAgo;
    rules::VoucherType type;
    const char* narration;
    std::vector<DemoLine> lines;
    bool posted = true;
};

}  // namespace

void loadDemoBooks(soci::session& sql, const domain::Clock& clock) {
    // One instant serves as the record time of every voucher, however old its own date is.
    const std::string now = domain::instantText(clock());
    const auto today = domain::officeDate(clock());
    // Balanced openings, so 3901 reads 0 once they are all in.
    static const DemoOpening kOpenings[] = {
        {"1101", 350000, "Dr"},   {"1102", 12500000, "Dr"}, {"1201", 4200000, "Dr"},
        {"1601", 48000000, "Dr"}, {"1701", 9600000, "Cr"},  {"2101", 1850000, "Cr"},
        {"2601", 15000000, "Cr"}, {"3001", 30000000, "Cr"}, {"3101", 8600000, "Cr"},
    };
    // Each side adds up to 65,050,000 naira, so changing one amount calls for an equal change on
    // the other side. A code without an account updates no row and raises no error.
    for (const auto& o : kOpenings) {
        const std::string code = o.code;
        const std::string side = o.side;
        const long long kobo = Money::from_naira(o.naira).kobo();
        sql << "UPDATE ledger_accounts SET opening_balance = :o, opening_balance_type = :s"
               " WHERE code = :c",
            soci::use(kobo), soci::use(side), soci::use(code);
    }
    // Oldest first. The rent voucher shows a split: debits of 250,000 and 45,000 against one
    // credit of 295,000. The last entry sets `posted` to false, the others keep the default of
    // true.
    const std::vector<DemoVoucher> vouchers = {
        {30,
         rules::VoucherType::Contra,
         "Cash withdrawn for the operations fund",
         {{"1101", 500000, 0}, {"1102", 0, 500000}}},
        {27,
         rules::VoucherType::Payment,
         "Diesel purchase Week 12 \u2014 FNV fleet",
         {{"5201", 850000, 0}, {"1102", 0, 850000}}},
        {24,
         rules::VoucherType::Receipt,
         "Brewery settlement",
         {{"1102", 2500000, 0}, {"1201", 0, 2500000}}},
        {20,
         rules::VoucherType::Payment,
         "Workshop invoice settled",
         {{"2101", 600000, 0}, {"1102", 0, 600000}}},
        {16,
         rules::VoucherType::Journal,
         "Depreciation of trucks for the month",
         {{"5901", 400000, 0}, {"1701", 0, 400000}}},
        {12,
         rules::VoucherType::Payment,
         "Office rent and telephone",
         {{"5706", 250000, 0}, {"5707", 45000, 0}, {"1102", 0, 295000}}},
        {8,
         rules::VoucherType::Sales,
         "Freight invoiced \u2014 KT contract",
         {{"1201", 1750000, 0}, {"4002", 0, 1750000}}},
        {5,
         rules::VoucherType::Payment,
         "Vehicle licences renewed",
         {{"5502", 120000, 0}, {"1101", 0, 120000}}},
        {2,
         rules::VoucherType::Journal,
         "Bank charges for the month",
         {{"5708", 7500, 0}, {"1102", 0, 7500}},
         false},
    };
    const api::books::Recorded recorded{std::nullopt, now};
    for (const auto& v : vouchers) {
        api::books::NewVoucher voucher;
        voucher.type = v.type;
        // Counted back from the office day, so the vouchers stay recent whenever the demo is
        // loaded.
        voucher.date = today.add_days(-v.daysAgo);
        voucher.narration = std::string(v.narration);
        voucher.posted = v.posted;
        for (const auto& l : v.lines) {
            voucher.lines.push_back({ledgerId(sql, l.code), Money::from_naira(l.debitNaira),
                                     Money::from_naira(l.creditNaira), ""});
        }
        api::books::insertVoucher(sql, voucher, recorded);
    }
}

}  // namespace fleet::app
