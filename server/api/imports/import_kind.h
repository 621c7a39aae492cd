#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "server/api/imports/import_lookups.h"
#include "server/api/imports/import_sheet.h"
#include "server/api/shared/transaction.h"
#include "server/domain/rights.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// What a row's cells could not be turned into, by form field, before the form's own rules run.
using RowProblems = std::vector<std::pair<std::string, std::string>>;

// One kind of record a spreadsheet may bring in. The cells become the body the kind's create
// call takes (names of trucks, drivers, brands … looked up as ids, labels as the stored
// values); `insert` is that create itself, so every rule, register and audit of a record typed
// into its form holds for an imported one.
struct ImportKind {
    std::string path;  // "/imports/trucks"
    std::string noun;  // "truck", "trucks"
    std::string nouns;
    std::vector<ImportColumn> columns;
    // The field no two rows may share (plate, staff code, shipment number) and its words.
    std::string keyField;
    std::string keyWords;
    domain::Right right = domain::Right::Everyday;
    std::function<Json(http::RequestContext&, const ImportSheet::Cells&, ImportLookups&,
                       RowProblems&)>
        body;
    std::function<std::int64_t(http::RequestContext&, const Json& body)> insert;
    std::function<const std::vector<UniqueRule>&()> unique;
    // Form fields whose messages belong under another column ("brand_id" under "brand").
    std::map<std::string, std::string> formToColumn;
};

ImportKind staffImport();
ImportKind truckImport();
ImportKind tripImport();

// A label as the export writes it ("T-Mate", "Out Of Service") as the stored value ("tmate",
// "out_of_service"): lower case, blanks as one underscore, other punctuation dropped. A value
// no rule knows still goes on, for the form's own message.
std::string storedChoice(const std::string& label);

}  // namespace fleet::api
