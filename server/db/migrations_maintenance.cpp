#include "server/db/area_migrations.h"
#include "server/db/kept_tables.h"

#include <initializer_list>
#include <string_view>

namespace fleet::db {

namespace {

// One trip or record adds its amount to its truck's year while live; an update takes the old
// row's amount out and puts the new one's in, so a change of truck, date, amount or deletion
// moves it where it belongs.
struct KeptAmount {
    const char* table;
    const char* column;  // of truck_year_figures
    const char* amount;  // over a row alias
    const char* date;    // the row's date column, its year the first four characters
};

const KeptAmount kKeptAmounts[] = {
    {"trips", "income_kobo", "COALESCE({r}.manual_freight, {r}.computed_freight, 0)", "trip_date"},
    {"truck_maintenance", "maintenance_kobo", "COALESCE({r}.cost, 0)", "log_date"},
};

// Statements are pieced together once, at start-up.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const auto part : parts) {
        text += part;
    }
    return text;
}

std::string over(std::string text, const std::string& alias) {
    for (auto pos = text.find("{r}"); pos != std::string::npos; pos = text.find("{r}", pos)) {
        text.replace(pos, 3, alias);
    }
    return text;
}

// Adds (sign +) or takes out (sign -) the row `alias` (NEW/OLD) when it is live.
std::string keepStatement(const KeptAmount& kept, const std::string& alias, const char* sign,
                          bool postgresql) {
    const std::string column = kept.column;
    const std::string values = joined({alias, ".truck_id, SUBSTR(", alias, ".", kept.date,
                                       ", 1, 4), ", sign, "(", over(kept.amount, alias), ")"});
    const std::string upsert =
        joined({" ON CONFLICT (truck_id, year) DO UPDATE SET ", column, " = ",
                postgresql ? "truck_year_figures." : "", column, " + excluded.", column});
    if (postgresql) {
        return joined({"IF ", alias, ".deleted_at IS NULL THEN INSERT INTO truck_year_figures",
                       " (truck_id, year, ", column, ") VALUES (", values, ")", upsert,
                       "; END IF;"});
    }
    return joined({"INSERT INTO truck_year_figures (truck_id, year, ", column, ") SELECT ", values,
                   " WHERE ", alias, ".deleted_at IS NULL", upsert, ";"});
}

// The PostgreSQL function that keeps one table's amounts. A move between trucks takes the two
// figure rows in id order. The first version also took the register rows before the figure rows;
// since registers are bumped at commit (see "registers bumped at commit, in one order") a figure
// row is simply taken after the truck row its writer already holds.
std::string yearFigureFunction(const KeptAmount& kept, bool takeRegisters, const char* create) {
    const auto add = [&](const char* alias, const char* sign) {
        return keepStatement(kept, alias, sign, true);
    };
    const std::string function = joined({"keep_", kept.table, "_year_figures"});
    return joined({create, " ", function, "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN",
                   takeRegisters ? " PERFORM 1 FROM register_versions WHERE name IN"
                                   " ('personnel', 'trips') ORDER BY name FOR UPDATE;"
                                 : "",
                   " IF TG_OP = 'INSERT' THEN ", add("NEW", "+"), " ELSIF TG_OP = 'DELETE' THEN ",
                   add("OLD", "-"), " ELSIF OLD.truck_id <= NEW.truck_id THEN ", add("OLD", "-"),
                   " ", add("NEW", "+"), " ELSE ", add("NEW", "+"), " ", add("OLD", "-"),
                   " END IF; RETURN NULL; END $$"});
}

std::vector<std::string> yearFigureTriggers(bool postgresql) {
    std::vector<std::string> statements;
    for (const auto& kept : kKeptAmounts) {
        const std::string table = kept.table;
        const std::string watched =
            joined({" OF truck_id, ", kept.date, ", deleted_at, ",
                    table == "trips" ? "manual_freight, computed_freight" : "cost"});
        const auto add = [&](const char* alias, const char* sign) {
            return keepStatement(kept, alias, sign, postgresql);
        };
        if (!postgresql) {
            statements.push_back(
                joined({"CREATE TRIGGER ", table, "_year_figures_insert AFTER INSERT ON ", table,
                        " BEGIN ", add("NEW", "+"), " END"}));
            statements.push_back(
                joined({"CREATE TRIGGER ", table, "_year_figures_update AFTER UPDATE", watched,
                        " ON ", table, " BEGIN ", add("OLD", "-"), " ", add("NEW", "+"), " END"}));
            statements.push_back(
                joined({"CREATE TRIGGER ", table, "_year_figures_delete AFTER DELETE ON ", table,
                        " BEGIN ", add("OLD", "-"), " END"}));
            continue;
        }
        const std::string function = joined({"keep_", table, "_year_figures"});
        statements.push_back(yearFigureFunction(kept, true, "CREATE FUNCTION"));
        statements.push_back(
            joined({"CREATE TRIGGER ", table, "_year_figures AFTER INSERT OR DELETE OR UPDATE",
                    watched, " ON ", table, " FOR EACH ROW EXECUTE FUNCTION ", function, "()"}));
    }
    // The compliance answers and the maintenance list are kept by the trips register; these
    // tables feed them too.
    for (const std::string_view table :
         {"truck_services", "odometer_readings", "truck_assignments", "off_road_reasons"}) {
        if (postgresql) {
            statements.push_back(joined(
                {"CREATE TRIGGER ", table, "_trips_version AFTER INSERT OR UPDATE OR DELETE",
                 " ON ", table, " FOR EACH STATEMENT EXECUTE FUNCTION bump_trips_register()"}));
            continue;
        }
        // NOLINTBEGIN(bugprone-suspicious-missing-comma)
        for (const std::string_view event : {"INSERT", "UPDATE", "DELETE"}) {
            statements.push_back(joined({"CREATE TRIGGER ", table, "_trips_version_", event,
                                         " AFTER ", event, " ON ", table,
                                         " BEGIN UPDATE register_versions SET version = version + 1"
                                         " WHERE name = 'trips'; END"}));
        }
        // NOLINTEND(bugprone-suspicious-missing-comma)
    }
    return statements;
}

}  // namespace

KeptTable truckYearFigures() {
    return {"truck_year_figures",
            {"INSERT INTO truck_year_figures (truck_id, year, income_kobo)"
             " SELECT truck_id, SUBSTR(trip_date, 1, 4),"
             " SUM(COALESCE(manual_freight, computed_freight, 0)) FROM trips"
             " WHERE deleted_at IS NULL GROUP BY truck_id, SUBSTR(trip_date, 1, 4)",
             "INSERT INTO truck_year_figures (truck_id, year, maintenance_kobo)"
             " SELECT truck_id, SUBSTR(log_date, 1, 4), SUM(COALESCE(cost, 0))"
             " FROM truck_maintenance"
             " WHERE deleted_at IS NULL GROUP BY truck_id, SUBSTR(log_date, 1, 4)"
             " ON CONFLICT (truck_id, year) DO UPDATE SET maintenance_kobo ="
             " excluded.maintenance_kobo"}};
}

// Maintenance records and their reasons, and recorded services. Costs are kobo; log and
// back-to-service times are office-local `yyyy-mm-ddTHH:MM` texts, as the form enters them;
// turn-around and downtime are derived when read, since an open record's downtime grows.
std::vector<Migration> maintenanceMigrations() {
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    std::vector<Migration> steps = {
        {30,
         "maintenance records, off-road reasons and services",
         {
             "CREATE TABLE off_road_reasons ("
             " id {id},"
             " reason TEXT NOT NULL,"
             " description TEXT,"
             " is_active INTEGER NOT NULL DEFAULT 1,"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL)",
             "CREATE TABLE truck_maintenance ("
             " id {id},"
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " off_road_reason_id BIGINT REFERENCES off_road_reasons (id),"
             " log_date TEXT NOT NULL,"
             " back_to_service_date TEXT,"
             " incident_repair_location TEXT,"
             " complaint TEXT,"
             " repair_status TEXT NOT NULL DEFAULT 'pending',"
             " artisan_name TEXT,"
             " remark TEXT,"
             " cost BIGINT,"
             " odometer_metres BIGINT,"
             " created_by BIGINT REFERENCES users (id),"
             " created_at TEXT NOT NULL,"
             " updated_at TEXT NOT NULL,"
             " deleted_at TEXT,"
             " deleted_by BIGINT REFERENCES users (id))",
             "CREATE INDEX truck_maintenance_log ON truck_maintenance (log_date)",
             "CREATE INDEX truck_maintenance_truck ON truck_maintenance (truck_id, log_date)",
             "CREATE INDEX truck_maintenance_reason ON truck_maintenance (off_road_reason_id)",
             "CREATE TABLE truck_services ("
             " id {id},"
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " service_date TEXT NOT NULL,"
             " odometer_metres BIGINT NOT NULL,"
             " recorded_by BIGINT REFERENCES users (id),"
             " recorded_at TEXT NOT NULL)",
             "CREATE INDEX truck_services_truck ON truck_services (truck_id, service_date)",
         }},
        // The week's trip report shows what was spent on each truck, so a kept report must
        // also go when a maintenance record changes. Records change a few times a day; the
        // trips register is bumped rather than a register of its own, whose row would be one
        // more to take in order on PostgreSQL.
        {31,
         "maintenance records in the trips register",
         {},
         {"CREATE TRIGGER truck_maintenance_trips_version_INSERT AFTER INSERT ON truck_maintenance"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END",
          "CREATE TRIGGER truck_maintenance_trips_version_UPDATE AFTER UPDATE ON truck_maintenance"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END",
          "CREATE TRIGGER truck_maintenance_trips_version_DELETE AFTER DELETE ON truck_maintenance"
          " BEGIN UPDATE register_versions SET version = version + 1 WHERE name = 'trips'; END"},
         {"CREATE TRIGGER truck_maintenance_trips_version AFTER INSERT OR UPDATE OR DELETE"
          " ON truck_maintenance FOR EACH STATEMENT EXECUTE FUNCTION bump_trips_register()"}},
        // Service compliance shows every truck's income and maintenance cost of the year so far.
        // Summing a year of trips per request grows with the fleet's history, so each truck's
        // sums per calendar year are kept here by the database itself, in the statement that
        // changes a trip or a record: every path that writes them (forms, recalculation,
        // restore, imports) keeps the figures right without knowing they exist. A report
        // subtracts the few rows dated after today. The register triggers make the compliance
        // answers and the list keepable by the trips register: services, readings, assignments
        // and reasons feed them.
        {32,
         "kept yearly income and maintenance cost per truck",
         {
             // The list counts and pages live records: an index of them alone, holding what
             // its filters ask, answers the count without reading the records.
             "CREATE INDEX truck_maintenance_live ON truck_maintenance"
             " (log_date, repair_status, truck_id) WHERE deleted_at IS NULL",
             "CREATE TABLE truck_year_figures ("
             " truck_id BIGINT NOT NULL REFERENCES trucks (id),"
             " year TEXT NOT NULL,"
             " income_kobo BIGINT NOT NULL DEFAULT 0,"
             " maintenance_kobo BIGINT NOT NULL DEFAULT 0,"
             " PRIMARY KEY (truck_id, year))",
         },
         yearFigureTriggers(false),
         yearFigureTriggers(true)},
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    auto& figures = steps.back().statements;
    const auto fill = truckYearFigures().fill;
    figures.insert(figures.end(), fill.begin(), fill.end());
    Migration figuresAfterTrucks{33, "year figures taken after the truck", {}, {}, {}};
    for (const auto& kept : kKeptAmounts) {
        figuresAfterTrucks.postgresqlOnly.push_back(
            yearFigureFunction(kept, false, "CREATE OR REPLACE FUNCTION"));
    }
    steps.push_back(std::move(figuresAfterTrucks));
    return steps;
}

}  // namespace fleet::db
