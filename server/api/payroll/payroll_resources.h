#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"
#include "server/api/books/posting.h"
#include "server/api/shared/form_reader.h"
#include "server/domain/breakages/breakage_account.h"
#include "server/domain/payroll/payslip_figures.h"
#include "server/http/api_router.h"
#include "server/http/json.h"

// The parts of the payroll routes, and what they share.
namespace fleet::api::payroll {

void registerPayslipRoutes(http::ApiRouter& router);
void registerInvoiceRoutes(http::ApiRouter& router);
void registerSummaryRoutes(http::ApiRouter& router);

// A payslip as saved: the person, the period and the class's amounts (the other class's stay 0).
struct PayslipDraft {
    std::int64_t personId = 0;
    int year = 0;
    int month = 0;
    domain::payroll::DriverPayslip driver;
    domain::payroll::OtherPayslip other;
    std::optional<std::string> notes;
};

// Inside the caller's transaction: checks the person (class, one payslip a month, active in the
// month), numbers the draft and stores it with the service's totals. Returns its id.
std::int64_t insertPayslip(soci::session& sql, domain::payroll::PayslipClass payslipClass,
                           const PayslipDraft& draft, const books::Recorded& recorded);
// Inside the caller's transaction: locks the draft and posts its journal; a refused posting
// throws before anything is written.
void finalizeStoredPayslip(soci::session& sql, domain::payroll::PayslipClass payslipClass,
                           std::int64_t id, const books::Recorded& recorded);

// An invoice as saved; line amounts and the total are the service's.
struct InvoiceDraftLine {
    brenmoor::common::Decimal quantity;
    std::string description;
    brenmoor::common::Money unitPrice;
};
struct InvoiceDraft {
    brenmoor::common::Date date;
    std::string title;
    std::optional<std::string> recipientName;
    std::optional<std::string> recipientAddress;
    std::optional<std::string> notes;
    std::vector<InvoiceDraftLine> lines;
};
// Inside the caller's transaction: numbers the invoice by the year of its date and stores it.
std::int64_t insertInvoice(soci::session& sql, const InvoiceDraft& draft,
                           const books::Recorded& recorded);
// Inside the caller's transaction: refuses an invoice of no value, locks it and posts it.
void finalizeStoredInvoice(soci::session& sql, std::int64_t id, const books::Recorded& recorded);

// What finalized driver payslips deducted from the driver's breakage debt, by payslip month.
std::vector<domain::breakages::Deduction> finalizedDeductions(soci::session& sql,
                                                              std::int64_t driverId);

// Takes the next value of a named counter, creating the row at 0 the first time; the row stays
// locked until the caller's transaction ends, so a rolled-back save gives its number back.
std::int64_t takeNextNumber(soci::session& sql, const std::string& sequence);

// Marks a payslip or an invoice (`table`, the caller's fixed text) finalized by `recorded`, once
// its voucher is posted in the same transaction.
void markFinalized(soci::session& sql, const std::string& table, std::int64_t id,
                   const books::Recorded& recorded);

// A money member of a form: a JSON number or numeric text up to the largest typed amount, rounded
// to the kobo; absent or null is 0. Adds the field's message to `form` for anything else.
brenmoor::common::Money moneyMember(FormReader& form, const std::string& field);

}  // namespace fleet::api::payroll
