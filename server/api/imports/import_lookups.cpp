/*
 * Turns the words a sheet uses for trucks, staff, brands, departments and products into record
 * ids. Each lookup asks load() for its table, which is queried on first need and answered from
 * tables_ afterwards, so records added later in the same import do not show in a table already
 * read. The lookup then searches by the lowered word. A word that matches nothing, or too much, is
 * answered with a sentence for the row's report rather than an exception.
 */
#include "server/api/imports/import_lookups.h"

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"

namespace fleet::api {

namespace {

// Names compare as the service compares its keys: LOWER() of the text, ASCII case ignored.
std::string keyOf(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

// The cache goes by `name` alone and `select` is used only on the first call, so a name must stay
// with one query. The reference returned stays valid while other tables are added, since std::map
// does not move its elements; staff() relies on that when it holds two tables at once.
ImportLookups::Table& ImportLookups::load(const std::string& name, const std::string& select) {
    auto it = tables_.find(name);
    if (it != tables_.end()) {
        return it->second;
    }
    Table table;
    SqlQuery query(select);
    // Every query must give its columns as id, word and extra, whatever the table calls them.
    query.each(sql_, [&](const soci::row& row) {
        Entry entry;
        entry.id = rows::toInt(row, "id");
        // A brand without a live model comes out of the LEFT JOIN with a null extra, kept here as
        // empty text.
        entry.extra = rows::optText(row, "extra").value_or("");
        table.emplace(keyOf(rows::text(row, "word")), entry);
    });
    return tables_.emplace(name, std::move(table)).first->second;
}

ImportLookups::Found ImportLookups::truck(const std::string& plate) {
    auto& table = load("trucks",
                       "SELECT id, plate_number AS word, '' AS extra FROM trucks"
                       " WHERE deleted_at IS NULL");
    auto it = table.find(keyOf(plate));
    if (it == table.end()) {
        return {std::nullopt, "Truck " + plate + " does not exist."};
    }
    return {it->second.id, {}};
}

ImportLookups::Found ImportLookups::staff(const std::string& codeOrName, const std::string& role,
                                          const std::string& words) {
    auto& codes = load("staff_codes",
                       "SELECT id, staff_code AS word, role AS extra FROM staff"
                       " WHERE deleted_at IS NULL AND staff_code IS NOT NULL");
    const std::string key = keyOf(codeOrName);
    // A code counts only when its holder has the wanted role. Otherwise the same text is still
    // tried as a name below.
    if (auto it = codes.find(key); it != codes.end() && it->second.extra == role) {
        return {it->second.id, {}};
    }
    auto& names =
        load("staff_names",
             "SELECT id, name AS word, role AS extra FROM staff WHERE deleted_at IS NULL");
    std::optional<std::int64_t> found;
    int matches = 0;
    // Namesakes are all in the multimap, but only those of the role count: a driver and a mechanic
    // of one name give the driver's id, while two drivers give matches = 2 and a refusal.
    auto [from, to] = names.equal_range(key);
    for (auto it = from; it != to; ++it) {
        if (it->second.extra == role) {
            found = it->second.id;
            ++matches;
        }
    }
    if (matches > 1) {
        return {std::nullopt, "Several " + words + "s are named " + codeOrName +
                                  "; write the staff code instead."};
    }
    if (!found) {
        return {std::nullopt, "No " + words + " is named or coded " + codeOrName + "."};
    }
    return {found, {}};
}

ImportLookups::Found ImportLookups::brand(const std::string& name,
                                          const std::optional<std::string>& model) {
    auto& table = load("brands",
                       "SELECT b.id, b.name AS word, m.name AS extra FROM truck_brands b"
                       " LEFT JOIN truck_models m ON m.id = b.model_id AND m.deleted_at IS NULL"
                       " WHERE b.deleted_at IS NULL");
    std::vector<Entry> candidates;
    auto [from, to] = table.equal_range(keyOf(name));
    for (auto it = from; it != to; ++it) {
        // Without a model every brand of the name is a candidate, so a name held by one brand
        // needs no model.
        if (!model || keyOf(it->second.extra) == keyOf(*model)) {
            candidates.push_back(it->second);
        }
    }
    if (candidates.empty()) {
        return {std::nullopt, model ? "No brand " + name + " of the model " + *model + " exists."
                                    : "Brand " + name + " does not exist."};
    }
    if (candidates.size() > 1) {
        return {std::nullopt,
                "Several brands are named " + name + "; fill in the Model column to pick one."};
    }
    return {candidates.front().id, {}};
}

ImportLookups::Found ImportLookups::department(const std::string& name) {
    auto& table = load("departments", "SELECT id, name AS word, '' AS extra FROM departments");
    auto it = table.find(keyOf(name));
    if (it == table.end()) {
        return {std::nullopt, "Department " + name + " does not exist."};
    }
    return {it->second.id, {}};
}

ImportLookups::Found ImportLookups::product(const std::string& name) {
    auto& table = load(
        "products", "SELECT id, name AS word, '' AS extra FROM products WHERE deleted_at IS NULL");
    auto it = table.find(keyOf(name));
    if (it == table.end()) {
        return {std::nullopt, "Product " + name + " does not exist."};
    }
    return {it->second.id, {}};
}

}  // namespace fleet::api
