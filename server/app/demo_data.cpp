/*
 * Fills a database with a sample haulage office, once, inside a single transaction. loadDemoData
 * looks for a marker row and stops if it is there; otherwise it writes the admin accounts and the
 * fleet's base records itself, then calls one loader per business area and adds the marker last.
 * The order of the calls matters, because later steps look up rows that earlier ones inserted. The
 * loaders share the caller's session, so their rows and the marker are committed together.
 */
#include "server/app/demo_data.h"
#include "server/app/demo_books.h"
#include "server/app/demo_inventory.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "server/api/auth/auth_service.h"
#include "server/app/demo_breakages.h"
#include "server/app/demo_income.h"
#include "server/app/demo_maintenance.h"
#include "server/app/demo_payroll.h"
#include "server/app/demo_reports.h"
#include "server/app/demo_trips.h"
#include "server/db/database.h"
#include "server/domain/clock.h"
#include "server/domain/fleet/office_calendar.h"
#include "server/domain/passwords.h"

namespace fleet::app {

namespace {
// The key of the service_meta row that says the data is in. With a different key, a database that
// is already filled would be filled again.
const char* kMarker = "demo_data_loaded";

// Adds five admin accounts, one per admin type. An address already in use by a live account is
// skipped, so that account keeps its name, type and password.
void demoAdmins(soci::session& sql, const std::string& now) {
    struct Admin {
        const char* name;
        const char* email;
        const char* type;
    };
    static const Admin kAdmins[] = {
        {"Amaka Obi", "amaka.obi@brenmoor.example", "admin_accounting"},
        {"Tunde Bello", "tunde.bello@brenmoor.example", "admin_logistic"},
        {"Ngozi Eze", "ngozi.eze@brenmoor.example", "admin_hr"},
        {"Ibrahim Musa", "ibrahim.musa@brenmoor.example", "admin_maintanance"},
        {"Chidi Okafor", "chidi.okafor@brenmoor.example", "admin_manager"},
    };
    // Demo accounts share FLEET_DEMO_PASSWORD when it is given; otherwise each gets a random
    // password nobody knows, and a superadmin can reset it.
    const char* shared = std::getenv("FLEET_DEMO_PASSWORD");
    for (const auto& admin : kAdmins) {
        // soci::use holds a reference to a typed variable, so the char pointers are first copied
        // into strings that outlive the statement.
        const std::string name = admin.name;
        const std::string email = admin.email;
        const std::string type = admin.type;
        const std::string hash =
            domain::hashPassword(shared && *shared ? shared : domain::randomPassword());
        // Deleted users do not count, so an address whose only account was deleted gets a new one.
        long long exists = 0;
        sql << "SELECT COUNT(*) FROM users WHERE email = :e AND deleted_at IS NULL",
            soci::use(email), soci::into(exists);
        if (exists > 0) {
            continue;
        }
        sql << "INSERT INTO users (name, email, password_hash, role, admin_type, is_active, "
               "created_at, updated_at) VALUES (:n, :e, :p, 'admin', :t, 1, :c, :u)",
            soci::use(name), soci::use(email), soci::use(hash), soci::use(type), soci::use(now),
            soci::use(now);
    }
}

// A small Lagos haulage office: departments, drivers with their trucks, T-Mates, artisans,
// the two fleets and their makes, the products carried, and a rate history with an override.
void demoFleet(soci::session& sql, const std::string& now) {
    // Fetches the id of a row inserted earlier by a key that is unique in this data, which avoids
    // relying on a database's own way of returning new ids. The select must take exactly one
    // parameter.
    auto idOf = [&sql](const std::string& select, const std::string& key) {
        long long id = 0;
        sql << select, soci::use(key), soci::into(id);
        return id;
    };
    for (const char* name : {"Operations", "Workshop", "Accounts", "Human Resources"}) {
        const std::string department = name;
        sql << "INSERT INTO departments (name, created_at, updated_at) VALUES (:n, :c, :u)",
            soci::use(department), soci::use(now), soci::use(now);
    }
    // Only these two departments are given staff below; Accounts and Human Resources stay empty.
    const long long operations =
        idOf("SELECT id FROM departments WHERE name = :n", std::string("Operations"));
    const long long workshop =
        idOf("SELECT id FROM departments WHERE name = :n", std::string("Workshop"));

    struct Person {
        const char* name;
        const char* role;
        const char* phone;
        const char* gender;
        const char* state;
        long long salaryKobo;
    };
    // The order carries meaning: staff codes are numbered from it, and the truck loop further down
    // expects the first eight entries to be drivers. Salaries are in kobo, 100 to the naira, so
    // 18000000 is 180,000 naira a month's base figure.
    static const Person kPeople[] = {
        {"Musa Bello", "driver", "08031234501", "male", "Kano", 18000000},
        {"Emeka Okonkwo", "driver", "08031234502", "male", "Anambra", 18000000},
        {"Sani Abubakar", "driver", "08031234503", "male", "Kaduna", 17500000},
        {"Chukwudi Eze", "driver", "08031234504", "male", "Enugu", 17500000},
        {"Tunde Adebayo", "driver", "08031234505", "male", "Oyo", 17000000},
        {"Ibrahim Lawal", "driver", "08031234506", "male", "Kwara", 17000000},
        {"Yakubu Danjuma", "driver", "08031234507", "male", "Plateau", 16500000},
        {"Kelechi Nwosu", "driver", "08031234508", "male", "Imo", 16500000},
        {"Segun Ogunleye", "driver", "08031234509", "male", "Ogun", 16000000},
        {"Garba Shehu", "driver", "08031234510", "male", "Bauchi", 16000000},
        {"Uche Obi", "driver", "08031234511", "male", "Abia", 16000000},
        {"Bashir Aliyu", "driver", "08031234512", "male", "Sokoto", 15500000},
        {"Ade Ojo", "tmate", "08031234521", "male", "Ekiti", 7000000},
        {"Femi Ajayi", "tmate", "08031234522", "male", "Ondo", 7000000},
        {"Haruna Isa", "tmate", "08031234523", "male", "Niger", 7000000},
        {"Blessing Etim", "tmate", "08031234524", "female", "Akwa Ibom", 7000000},
        {"Godwin Akpan", "artisan", "08031234531", "male", "Cross River", 12000000},
        {"Ifeanyi Madu", "artisan", "08031234532", "male", "Delta", 11000000},
        {"Ngozi Umeh", "accountant", "08031234541", "female", "Anambra", 25000000},
        {"Halima Sule", "manager", "08031234542", "female", "Nasarawa", 40000000},
    };
    int number = 0;
    for (const auto& person : kPeople) {
        const std::string name = person.name;
        const std::string role = person.role;
        const std::string phone = person.phone;
        const std::string gender = person.gender;
        const std::string state = person.state;
        // The counter is raised here, before the address and the employment date use it: the first
        // person gets BM-101 and house number 1, the twentieth BM-120 and 20.
        const std::string code = "BM-" + std::to_string(100 + ++number);
        const std::string address = std::to_string(number) + " Apapa-Oshodi Expressway, Lagos";
        const long long salary = person.salaryKobo;
        // Only artisans go to the Workshop; the accountant and the manager are placed in
        // Operations with the drivers and T-Mates.
        const long long department = role == "artisan" ? workshop : operations;
        // The remainder keeps the month between 1 and 9, so the fixed "0" before it is right:
        // person 1 starts on 2024-02-01, person 8 on 2024-09-01 and person 9 on 2024-01-01.
        const std::string employed = "2024-0" + std::to_string(1 + number % 9) + "-01";
        sql << "INSERT INTO staff (name, phone_number, address, status, employment_date, "
               "base_salary, role, department_id, staff_code, gender, state_of_origin, "
               "created_at, updated_at) VALUES (:n, :p, :a, 'active', :e, :s, :r, :d, :c, :g, "
               ":o, :ca, :ua)",
            soci::use(name), soci::use(phone), soci::use(address), soci::use(employed),
            soci::use(salary), soci::use(role), soci::use(department), soci::use(code),
            soci::use(gender), soci::use(state), soci::use(now), soci::use(now);
        const long long id = idOf("SELECT id FROM staff WHERE staff_code = :c", code);
        // Opens the status history on the day of employment with the same 'active' status the
        // staff row holds, so the two agree from the start.
        sql << "INSERT INTO staff_status_history (staff_id, changed_at, new_status, recorded_at) "
               "VALUES (:s, :c, 'active', :r)",
            soci::use(id), soci::use(employed), soci::use(now);
    }

    sql << "INSERT INTO truck_models (name, slug, default_fuel_source, created_at, updated_at) "
           "VALUES ('KT', 'kt', 'yard', :c, :u)",
        soci::use(now), soci::use(now);
    sql << "INSERT INTO truck_models (name, slug, default_fuel_source, created_at, updated_at) "
           "VALUES ('F&V', 'fnv', 'brewery', :c, :u)",
        soci::use(now), soci::use(now);
    // The brands below need these ids, so both models must be inserted first.
    const long long kt = idOf("SELECT id FROM truck_models WHERE slug = :s", std::string("kt"));
    const long long fnv = idOf("SELECT id FROM truck_models WHERE slug = :s", std::string("fnv"));
    struct Brand {
        const char* name;
        long long model;
        const char* fuel;  // "" inherits the model's
    };
    // Sino Howo is the one brand with a fuel source of its own: its model F&V defaults to
    // 'brewery', but these trucks use 'yard'.
    const Brand brands[] = {
        {"MAN Diesel", kt, ""}, {"Eicher", fnv, ""}, {"Sino Howo", fnv, "yard"}, {"DAF", fnv, ""}};
    for (const auto& brand : brands) {
        const std::string name = brand.name;
        const std::string fuel = brand.fuel;
        const long long model = brand.model;
        // An empty source is stored as NULL, not as an empty string, so that "inherits from the
        // model" stays distinct from a real value.
        soci::indicator fuelInd = fuel.empty() ? soci::i_null : soci::i_ok;
        sql << "INSERT INTO truck_brands (name, model_id, fuel_source, created_at, updated_at) "
               "VALUES (:n, :m, :f, :c, :u)",
            soci::use(name), soci::use(model), soci::use(fuel, fuelInd), soci::use(now),
            soci::use(now);
    }

    struct Product {
        const char* name;
        const char* sku;
        long long price;
        long long crate;
        long long bottle;
    };
    // The can is the one product with a crate price and a bottle price of 0.
    static const Product kProducts[] = {
        {"Star Lager 60cl", "STAR-60", 730000, 50000, 2000},
        {"Gulder 60cl", "GULD-60", 760000, 50000, 2000},
        {"Heineken 60cl", "HEIN-60", 950000, 50000, 2500},
        {"Maltina 33cl", "MALT-33", 620000, 45000, 1500},
        {"Amstel Malta 33cl", "AMST-33", 640000, 45000, 1500},
        {"Fayrouz 33cl Can", "FAYR-33C", 540000, 0, 0},
    };
    for (const auto& product : kProducts) {
        const std::string name = product.name;
        const std::string sku = product.sku;
        const long long price = product.price;
        const long long crate = product.crate;
        const long long bottle = product.bottle;
        sql << "INSERT INTO products (name, sku, quantity_per_crate, product_price, crate_price, "
               "bottle_price, created_at, updated_at) VALUES (:n, :s, 12000, :p, :c, :b, :ca, :ua)",
            soci::use(name), soci::use(sku), soci::use(price), soci::use(crate), soci::use(bottle),
            soci::use(now), soci::use(now);
    }

    // Read in step with kBrandOf: the plate and the brand at one index make one truck. Both need
    // eight entries to match the loop, and each brand must be spelled as in the brands list, since
    // the id is looked up by name.
    static const char* kPlates[] = {"KJA-123-XA", "LSR-456-KT", "APP-789-BD", "EKY-221-AA",
                                    "KTU-310-LG", "FST-902-XY", "MUS-118-KJ", "BDG-640-LA"};
    static const char* kBrandOf[] = {"MAN Diesel", "MAN Diesel", "Eicher", "Eicher",
                                     "Sino Howo",  "Sino Howo",  "DAF",    "DAF"};
    for (int i = 0; i < 8; ++i) {
        const std::string plate = kPlates[i];
        const long long brand = idOf("SELECT id FROM truck_brands WHERE name = :n", kBrandOf[i]);
        // The trucks run from 2016 to 2023, one model year apart.
        const long long year = 2016 + i;
        const std::string licence = "VLN-" + plate;
        sql << "INSERT INTO trucks (plate_number, brand_id, year, status, vehicle_license_number, "
               "created_at, updated_at) VALUES (:p, :b, :y, 'active', :v, :c, :u)",
            soci::use(plate), soci::use(brand), soci::use(year), soci::use(licence), soci::use(now),
            soci::use(now);
        const long long truck = idOf("SELECT id FROM trucks WHERE plate_number = :p", plate);
        // Kilometres turned into metres: the first truck starts at 85,000 km, stored as 85000000,
        // and the eighth at 85,000 + 7 * 9,000 = 148,000 km.
        const long long metres = (85000LL + 9000LL * i) * 1000;
        sql << "INSERT INTO odometer_readings (truck_id, reading_metres, reading_date, source, "
               "recorded_at) VALUES (:t, :m, '2026-01-01', 'create', :r)",
            soci::use(truck), soci::use(metres), soci::use(now);
        // The truck row repeats the figure of the reading just inserted; the two have to stay
        // equal.
        sql << "UPDATE trucks SET odometer_metres = :m WHERE id = :t", soci::use(metres),
            soci::use(truck);
        // Pairs truck i with staff code 101 + i, so BM-101 to BM-108 each get one truck and the
        // other four drivers, BM-109 to BM-112, have none. Putting someone who is not a driver
        // among the first eight people would assign them a truck.
        const std::string driverCode = "BM-" + std::to_string(101 + i);
        const long long driver = idOf("SELECT id FROM staff WHERE staff_code = :c", driverCode);
        sql << "INSERT INTO truck_assignments (truck_id, driver_id, assigned_at, recorded_at) "
               "VALUES (:t, :d, '2026-01-05', :r)",
            soci::use(truck), soci::use(driver), soci::use(now);
    }

    // The letterhead of payslips and invoices.
    const std::string address = "Plot 14, Creek Road, Apapa\nLagos, Nigeria";
    // Changes the open row in place instead of starting a new period, so the address applies to
    // the whole span of that row. It relies on the row being there already; with no open row,
    // nothing is written.
    sql << "UPDATE setting_history SET value = :v "
           "WHERE setting_key = 'company_address' AND effective_until IS NULL",
        soci::use(address);

    // The global rate rose on Monday 9 March 2026; Sino trucks have their own rate from the 11th.
    sql << "UPDATE setting_history SET value = '1150.000', effective_until = '2026-03-08' "
           "WHERE setting_key = 'rate_per_km' AND effective_until IS NULL";
    // Has to follow the update above, which finds its row by the empty effective_until: inserted
    // first, this row would be closed and overwritten too. The old period ends on 8 March and this
    // one starts on the 9th, so the days meet without a gap or an overlap.
    sql << "INSERT INTO setting_history (setting_key, value, effective_from, recorded_at) "
           "VALUES ('rate_per_km', '1200.000', '2026-03-09', :r)",
        soci::use(now);
    sql << "INSERT INTO rate_overrides (name, description, created_at, updated_at) VALUES "
           "('New Sino Rate', 'Sino Howo trucks on the northern routes', :c, :u)",
        soci::use(now), soci::use(now);
    const long long sinoRate =
        idOf("SELECT id FROM rate_overrides WHERE name = :n", std::string("New Sino Rate"));
    // No effective_until is given, so the rate stays open from 11 March on. The override has no
    // value for earlier days.
    sql << "INSERT INTO rate_override_history (override_id, value, effective_from, recorded_at) "
           "VALUES (:o, 1350500, '2026-03-11', :r)",
        soci::use(sinoRate), soci::use(now);
    // The link sits on the brand, not on single trucks, so KTU-310-LG and FST-902-XY both come
    // under the override.
    sql << "UPDATE truck_brands SET rate_override_id = :o WHERE name = 'Sino Howo'",
        soci::use(sinoRate);
}
}  // namespace

// Safe to call on each start: after the first load it finds the marker and writes nothing. It
// opens its own transaction, so the loaders it calls must not commit on the session.
void loadDemoData(soci::session& sql, const domain::Clock& clock) {
    // Checked inside the write transaction: a twin instance loading at the same moment has
    // committed its office by the time this one gets past BEGIN (or the start-up lock).
    db::Transaction tx(sql);
    long long loaded = 0;
    const std::string marker = kMarker;
    sql << "SELECT COUNT(*) FROM service_meta WHERE meta_key = :k", soci::use(marker),
        soci::into(loaded);
    // Only the presence of the key counts; the stored value is not looked at.
    if (loaded > 0) {
        return;
    }
    // One instant serves as the recorded time for the accounts, the fleet, the trips, the
    // breakages and the marker.
    const std::string now = domain::instantText(clock());
    demoAdmins(sql, now);
    demoFleet(sql, now);
    // Trips come after the fleet, and breakages after the trips whose products they are recorded
    // against. Income has to come later still, since it reads the stored trips to find its weeks.
    loadDemoTrips(sql, domain::officeDate(clock()), now);
    loadDemoBreakages(sql, domain::officeDate(clock()), now);
    loadDemoMaintenance(sql, clock);
    loadDemoInventory(sql, clock);
    loadDemoBooks(sql, clock);
    loadDemoPayroll(sql, clock);
    loadDemoIncome(sql, clock);
    loadDemoReports(sql, clock);
    // Written in the same transaction as the data, so no other connection can see the marker
    // without the office it stands for.
    sql << "INSERT INTO service_meta (meta_key, meta_value) VALUES (:k, :v)", soci::use(marker),
        soci::use(now);
    tx.commit();
    // Printed only after the commit has returned, so the line is not shown for a load that failed.
    std::cerr << "fleet-service: demo data loaded\n";
}

}  // namespace fleet::app
