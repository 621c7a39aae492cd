/*
 * Serves the truck register: list, detail, delete, CSV export, create, update and driver
 * assignment. The declaration built by trucks() gives the shared resource code its SQL, filters
 * and delete rules, while create and update are written out because they also record an odometer
 * reading. Both send the body through readTruck, which gathers the problems before throwing, and
 * bindTruck, which fills the numbered parameters. Trucks are read back through selectTrucks and
 * truckJson, so replies, list and export agree. Writes run inside inTransaction, and the locks
 * taken by readTruck and the assignment route depend on that.
 */
#include "server/api/fleet/fleet_routes.h"

#include "common/csv_writer.h"
#include "common/labels.h"
#include "server/api/fleet/odometer.h"
#include "server/api/fleet/rate_store.h"
#include "server/api/fleet/truck_assignments.h"
#include "server/api/shared/form_reader.h"
#include "server/api/shared/resource.h"
#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/domain/errors.h"
#include "server/domain/fleet/office_calendar.h"

namespace fleet::api {

namespace {

using brenmoor::common::Date;

// Each name is a select column, a JSON key and a form field at once. The order matters too:
// bindTruck numbers these four from :v5 on, so it must match their places in kColumns and in the
// UPDATE statement.
const std::vector<std::string> kTextFields = {"vehicle_license_number", "model_number",
                                              "engine_number", "chassis_number"};

// The conditions on models and assignments sit in the joins, not in WHERE, so a truck without a
// live model or a current driver still gives a row, with NULLs there. One open assignment per
// truck keeps it at one row per truck. The text ends in a WHERE clause so that filters can be
// appended as " AND …", and truckJson reads the columns by the aliases given here.
std::string selectTrucks() {
    return "SELECT t.id, t.plate_number, t.brand_id, t.year, t.status, t.fuel_source,"
           " t.vehicle_license_number, t.model_number, t.engine_number, t.chassis_number,"
           " t.next_due_at_km, t.initial_last_service_date, t.created_at, t.updated_at,"
           " b.name AS b_name, b.fuel_source AS b_fuel, b.service_interval_km AS b_interval,"
           " b.is_active AS b_active, m.id AS m_id, m.name AS m_name, m.slug AS m_slug,"
           " m.default_fuel_source AS m_fuel, m.is_active AS m_active,"
           " s.id AS driver_id, s.name AS driver_name, " +
           Odometer::currentMetresSql() +
           " AS odometer_metres"
           " FROM trucks t"
           " JOIN truck_brands b ON b.id = t.brand_id"
           " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
           " LEFT JOIN truck_assignments a ON a.truck_id = t.id AND a.unassigned_at IS NULL"
           " LEFT JOIN staff s ON s.id = a.driver_id"
           " WHERE t.deleted_at IS NULL";
}

// Whole kilometres as the screens show the odometer.
std::int64_t wholeKm(std::int64_t metres) {
    // Adding half a kilometre before the integer division rounds to the nearest: 12,499 m gives 12
    // and 12,500 m gives 13. The update route compares the submitted figure with this rounded one,
    // so another rounding would change which saves count as corrections.
    return (metres + 500) / 1000;
}

// The nearest setting wins: the truck's own fuel source, then its brand's, then the model's
// default, and an empty string when there is none. A truck set to "yard" under a "brewery" brand
// resolves to "yard". Expects the fuel_source, truck_brand and truck_model keys to be set already,
// null or not.
std::string resolvedFuelSource(const Json& truck) {
    if (!truck["fuel_source"].is_null()) {
        return truck["fuel_source"];
    }
    if (!truck["truck_brand"]["fuel_source"].is_null()) {
        return truck["truck_brand"]["fuel_source"];
    }
    if (!truck["truck_model"].is_null()) {
        return truck["truck_model"]["default_fuel_source"];
    }
    return "";
}

Json truckJson(const soci::row& row) {
    Json truck = Json::object();
    truck["id"] = rows::toInt(row, "id");
    truck["plate_number"] = rows::text(row, "plate_number");
    truck["brand_id"] = rows::toInt(row, "brand_id");
    // The id comes from the joined model, so a soft-deleted model reads as no model at all. That
    // case shows as 0 in model_id but as null in truck_brand.model_id and truck_model.
    auto modelId = rows::optInt(row, "m_id");
    truck["model_id"] = modelId.value_or(0);
    truck["truck_brand"] = {{"id", rows::toInt(row, "brand_id")},
                            {"name", rows::text(row, "b_name")},
                            {"model_id", modelId ? Json(*modelId) : Json(nullptr)},
                            {"fuel_source", rows::textOrNull(row, "b_fuel")},
                            {"service_interval_km", rows::intOrNull(row, "b_interval")},
                            {"is_active", rows::flag(row, "b_active")}};
    if (modelId) {
        truck["truck_model"] = {{"id", *modelId},
                                {"name", rows::text(row, "m_name")},
                                {"slug", rows::text(row, "m_slug")},
                                {"default_fuel_source", rows::text(row, "m_fuel")},
                                {"is_active", rows::flag(row, "m_active")}};
    } else {
        truck["truck_model"] = nullptr;
    }
    truck["year"] = rows::toInt(row, "year");
    truck["current_odometer"] = wholeKm(rows::toInt(row, "odometer_metres"));
    truck["status"] = rows::text(row, "status");
    truck["fuel_source"] = rows::textOrNull(row, "fuel_source");
    // Must come after truck_brand, truck_model and fuel_source are filled in, as it reads them
    // back from the half-built object.
    truck["resolved_fuel_source"] = resolvedFuelSource(truck);
    for (const auto& field : kTextFields) {
        truck[field] = rows::textOrNull(row, field);
    }
    truck["next_due_at_km"] = rows::intOrNull(row, "next_due_at_km");
    truck["initial_last_service_date"] = rows::textOrNull(row, "initial_last_service_date");
    if (auto driver = rows::optInt(row, "driver_id")) {
        truck["current_driver_id"] = *driver;
        truck["driver"] = {{"id", *driver}, {"name", rows::text(row, "driver_name")}};
    } else {
        truck["current_driver_id"] = nullptr;
        truck["driver"] = nullptr;
    }
    truck["created_at"] = rows::text(row, "created_at");
    truck["updated_at"] = rows::text(row, "updated_at");
    return truck;
}

// The register's filters beyond the search: model name and status.
void truckFilters(const http::RequestContext& ctx, SqlQuery& query) {
    // A truck without a live model has a NULL m.name, which equals nothing, so asking for a model
    // leaves it out.
    if (auto model = ctx.query("model")) {
        query.append(" AND LOWER(m.name) = LOWER(:model)").bind(*model);
    }
    if (auto status = ctx.query("status")) {
        // An unknown status is refused with an error instead of giving an empty list.
        if (*status != "active" && *status != "maintenance" && *status != "out_of_service") {
            throw domain::InvalidInput("status", "The selected status is invalid.");
        }
        query.append(" AND t.status = :status").bind(*status);
    }
}

// Counting needs only the tables that the search and the filters mention (t, b and m), so the
// driver joins of selectTrucks are left out; with at most one match each they would not change the
// number of rows. A filter on the driver would need them here as well.
const char* kCountFrom =
    "FROM trucks t JOIN truck_brands b ON b.id = t.brand_id"
    " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
    " WHERE t.deleted_at IS NULL";

std::shared_ptr<const Resource> trucks() {
    auto r = std::make_shared<Resource>();
    r->path = "/trucks";
    r->table = "trucks";
    r->archiveKind = ArchiveKind::Trucks;
    r->alias = "t";
    r->select = selectTrucks();
    r->countFrom = kCountFrom;
    r->json = truckJson;
    r->notFound = "Truck not found.";
    r->searchColumns = {"LOWER(t.plate_number)",
                        "LOWER(b.name)",
                        "LOWER(COALESCE(m.name, ''))",
                        "LOWER(COALESCE(t.vehicle_license_number, ''))",
                        "LOWER(COALESCE(t.engine_number, ''))",
                        "LOWER(COALESCE(t.chassis_number, ''))"};
    r->filters = truckFilters;
    r->order = "LOWER(t.plate_number), t.id";
    r->perPage = 50;
    // Same words as the check in readTruck, which cannot see a plate that another open transaction
    // has just written. Create and update hand this rule to inTransaction for that case.
    r->unique = {{"plate_number", "trucks_plate_live", "The plate number has already been taken."}};
    // The figure cards count the whole filtered register, not the page on screen.
    r->pageExtras = [r = r.get()](http::RequestContext& ctx, Json& page) {
        // SUM over no rows is NULL, hence the COALESCE to 0, and the cast pins the sums to 64-bit
        // integers. A status filter narrows these counts too: with status=maintenance the other
        // two are 0 and total equals maintenance.
        SqlQuery counts(
            "SELECT COUNT(*) AS total,"
            " CAST(COALESCE(SUM(CASE WHEN t.status = 'active' THEN 1 ELSE 0 END), 0) AS BIGINT)"
            " AS active,"
            " CAST(COALESCE(SUM(CASE WHEN t.status = 'maintenance' THEN 1 ELSE 0 END), 0)"
            " AS BIGINT) AS maintenance,"
            " CAST(COALESCE(SUM(CASE WHEN t.status = 'out_of_service' THEN 1 ELSE 0 END), 0)"
            " AS BIGINT) AS out_of_service " +
            std::string(kCountFrom));
        // Here r is a plain pointer: the lambda is stored in the Resource itself, and a shared_ptr
        // to it would keep the object alive forever.
        r->applyFilters(ctx, counts);
        Json statusCounts = Json::object();
        counts.each(ctx.db(), [&](const soci::row& row) {
            for (const char* name : {"total", "active", "maintenance", "out_of_service"}) {
                statusCounts[name] = rows::toInt(row, name);
            }
        });
        page["status_counts"] = std::move(statusCounts);
    };
    // A truck under live trips would leave their figures without a vehicle.
    r->deleteGuards = {
        {"SELECT COUNT(*) FROM trips WHERE truck_id = :id AND deleted_at IS NULL",
         [](const Json& truck, std::int64_t trips) {
             return truck["plate_number"].get<std::string>() + " is used by " +
                    std::to_string(trips) + (trips == 1 ? " trip" : " trips") +
                    "; delete them first.";
         }},
    };
    r->calls.create = false;  // the odometer reading goes with them: explicit routes below
    r->calls.update = false;
    // Ends the open assignment today, so the driver is not left with a current truck that is gone
    // from the register.
    r->afterDelete = [](http::RequestContext& ctx, std::int64_t id) {
        TruckAssignments(ctx.db()).closeForTruck(id, ctx.today());
    };
    // The texts stand in the order create, update, toggle, delete. The first two are blank because
    // the explicit routes answer with their own.
    r->messages = {"", "", "", "Truck deleted successfully"};
    return r;
}

// The defaults are what a blank field becomes: odometer 0, status active, an empty optional
// elsewhere. The blank plate and the zero brand and year never leave readTruck, which throws when
// those required fields are missing.
struct TruckForm {
    std::string plate;
    long long brandId = 0;
    long long year = 0;
    std::int64_t odometerKm = 0;
    std::string status = "active";
    std::optional<std::string> fuelSource;
    std::map<std::string, std::optional<std::string>> texts;
    std::optional<long long> nextDue;
    std::optional<std::string> lastServiceDate;
};

// Checks a create or update body against the form's rules and the database. Call it inside a
// transaction, since the lock on the brand lasts only until the transaction ends. selfId is the
// truck being saved, so that its own plate does not count as taken; a new truck passes 0.
TruckForm readTruck(soci::session& sql, const Json& body, std::int64_t selfId, Date today) {
    FormReader form(body);
    TruckForm values;
    auto plate = form.text("plate_number", 20);
    // When form.text has already reported a problem, such as a plate over 20 characters, failed()
    // prevents a second message. A two-character plate gets the same words as a missing one.
    if ((!plate || plate->size() < 3) && !form.failed("plate_number")) {
        form.add("plate_number", "Plate number is required");
    } else if (plate) {
        values.plate = *plate;
        long long taken = 0;
        // soci::use keeps a reference until the statement runs, so the value needs a named
        // variable that outlives it.
        const long long self = selfId;
        sql << "SELECT COUNT(*) FROM trucks WHERE LOWER(plate_number) = LOWER(:p) AND "
               "deleted_at IS NULL AND id <> :id",
            soci::use(*plate), soci::use(self), soci::into(taken);
        // Case is ignored, so "abc-123" collides with "ABC-123", while the plate of a deleted
        // truck is free to be used again.
        if (taken > 0) {
            form.add("plate_number", "The plate number has already been taken.");
        }
    }
    auto brand = form.id("brand_id", "Model/Brand is required", "Model/Brand is required");
    if (brand) {
        long long exists = 0;
        const long long id = *brand;
        // Shared lock: a brand delete waits for this truck (and then sees it) on PostgreSQL.
        sql << "SELECT COUNT(*) FROM (SELECT id FROM truck_brands WHERE id = :id AND "
               "deleted_at IS NULL" +
                   lockForShare(sql) + ") found",
            soci::use(id), soci::into(exists);
        // An id of 0 gets the words of a blank field; another id without a live brand is told that
        // the brand does not exist.
        if (exists == 0) {
            form.add("brand_id", *brand == 0 ? "Model/Brand is required"
                                             : "The selected brand does not exist.");
        }
        values.brandId = *brand;
    }
    // May stay empty: resolvedFuelSource then falls back to the brand and the model.
    values.fuelSource =
        form.oneOf("fuel_source", {"brewery", "yard"}, "Fuel source must be brewery or yard");
    // Next year's models are accepted, the year after that is refused, and 1990 itself passes.
    const int nextYear = today.year() + 1;
    if (auto year = form.integer("year", "Required")) {
        if (*year < 1990) {
            form.add("year", "The year must be at least 1990.");
        } else if (*year > nextYear) {
            form.add("year", "The year may not be greater than " + std::to_string(nextYear) + ".");
        }
        values.year = *year;
    }
    // An empty odometer is 0.
    if (auto odometer = form.integer("current_odometer", "")) {
        if (*odometer < 0) {
            form.add("current_odometer", "Odometer must be positive");
        }
        values.odometerKm = *odometer;
    }
    // A blank status keeps the default "active". The value_or only fills in after a refused
    // choice, and then throwIfInvalid stops the save anyway.
    if (form.filled("status")) {
        values.status = form.oneOf("status", {"active", "maintenance", "out_of_service"},
                                   "Status must be active, maintenance or out_of_service")
                            .value_or("active");
    }
    for (const auto& field : kTextFields) {
        values.texts[field] = form.text(field, 100);
    }
    if (auto due = form.integer("next_due_at_km", "")) {
        if (*due < 0) {
            form.add("next_due_at_km", "Must be at least 0");
        }
        values.nextDue = *due;
    }
    if (auto date = form.date("initial_last_service_date")) {
        values.lastServiceDate = date->to_string();
    }
    // Throws once for all the problems collected above, so the user sees them together and no
    // half-checked values are returned.
    form.throwIfInvalid();
    return values;
}

// Binds the values as :v0 … :v10 in the order of kColumns.
void bindTruck(SqlQuery& query, const TruckForm& values) {
    query.bind(":v0", values.plate)
        .bind(":v1", values.brandId)
        .bind(":v2", values.year)
        .bind(":v3", values.status)
        .bind(":v4", values.fuelSource);
    // The four text fields take :v5 to :v8 and leave `at` at 9, so nextDue becomes :v9 and
    // lastServiceDate :v10. One more text field would move both, and the statements would have to
    // follow.
    std::size_t at = 5;
    for (const auto& field : kTextFields) {
        query.bind(":v" + std::to_string(at++), values.texts.at(field));
    }
    query.bind(":v" + std::to_string(at), values.nextDue)
        .bind(":v" + std::to_string(at + 1), values.lastServiceDate);
}

// Eleven names for :v0 to :v10. The UPDATE statement repeats the same pairing by hand, so a new
// column means changing this list, the VALUES list, the UPDATE and bindTruck together.
const char* kColumns =
    "plate_number, brand_id, year, status, fuel_source, vehicle_license_number, model_number,"
    " engine_number, chassis_number, next_due_at_km, initial_last_service_date";

// Writes the filtered register as CSV, in the order of the list but without a page limit. The
// header and the row below are two separate lists of fifteen cells and must be kept in the same
// order.
http::Reply exportTrucks(http::RequestContext& ctx, const Resource& trucks) {
    auto& sql = ctx.db();
    const auto settings = loadSettingsBook(sql);
    // Looked up once for today and used for each truck whose brand sets no interval of its own;
    // without a setting the column shows 10000.
    const std::string defaultInterval =
        settings.valueOn("service_interval_km", ctx.today()).value_or("10000");
    SqlQuery query = trucks.listQuery(ctx);
    query.append(" ORDER BY " + trucks.order);
    brenmoor::common::CsvWriter csv;
    csv.add_row({"Plate Number", "Brand", "Model", "Fuel Source (resolved)", "Year",
                 "Current Odometer (km)", "Status", "Driver", "VLN", "Model Number",
                 "Engine Number", "Chassis Number", "Service Interval (km)",
                 "Next Service Due (km)", "Last Service Date"});
    // Null becomes an empty cell and a string goes in without its JSON quotes; other values are
    // written as JSON, so 12000 becomes "12000".
    auto text = [](const Json& value) {
        return value.is_null()     ? std::string()
               : value.is_string() ? value.get<std::string>()
                                   : writeJson(value);
    };
    query.each(sql, [&](const soci::row& row) {
        const Json truck = truckJson(row);
        const Json& interval = truck["truck_brand"]["service_interval_km"];
        csv.add_row(std::vector<std::string>{
            truck["plate_number"], text(truck["truck_brand"]["name"]),
            truck["truck_model"].is_null() ? "" : text(truck["truck_model"]["name"]),
            brenmoor::common::capitalize_first(text(truck["resolved_fuel_source"])),
            text(truck["year"]), text(truck["current_odometer"]),
            brenmoor::common::enum_label(text(truck["status"])),
            truck["driver"].is_null() ? "" : text(truck["driver"]["name"]),
            text(truck["vehicle_license_number"]), text(truck["model_number"]),
            text(truck["engine_number"]), text(truck["chassis_number"]),
            interval.is_null() ? defaultInterval : text(interval), text(truck["next_due_at_km"]),
            text(truck["initial_last_service_date"])});
    });
    return http::Reply::csv("trucks_export.csv", csv.bytes());
}

}  // namespace

// Checks the body, writes the truck and records its first odometer reading, even when that is 0.
// Call it inside a transaction, so that a failed reading also takes back the truck. Readings are
// kept in metres: 120 km is recorded as 120,000.
std::int64_t insertTruck(http::RequestContext& ctx, const Json& body) {
    auto& sql = ctx.db();
    const TruckForm values = readTruck(sql, body, 0, ctx.today());
    SqlQuery insert(std::string("INSERT INTO trucks (") + kColumns +
                    ", created_at, updated_at) VALUES (:v0, :v1, :v2, :v3, :v4, :v5,"
                    " :v6, :v7, :v8, :v9, :v10, :c, :u) RETURNING id");
    bindTruck(insert, values);
    insert.bind(":c", ctx.nowText()).bind(":u", ctx.nowText());
    const std::int64_t id = insert.scalar(sql);
    // The initial reading, entered once; later the service keeps the odometer.
    Odometer(sql).record(id, values.odometerKm * 1000, ctx.today(), "create", ctx.user().id,
                         ctx.nowText());
    return id;
}

// Copied once into a static, because the Resource made by trucks() is gone after that statement
// and a reference into it would dangle. Callers may hold the returned reference for the life of
// the program.
const std::vector<UniqueRule>& truckUniqueRules() {
    static const std::vector<UniqueRule> rules = trucks()->uniqueRules();
    return rules;
}

void registerTruckRoutes(http::ApiRouter& router) {
    using domain::Right;
    const auto resource = trucks();
    router.get("/trucks/export", Right::Read,
               [resource](http::RequestContext& ctx) { return exportTrucks(ctx, *resource); });
    // list, get and delete come from the declaration; create and update file the odometer too.
    registerResource(router, resource);

    router.post("/trucks", Right::Everyday, [resource](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const Json& body = formBody(ctx);
        // Declared outside the transaction so that the reply can load the finished truck once the
        // work is done.
        std::int64_t id = 0;
        inTransaction(
            sql, [&] { id = insertTruck(ctx, body); }, resource->uniqueRules());
        return http::Reply::created(resource->load(sql, id), "Truck created successfully");
    });

    router.put("/trucks/:id", Right::Everyday, [resource](http::RequestContext& ctx) {
        auto& sql = ctx.db();
        const std::int64_t id = ctx.idParam();
        // The result is dropped: this call lets an unknown truck fail before the body is looked
        // at.
        resource->load(sql, id);
        const Json& body = formBody(ctx);
        inTransaction(
            sql,
            [&] {
                // Loaded again under a lock, so the odometer compared below cannot be a figure
                // from before another save that ran in between.
                const Json before = resource->load(sql, id, true);
                const TruckForm values = readTruck(sql, body, id, ctx.today());
                SqlQuery update(
                    "UPDATE trucks SET plate_number = :v0, brand_id = :v1, year = :v2,"
                    " status = :v3, fuel_source = :v4, vehicle_license_number = :v5,"
                    " model_number = :v6, engine_number = :v7, chassis_number = :v8,"
                    " next_due_at_km = :v9, initial_last_service_date = :v10, updated_at = :u"
                    " WHERE id = :id");
                bindTruck(update, values);
                update.bind(":u", ctx.nowText()).bind(":id", id);
                update.run(sql);
                // The form sends the odometer back on every save: only a changed figure is a
                // correction by the user, recorded as a reading dated today.
                if (values.odometerKm != before["current_odometer"].get<std::int64_t>()) {
                    // With 12,500 m on record the form shows 13: sending back 13 records nothing
                    // and keeps the exact metres, while 14 records 14,000 m.
                    Odometer(sql).record(id, values.odometerKm * 1000, ctx.today(), "correction",
                                         ctx.user().id, ctx.nowText());
                }
            },
            resource->uniqueRules());
        return http::Reply::ok(resource->load(sql, id), "Truck updated successfully");
    });

    // Locks are taken truck first, then driver, by every assignment, so two assignments never
    // wait on each other in a circle; the current-assignment indexes back the rule up.
    router.post(
        "/trucks/:id/assign-driver", Right::Everyday, [resource](http::RequestContext& ctx) {
            auto& sql = ctx.db();
            const std::int64_t id = ctx.idParam();
            resource->load(sql, id);
            const Json& body = formBody(ctx);
            FormReader form(body);
            // Only an explicit null unassigns. A body that leaves driver_id out goes on to form.id
            // and is asked to select a driver.
            const bool unassign = form.has("driver_id") && body["driver_id"].is_null();
            std::optional<std::int64_t> driverId;
            if (!unassign) {
                driverId = form.id("driver_id", "Please select a driver", "Please select a driver");
            }
            form.throwIfInvalid();
            inTransaction(
                sql,
                [&] {
                    // Takes the truck's lock before the staff row below is locked; swapping the
                    // two would break the locking order.
                    resource->load(sql, id, true);
                    if (driverId) {
                        std::string role;
                        std::string status;
                        // The role may be NULL, and SOCI throws when it fetches a NULL without an
                        // indicator. A person without a role is then refused like any other
                        // non-driver.
                        soci::indicator roleInd = soci::i_null;
                        const long long staffId = *driverId;
                        // The row stays locked until the transaction ends, so the role and status
                        // checked here still hold when the assignment is written.
                        sql << "SELECT role, status FROM staff WHERE id = :id AND deleted_at IS "
                               "NULL" +
                                   lockForUpdate(sql),
                            soci::use(staffId), soci::into(role, roleInd), soci::into(status);
                        if (!sql.got_data()) {
                            throw domain::InvalidInput("driver_id",
                                                       "The selected driver does not exist.");
                        }
                        if (roleInd != soci::i_ok || role != "driver") {
                            throw domain::InvalidInput("driver_id",
                                                       "Only drivers can be assigned to a truck.");
                        }
                        if (status == "terminated") {
                            throw domain::InvalidInput(
                                "driver_id", "A terminated driver cannot be assigned to a truck.");
                        }
                        TruckAssignments(sql).assign(id, *driverId, ctx.today(), ctx.user().id,
                                                     ctx.nowText());
                    } else {
                        TruckAssignments(sql).closeForTruck(id, ctx.today());
                    }
                },
                {{"truck_assignments_current_truck", "driver_id",
                  "The truck was just given another driver; reload and try again.",
                  "truck_assignments.truck_id"},
                 {"truck_assignments_current_driver", "driver_id",
                  "The driver was just given another truck; reload and try again.",
                  "truck_assignments.driver_id"}});
            return http::Reply::ok(resource->load(sql, id),
                                   driverId ? "Driver assigned successfully" : "Driver unassigned");
        });
}

}  // namespace fleet::api
