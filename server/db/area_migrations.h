#pragma once

#include <vector>

#include "server/db/migrations.h"

// Each business area keeps its schema steps in its own file, in its own range of versions, so
// areas built side by side never renumber each other:
//   1-19 core, personnel and fleet   20-29 trips         30-39 maintenance
//   40-49 inventory                   50-59 breakages     60-69 books
//   70-79 payroll                     80-89 across areas (after every area's tables)
//   90-99 reports                     100-109 accounts
//                                     110-119 archive
//   140-149 audit trail and period lock
namespace fleet::db {

std::vector<Migration> tripMigrations();
std::vector<Migration> maintenanceMigrations();
std::vector<Migration> inventoryMigrations();
std::vector<Migration> breakageMigrations();
std::vector<Migration> bookMigrations();
std::vector<Migration> payrollMigrations();
std::vector<Migration> crossAreaMigrations();
std::vector<Migration> reportMigrations();
std::vector<Migration> accountMigrations();
std::vector<Migration> archiveMigrations();
std::vector<Migration> auditMigrations();

}  // namespace fleet::db
