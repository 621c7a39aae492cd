/*
 * Writes the stored state of income sections: it locks a week's trips, makes and locks a section's
 * row, and moves that row between open and finalized together with its membership rows and
 * voucher. A finalize locks trips first, then the section row, whose id finalizeSection takes.
 * Nothing here commits, so a failure part way relies on the caller's transaction to undo the
 * earlier statements.
 */
#include "server/api/reports/income_sections_store.h"

#include <algorithm>

#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"
#include "server/domain/books/posting_plan.h"

namespace fleet::api::reports {

using brenmoor::common::IsoWeek;

void lockWeekTrips(soci::session& sql, IsoWeek week) {
    const std::string lock = lockForUpdate(sql);
    if (lock.empty()) {
        return;  // SQLite's writers already queue at BEGIN
    }
    // Ordering by id makes two transactions locking the same week take the rows in the same
    // sequence, so they queue instead of deadlocking on each other.
    SqlQuery trips(
        "SELECT id FROM trips WHERE deleted_at IS NULL AND trip_date BETWEEN :f AND :t"
        " ORDER BY id" +
        lock);
    // The rows are read for their locks alone, hence the empty callback. Both ends of the date
    // range are included, Monday to Sunday.
    trips.bind(brenmoor::common::iso_week_monday(week).to_string())
        .bind(brenmoor::common::iso_week_sunday(week).to_string())
        .each(sql, [](const soci::row&) {});
}

std::int64_t lockSectionRow(soci::session& sql, IsoWeek week, const std::string& key,
                            const std::string& label, const std::string& now) {
    // A competing first writer makes the row too: the later one finds it and waits on its lock.
    SqlQuery make(
        "INSERT INTO income_sections (year, week, section_key, label, status, created_at,"
        " updated_at) VALUES (:y, :w, :k, :l, 'open', :c, :u)"
        " ON CONFLICT (year, week, section_key) DO NOTHING");
    // An existing row keeps its label, status and times, since a conflict does nothing; the select
    // below then finds the id in either case.
    make.bind(week.year).bind(week.week).bind(key).bind(label).bind(now).bind(now).run(sql);
    SqlQuery row(
        "SELECT id FROM income_sections WHERE year = :y AND week = :w AND"
        " section_key = :k" +
        lockForUpdate(sql));
    return row.bind(week.year).bind(week.week).bind(key).scalar(sql);
}

void finalizeSection(soci::session& sql, IsoWeek week, std::int64_t rowId,
                     const IncomeSection& section, const books::Recorded& recorded) {
    SqlQuery mark(
        "UPDATE income_sections SET status = 'finalized', label = :l, snapshot = :s,"
        " finalized_by = :b, finalized_at = :a, updated_at = :u WHERE id = :id");
    mark.bind(section.section.label)
        .bind(IncomeWeek::snapshotOf(section).dump())
        .bind(recorded.by ? std::optional<long long>(*recorded.by) : std::nullopt)
        .bind(recorded.at)
        .bind(recorded.at)
        .bind(rowId)
        .run(sql);
    // Clearing first keeps membership equal to the snapshot's lines, whatever rows were there
    // before.
    SqlQuery forget("DELETE FROM income_section_trips WHERE section_id = :id");
    forget.bind(rowId).run(sql);
    // Many rows a statement: a section of thousands of trips costs a few round trips, not one a
    // trip.
    constexpr std::size_t kRowsPerInsert = 250;
    // With 600 lines this runs three times, for 0 to 249, 250 to 499 and 500 to 599; with no lines
    // it sends no insert at all.
    for (std::size_t from = 0; from < section.lines.size(); from += kRowsPerInsert) {
        const std::size_t to = std::min(section.lines.size(), from + kRowsPerInsert);
        SqlQuery members("INSERT INTO income_section_trips (section_id, trip_id) VALUES ");
        for (std::size_t i = from; i < to; ++i) {
            // Placeholder numbers restart in each statement, giving "(:s0, :t0), (:s1, :t1)".
            // Values are bound in the order the placeholders appear, so the text and the bind
            // calls must change together.
            const std::string n = std::to_string(i - from);
            std::string row = i == from ? "(:s" : ", (:s";
            row += n;
            row += ", :t";
            row += n;
            row += ")";
            members.append(row);
            members.bind(rowId).bind(section.lines[i].tripId);
        }
        members.run(sql);
    }
    // Any group other than "kt" posts as Fnv.
    const auto fleet = section.section.group == "kt" ? domain::books::IncomeFleet::Kt
                                                     : domain::books::IncomeFleet::Fnv;
    // The voucher posts the summary's loading income and is dated the week's Sunday, whatever day
    // the finalizing happens.
    const std::string title = IncomeWeek::sectionTitle(week, section.section.label);
    const auto plan = domain::books::incomeSectionPlan(
        fleet, section.summary.loadingIncome,
        "Auto: income Wk" + std::to_string(week.week) + " " + std::to_string(week.year) +
            " \u2014 " + section.section.label);
    // Refused mappings throw before anything of the voucher is written; the caller's
    // transaction then takes the section's own changes back too.
    books::postPlan(sql, plan, brenmoor::common::iso_week_sunday(week),
                    {"income_section", rowId, title}, "this income section", recorded);
}

void reopenSection(soci::session& sql, std::int64_t rowId, const std::string& why,
                   const books::Recorded& recorded) {
    // The voucher is found by the same "income_section" source and row id that finalizeSection
    // posted it under, so the two must stay alike.
    books::reverseLiveVoucher(sql, "income_section", rowId, why, recorded);
    // The adjusted income is not among the cleared columns, so an adjustment survives reopening
    // and IncomeWeek::load applies it again to the open section.
    SqlQuery open(
        "UPDATE income_sections SET status = 'open', snapshot = NULL, finalized_by = NULL,"
        " finalized_at = NULL, updated_at = :u WHERE id = :id");
    open.bind(recorded.at).bind(rowId).run(sql);
    SqlQuery forget("DELETE FROM income_section_trips WHERE section_id = :id");
    forget.bind(rowId).run(sql);
}

}  // namespace fleet::api::reports
