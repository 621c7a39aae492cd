#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace fleet::api {

// The records an import names by their words rather than their ids: trucks by plate, staff by
// code or name, brands, departments and products by name. Each table is read once per import,
// on first need, inside the import's transaction.
class ImportLookups {
public:
    // An id, or why there is none, in words.
    struct Found {
        std::optional<std::int64_t> id;
        std::string problem;
    };

    explicit ImportLookups(soci::session& sql) : sql_(sql) {}

    Found truck(const std::string& plate);
    // By staff code, else by name when one live member of the role has it.
    Found staff(const std::string& codeOrName, const std::string& role, const std::string& words);
    // By name; a name several brands share needs the model's name to tell them apart.
    Found brand(const std::string& name, const std::optional<std::string>& model);
    Found department(const std::string& name);
    Found product(const std::string& name);

private:
    struct Entry {
        std::int64_t id = 0;
        std::string extra;  // a brand's model, a member's role
    };
    using Table = std::multimap<std::string, Entry>;
    Table& load(const std::string& name, const std::string& sql);

    soci::session& sql_;
    std::map<std::string, Table> tables_;
};

}  // namespace fleet::api
