/*
 * Ties route strings to the code that builds their screens. The area helpers add factories to a
 * screen registry; when a factory runs, it takes the client from the context it is handed, wraps
 * it in new service objects and gives them to a new screen. `composeRoutes` creates the frame
 * services that hold the registry, then has it filled through `registerBusinessScreens`, so the
 * services must exist before any business route can be added. Session and information routes are
 * registered by their own functions.
 */
#include "app/composition_root.h"

#include "frame/frame_routes.h"
#include "frame/frame_services.h"
#include "frame/screen_registry.h"
#include "frame/session/session_routes.h"
#include "screens/accounting/accounting_screens.h"
#include "screens/accounts/accounts_routes.h"
#include "screens/archive/archive_screen.h"
#include "screens/audit/audit_screen.h"
#include "screens/breakages/breakage_entry_screen.h"
#include "screens/breakages/breakage_reports_screen.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/products_screen.h"
#include "screens/fleet/settings_screen.h"
#include "screens/fleet/truck_config_screen.h"
#include "screens/fleet/trucks_screen.h"
#include "screens/guide/information_routes.h"
#include "screens/home/home_screen.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/maintenance/maintenance_screen.h"
#include "screens/payroll/invoices_screen.h"
#include "screens/payroll/payroll_overview_screen.h"
#include "screens/payroll/payslip_screen.h"
#include "screens/personnel/department_service.h"
#include "screens/personnel/field_staff_kind.h"
#include "screens/personnel/field_staff_screen.h"
#include "screens/personnel/staff_screen.h"
#include "screens/personnel/staff_service.h"
#include "screens/reports/budget_screen.h"
#include "screens/reports/income_screen.h"
#include "screens/reports/pnl_screen.h"
#include "screens/reports/reports_hub_screen.h"
#include "screens/reports/retirement_screen.h"
#include "screens/reports/tracking_report_screen.h"
#include "screens/trips/tracking_screen.h"
#include "screens/trips/trip_reports_screen.h"
#include "screens/trips/trips_screen.h"
#include "screens/trips/trips_service.h"
#include "service/app_context.h"
#include "shell/router.h"

namespace brenmoor {

namespace {

using frame::ScreenContext;
using screens::DepartmentService;
using screens::FleetService;
using screens::StaffService;

// The factories here and below capture no client or context, so the same registrations work for
// whichever context a screen is later opened with.
void registerPersonnelScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/staff"), [](const ScreenContext& c) {
        return new screens::StaffScreen(c, StaffService(c.app.client),
                                        DepartmentService(c.app.client));
    });
    // One screen class serves three routes and differs only by the kind it is given, so another
    // group of field staff needs a row here and a kind, not a new factory.
    const std::pair<const char*, const screens::FieldStaffKind*> kinds[] = {
        {"/dashboard/drivers", &screens::FieldStaffKind::drivers()},
        {"/dashboard/tmates", &screens::FieldStaffKind::tmates()},
        {"/dashboard/artisans", &screens::FieldStaffKind::artisans()}};
    for (const auto& [route, kind] : kinds) {
        // Captures a copy of the pointer, not the table row, because the table is gone by the time
        // the factory runs. The kind it points to must therefore outlive the registry.
        registry.add(QString::fromLatin1(route), [kind](const ScreenContext& c) {
            return new screens::FieldStaffScreen(c, *kind, StaffService(c.app.client),
                                                 DepartmentService(c.app.client));
        });
    }
}

// Each factory makes its own `FleetService`, so these screens share the client but no service
// object.
void registerFleetScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/trucks"), [](const ScreenContext& c) {
        return new screens::TrucksScreen(c, FleetService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/truck-config"), [](const ScreenContext& c) {
        return new screens::TruckConfigScreen(c, FleetService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/products"), [](const ScreenContext& c) {
        return new screens::ProductsScreen(c, FleetService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/settings"), [](const ScreenContext& c) {
        return new screens::SettingsScreen(c, FleetService(c.app.client));
    });
}

void registerTripScreens(frame::ScreenRegistry& registry) {
    // The dashboard's landing page draws on three areas, staff, fleet and trips, and so gets a
    // service for each.
    registry.add(QStringLiteral("/dashboard"), [](const ScreenContext& c) {
        return new screens::HomeScreen(c, StaffService(c.app.client), FleetService(c.app.client),
                                       screens::TripsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/trips"), [](const ScreenContext& c) {
        return new screens::TripsScreen(c, screens::TripsService(c.app.client),
                                        FleetService(c.app.client));
    });
    // Not the same screen as "/dashboard/reports/tracking", which is registered further down with
    // the reports service.
    registry.add(QStringLiteral("/dashboard/trips/tracking"), [](const ScreenContext& c) {
        return new screens::TrackingScreen(c, screens::TripsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/trips/reports"), [](const ScreenContext& c) {
        return new screens::TripReportsScreen(c, screens::TripsService(c.app.client));
    });
}

void registerBreakageScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/breakages"), [](const ScreenContext& c) {
        return new screens::BreakageEntryScreen(c, screens::BreakagesService(c.app.client));
    });
    // Sits under the reports path but works through the breakages service, which is why it is
    // registered with its area and not among the other reports.
    registry.add(QStringLiteral("/dashboard/reports/breakages"), [](const ScreenContext& c) {
        return new screens::BreakageReportsScreen(c, screens::BreakagesService(c.app.client));
    });
}

void registerMaintenanceScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/maintenance"), [](const ScreenContext& c) {
        return new screens::MaintenanceScreen(c, screens::MaintenanceService(c.app.client));
    });
    // Has a service of its own, so it shares nothing with the maintenance screen but the client.
    registry.add(QStringLiteral("/dashboard/service-compliance"), [](const ScreenContext& c) {
        return new screens::ComplianceScreen(c, screens::ComplianceService(c.app.client));
    });
}

void registerPayrollScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/payroll"), [](const ScreenContext& c) {
        return new screens::PayrollOverviewScreen(c, screens::PayrollService(c.app.client));
    });
    // As with the field staff, one payslip screen covers four routes and the kind tells it which
    // payslip it shows. A new kind of payslip is a new row.
    const std::pair<const char*, const screens::PayslipKind*> kinds[] = {
        {"/dashboard/payroll/driver-payslip", &screens::PayslipKind::driver()},
        {"/dashboard/payroll/staff-payslip", &screens::PayslipKind::staff()},
        {"/dashboard/payroll/tmate-payslip", &screens::PayslipKind::tmate()},
        {"/dashboard/payroll/others-payslip", &screens::PayslipKind::others()}};
    for (const auto& entry : kinds) {
        // Copied out of the row so that the factory holds the kind's address and no reference to
        // this local table.
        const screens::PayslipKind* kind = entry.second;
        registry.add(QString::fromLatin1(entry.first), [kind](const ScreenContext& c) {
            return new screens::PayslipScreen(c, *kind, screens::PayrollService(c.app.client));
        });
    }
    registry.add(QStringLiteral("/dashboard/payroll/invoices"), [](const ScreenContext& c) {
        return new screens::InvoicesScreen(c, screens::PayrollService(c.app.client));
    });
}

}  // namespace

// Fills the registry it is given and opens nothing. Areas with several screens have a helper above
// or a registrar elsewhere, while the reports and the single-screen areas are added directly
// below. A new screen needs a route string that none of these already uses.
void registerBusinessScreens(frame::ScreenRegistry& registry) {
    registerPersonnelScreens(registry);
    registerFleetScreens(registry);
    registerTripScreens(registry);
    registerMaintenanceScreens(registry);
    registerBreakageScreens(registry);
    registerPayrollScreens(registry);
    screens::registerAccountingScreens(registry);
    registry.add(QStringLiteral("/dashboard/reports"), [](const ScreenContext& c) {
        return new screens::ReportsHubScreen(c, screens::ReportsService(c.app.client));
    });
    // The only report here that also needs the fleet service.
    registry.add(QStringLiteral("/dashboard/reports/income"), [](const ScreenContext& c) {
        return new screens::IncomeScreen(c, screens::ReportsService(c.app.client),
                                         FleetService(c.app.client));
    });
    // The route lies under accounting, yet the screen takes the reports service, so it is added
    // here and not through `registerAccountingScreens`.
    registry.add(QStringLiteral("/dashboard/accounting/pnl"), [](const ScreenContext& c) {
        return new screens::PnlScreen(c, screens::ReportsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/reports/retirement"), [](const ScreenContext& c) {
        return new screens::RetirementScreen(c, screens::ReportsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/reports/budget"), [](const ScreenContext& c) {
        return new screens::BudgetScreen(c, screens::ReportsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/reports/tracking"), [](const ScreenContext& c) {
        return new screens::TrackingReportScreen(c, screens::ReportsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/inventory"), [](const ScreenContext& c) {
        return new screens::InventoryScreen(c, screens::InventoryService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/archive"), [](const ScreenContext& c) {
        return new screens::ArchiveScreen(c, screens::ArchiveService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/audit"), [](const ScreenContext& c) {
        return new screens::AuditScreen(c, screens::AuditService(c.app.client));
    });
    // Easily confused with `registerAccountingScreens` above; they are separate registrars and
    // both are needed.
    screens::registerAccountScreens(registry);
}

// Called once while the application is being built, after the context is complete, because the
// registrations use its router and client. The clock goes to the frame services, and the screens
// get their time from there.
void composeRoutes(AppContext& context, const frame::OfficeClock& clock) {
    registerSessionRoutes(context);
    screens::registerAccountCards(context);
    // Owned by the router, so they live exactly as long as the window.
    auto* services = new frame::FrameServices(context, &context.router, nullptr, {}, clock);
    registerFrameRoutes(context, *services);
    // The registry belongs to the frame services, so screens added to it are reached through the
    // frame and not as routes of their own on the router.
    registerBusinessScreens(services->screens());
    screens::registerInformationRoutes(context, *services);
}

}  // namespace brenmoor
