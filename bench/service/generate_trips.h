#pragma once

#include <ostream>

#include <soci/soci.h>

namespace fleet::bench {

// On PostgreSQL, sets the triggers aside for the rest of the caller's transaction. Every trip,
// product, entry and record statement would otherwise bump the same register row, whose old
// versions cannot be pruned before commit, so each bump walks all the earlier ones: a million
// trips took hours. Returns whether they were set aside (never on SQLite, whose triggers update
// the row in place and cost little).
bool setTriggersAside(soci::session& sql);

// Brings the triggers back and computes what they would have kept: every kept table afresh by
// the statements its schema step fills it with, and a new version of every register. (Odometers
// are kept by the writers, not by triggers: the trip generator refreshes them itself.)
void restoreTriggers(soci::session& sql, bool setAside);

// Compares every kept table and each truck's odometer with a fresh computation and writes what
// differs to `out`; true when all agree. Changes nothing.
bool keptFiguresAgree(soci::session& sql, std::ostream& out);

}  // namespace fleet::bench
