/*
 * Fills the books with generated vouchers and with the sums kept from them. A voucher's type,
 * amount and ledgers follow from its index through a fixed scramble, and its date is counted back
 * from today. Vouchers gather in parallel column vectors, which are written a batch at a time:
 * heads first, then the lines under the ids read back. Totals per ledger and day build up in
 * memory meanwhile, and the number counters, day balances, month balances and register version are
 * written only after the last batch.
 */
#include "bench/service/generate_books.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "common/date.h"
#include "server/api/shared/row_reader.h"
#include "server/domain/books/voucher_rules.h"
#include "server/domain/clock.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::bench {

namespace {

using brenmoor::common::Date;
namespace books = fleet::domain::books;

struct Kept {
    long long debit = 0;
    long long credit = 0;
    long long lines = 0;
};

// A cheap, fixed scramble: the same books every run.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33U;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33U;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33U;
    return x;
}

}  // namespace

void generateBooks(soci::session& sql, long long lines) {
    // On PostgreSQL every written row bumps the books register at commit, and a million bumps of
    // one row in one transaction crawl: the books are loaded with those triggers off and the
    // register bumped once at the end.
    const bool postgresql = sql.get_backend_name() == "postgresql";
    if (postgresql) {
        sql << "ALTER TABLE vouchers DISABLE TRIGGER USER";
        sql << "ALTER TABLE voucher_lines DISABLE TRIGGER USER";
    }
    std::vector<long long> ledgers;
    long long bank = 0;
    {
        // Ordered by code because the skewed ledger choice below favours the front of the list.
        // The rowset ends with this block, before any insert runs on the session.
        soci::rowset<soci::row> rows =
            (sql.prepare << "SELECT id, code FROM ledger_accounts WHERE code IS NOT NULL AND"
                            " code <> '3901' AND deleted_at IS NULL ORDER BY code");
        for (const soci::row& row : rows) {
            const long long id = api::rows::toInt(row, "id");
            // The bank ledger is kept out of the list, so the other lines never fall on it.
            if (api::rows::text(row, "code") == "1102") {
                bank = id;
            } else {
                ledgers.push_back(id);
            }
        }
    }
    const auto ledgerCount = static_cast<std::uint64_t>(ledgers.size());
    const Date today = domain::officeDate(std::chrono::system_clock::now());
    const long long days = 3LL * 365;
    // Voucher shapes repeat as 2, 2, 3, 3 lines: 1,000,000 lines make 400,000 vouchers. Division
    // rounds down, so fewer than 3 lines make none.
    const long long vouchers = lines * 2 / 5;  // 2.5 lines a voucher on average
    std::map<std::string, long long> counters;
    std::map<std::pair<long long, std::string>, Kept> kept;

    constexpr long long kBatch = 20000;
    std::vector<std::string> vType, vNumber, vDate, vNarration, vCreated;
    std::vector<long long> lVoucher, lNo, lLedger, lDebit, lCredit;
    std::vector<std::string> lDate;
    // The lines of each voucher of the batch, before its id is known.
    struct Line {
        long long ledger, debit, credit;
    };
    std::vector<std::vector<Line>> batchLines;
    // Highest voucher id already handled. It starts at 0, so the vouchers table must be empty
    // beforehand.
    long long lastId = 0;

    const auto flush = [&] {
        // The closing flush finds nothing when the count is an exact multiple of the batch size.
        if (vType.empty()) {
            return;
        }
        sql << "INSERT INTO vouchers (voucher_type, voucher_number, voucher_date, narration,"
               " status, is_auto_posted, created_at, updated_at) VALUES (:t, :n, :d, :r,"
               " 'posted', 0, :c, :u)",
            soci::use(vType), soci::use(vNumber), soci::use(vDate), soci::use(vNarration),
            soci::use(vCreated), soci::use(vCreated);
        // The vector's size caps how many rows are read. Ids in rising order must match the insert
        // order, because ids[v] is paired with batchLines[v].
        std::vector<long long> ids(vType.size());
        sql << "SELECT id FROM vouchers WHERE id > :m ORDER BY id", soci::use(lastId),
            soci::into(ids);
        for (std::size_t v = 0; v < ids.size(); ++v) {
            long long no = 0;
            for (const Line& line : batchLines[v]) {
                lVoucher.push_back(ids[v]);
                lNo.push_back(++no);
                lLedger.push_back(line.ledger);
                lDebit.push_back(line.debit);
                lCredit.push_back(line.credit);
                lDate.push_back(vDate[v]);
            }
        }
        lastId = ids.back();
        sql << "INSERT INTO voucher_lines (voucher_id, line_no, ledger_account_id, debit_amount,"
               " credit_amount, voucher_date) VALUES (:v, :n, :l, :d, :c, :w)",
            soci::use(lVoucher), soci::use(lNo), soci::use(lLedger), soci::use(lDebit),
            soci::use(lCredit), soci::use(lDate);
        for (auto* v : {&vType, &vNumber, &vDate, &vNarration, &vCreated, &lDate}) {
            v->clear();
        }
        for (auto* v : {&lVoucher, &lNo, &lLedger, &lDebit, &lCredit}) {
            v->clear();
        }
        batchLines.clear();
    };

    // The busiest ledger first in the chart's skew: lower codes are used more.
    const auto otherLedger = [&](std::uint64_t seed) {
        // Squaring r, which is 0 to 999, pulls the choice towards the front: with 50 ledgers, r =
        // 500 gives index 12 and r = 999 gives 49. Half the draws land in the first quarter. At
        // least one ledger is needed.
        const std::uint64_t r = mix(seed) % 1000;
        return ledgers[static_cast<std::size_t>((r * r / 1000) * ledgerCount / 1000)];
    };
    for (long long i = 0; i < vouchers; ++i) {
        // Steps of 8 leave each voucher its own inputs: +1 for the amount, +2 to +4 for ledgers.
        const auto seed = static_cast<std::uint64_t>(i) * 8;
        // Multiplies before dividing, so the days advance evenly from 1095 days ago to yesterday
        // at the latest.
        const Date day = today.add_days(-days + (i * days) / vouchers);
        const std::string date = day.to_string();
        const long long amount = 100 * (1000 + static_cast<long long>(mix(seed + 1) % 500000));
        const int shape = static_cast<int>(i % 4);  // 2, 2, 3 or 3 lines
        const bool onBank = i % 5 < 2;
        std::vector<Line> voucherLines;
        books::VoucherType type = books::VoucherType::Journal;
        if (onBank) {
            const bool receipt = i % 2 == 0;
            type = receipt ? books::VoucherType::Receipt : books::VoucherType::Payment;
            voucherLines.push_back({bank, receipt ? amount : 0, receipt ? 0 : amount});
        } else {
            const books::VoucherType others[] = {
                books::VoucherType::Journal, books::VoucherType::Sales,
                books::VoucherType::Purchase, books::VoucherType::Contra};
            // The same i % 4 sets the shape, so here Journal and Sales have two lines, Purchase
            // and Contra three.
            type = others[i % 4];
            voucherLines.push_back({otherLedger(seed + 2), amount, 0});
        }
        // The remaining lines take the opposite side of the first one, which is what balances the
        // voucher.
        const bool firstIsDebit = voucherLines.front().debit > 0;
        if (shape < 2) {
            voucherLines.push_back(
                {otherLedger(seed + 3), firstIsDebit ? 0 : amount, firstIsDebit ? amount : 0});
        } else {
            // The last line takes the remainder, so rounding loses nothing: 100,000 splits into
            // 33,333 and 66,667.
            const long long part = amount / 3;
            voucherLines.push_back(
                {otherLedger(seed + 3), firstIsDebit ? 0 : part, firstIsDebit ? part : 0});
            voucherLines.push_back({otherLedger(seed + 4), firstIsDebit ? 0 : amount - part,
                                    firstIsDebit ? amount - part : 0});
        }
        const std::string typeName(books::typeName(type));
        vType.push_back(typeName);
        vNumber.push_back(books::voucherNumber(type, ++counters[typeName]));
        vDate.push_back(date);
        vNarration.push_back("Bench voucher " + std::to_string(i));
        vCreated.push_back(date + "T08:00:00Z");
        // Summed here because the lines are moved into the batch just below.
        for (const Line& line : voucherLines) {
            Kept& k = kept[{line.ledger, date}];
            k.debit += line.debit;
            k.credit += line.credit;
            ++k.lines;
        }
        batchLines.push_back(std::move(voucherLines));
        if (static_cast<long long>(vType.size()) == kBatch) {
            flush();
        }
    }
    flush();
    for (const auto& [type, last] : counters) {
        const std::string name = "voucher." + type;
        sql << "UPDATE number_sequences SET last_value = :v WHERE name = :n", soci::use(last),
            soci::use(name);
    }
    std::map<std::pair<long long, std::string>, Kept> months;
    for (const auto& [key, sums] : kept) {
        // Replaces the day with 01, so 2025-03-17 is added to the 2025-03-01 row.
        Kept& month = months[{key.first, key.second.substr(0, 8) + "01"}];
        month.debit += sums.debit;
        month.credit += sums.credit;
        month.lines += sums.lines;
    }
    const auto keep = [&](const std::map<std::pair<long long, std::string>, Kept>& rows,
                          const std::string& insert) {
        std::vector<long long> kLedger, kDebit, kCredit, kLines;
        std::vector<std::string> kDate;
        for (const auto& [key, sums] : rows) {
            kLedger.push_back(key.first);
            kDate.push_back(key.second);
            kDebit.push_back(sums.debit);
            kCredit.push_back(sums.credit);
            kLines.push_back(sums.lines);
        }
        // soci does not accept empty vectors in a bulk insert.
        if (!kLedger.empty()) {
            sql << insert, soci::use(kLedger), soci::use(kDate), soci::use(kDebit),
                soci::use(kCredit), soci::use(kLines);
        }
    };
    keep(kept,
         "INSERT INTO ledger_day_balances (ledger_account_id, balance_date, debit_amount,"
         " credit_amount, line_count) VALUES (:l, :d, :dr, :cr, :n)");
    keep(months,
         "INSERT INTO ledger_month_balances (ledger_account_id, balance_month, debit_amount,"
         " credit_amount, line_count) VALUES (:l, :d, :dr, :cr, :n)");
    if (postgresql) {
        sql << "ALTER TABLE vouchers ENABLE TRIGGER USER";
        sql << "ALTER TABLE voucher_lines ENABLE TRIGGER USER";
    }
    // Runs on every backend, not only where the triggers were switched off.
    sql << "UPDATE register_versions SET version = version + 1 WHERE name = 'books'";
}

}  // namespace fleet::bench
