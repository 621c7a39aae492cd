/*
 * Ties each accounting route to a function that builds its screen. Registering creates no screen:
 * one is made when its function runs, from the context passed in at that moment. The functions
 * capture nothing, so they hold no reference to the registry or to an earlier context.
 */
#include "screens/accounting/accounting_screens.h"

#include "frame/screen_context.h"
#include "frame/screen_registry.h"
#include "screens/accounting/accounting_home_screen.h"
#include "screens/accounting/chart_screen.h"
#include "screens/accounting/ledger_statement_screen.h"
#include "screens/accounting/mappings_screen.h"
#include "screens/accounting/period_lock_screen.h"
#include "screens/accounting/trial_balance_screen.h"
#include "screens/accounting/vouchers_screen.h"
#include "service/app_context.h"

namespace brenmoor::screens {

void registerAccountingScreens(frame::ScreenRegistry& registry) {
    using frame::ScreenContext;
    // The screen is returned without a parent, as are the others below, so whoever calls the
    // function has to take ownership.
    registry.add(QStringLiteral("/dashboard/accounting"),
                 [](const ScreenContext& c) { return new AccountingHomeScreen(c); });
    // Each run makes a fresh service object over the context's client, so screens share the client
    // but not the service object.
    registry.add(QStringLiteral("/dashboard/accounting/chart"), [](const ScreenContext& c) {
        return new ChartScreen(c, AccountingService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/accounting/vouchers"), [](const ScreenContext& c) {
        return new VouchersScreen(c, AccountingService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/accounting/ledger"), [](const ScreenContext& c) {
        return new LedgerStatementScreen(c, AccountingService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/accounting/trial-balance"), [](const ScreenContext& c) {
        return new TrialBalanceScreen(c, AccountingService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/accounting/mappings"), [](const ScreenContext& c) {
        return new MappingsScreen(c, AccountingService(c.app.client));
    });
    // The period lock is the one screen here built on PeriodLockService instead of
    // AccountingService.
    registry.add(QStringLiteral("/dashboard/accounting/period-lock"), [](const ScreenContext& c) {
        return new PeriodLockScreen(c, PeriodLockService(c.app.client));
    });
}

}  // namespace brenmoor::screens
