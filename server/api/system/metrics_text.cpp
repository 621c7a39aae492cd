/*
 * Builds the metrics page and decides who may read it. The request metrics come first, already
 * rendered; the pool figures, the kept-answer hits and the outbox length are then added as text,
 * each under its own header lines. The pool and hit figures are read from memory, while the outbox
 * length costs a query or two on the caller's session.
 */
#include "server/api/system/metrics_text.h"

#include <optional>

#include "server/api/system/system_api.h"
#include "server/db/database.h"
#include "server/http/result_cache.h"

namespace fleet::api {

namespace {
// Collects the differing bits of all byte pairs, so the loop takes as many steps wherever the
// first difference lies. The sizes must match first, as the loop indexes both texts by the length
// of `a`.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return differ == 0;
}

// Mail waiting to be sent; nothing while this database has no outbox.
std::optional<long long> outboxLength(soci::session& db) {
    // The table is looked up first because counting in a missing table would fail, and the other
    // metrics would be lost with it.
    long long tables = 0;
    if (db::dialectOf(db) == db::Dialect::Sqlite) {
        db << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'mail_outbox'",
            soci::into(tables);
    } else {
        db << "SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'mail_outbox'"
              " AND table_schema = current_schema()",
            soci::into(tables);
    }
    if (tables == 0) {
        return std::nullopt;
    }
    long long waiting = 0;
    db << "SELECT COUNT(*) FROM mail_outbox WHERE sent_at IS NULL", soci::into(waiting);
    return waiting;
}

// Writes the two header lines only; the caller adds the samples. `type` is passed in, so this
// heads counters too.
void gauge(std::string& out, const std::string& name, const std::string& help,
           const std::string& type) {
    out += "# HELP " + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}
}  // namespace

bool metricsAllowed(const http::RequestContext& ctx, const std::string& token) {
    if (ctx.request()->remote_endpoint().address().is_loopback()) {
        return true;
    }
    // Without this test an empty bearer token would equal an unset one.
    if (token.empty()) {
        return false;
    }
    const auto given = ctx.bearerToken();
    return given && sameText(*given, token);
}

std::string metricsText(soci::session& db, const SystemRoutes& system) {
    std::string out = system.metrics.render();
    gauge(out, "fleet_db_pool_size", "Database connections of each handler pool.", "gauge");
    // One loop per metric, since the text format wants all samples of a metric together under its
    // header. Each loop asks the pools again, so the three figures of a pool may stem from
    // slightly different moments.
    for (const auto& [name, pool] : system.pools) {
        out +=
            "fleet_db_pool_size{pool=\"" + name + "\"} " + std::to_string(pool->load().size) + '\n';
    }
    gauge(out, "fleet_db_pool_in_use", "Connections running a request now.", "gauge");
    for (const auto& [name, pool] : system.pools) {
        out += "fleet_db_pool_in_use{pool=\"" + name + "\"} " + std::to_string(pool->load().inUse) +
               '\n';
    }
    gauge(out, "fleet_db_pool_waiting", "Requests waiting for a free connection.", "gauge");
    for (const auto& [name, pool] : system.pools) {
        out += "fleet_db_pool_waiting{pool=\"" + name + "\"} " +
               std::to_string(pool->load().waiting) + '\n';
    }
    gauge(out, "fleet_kept_answer_hits_total", "Answers served from the kept answers.", "counter");
    out += "fleet_kept_answer_hits_total " + std::to_string(http::ResultCache::hits()) + '\n';
    if (const auto waiting = outboxLength(db)) {
        gauge(out, "fleet_mail_outbox_length", "Mail waiting to be sent.", "gauge");
        out += "fleet_mail_outbox_length " + std::to_string(*waiting) + '\n';
    }
    return out;
}

}  // namespace fleet::api
