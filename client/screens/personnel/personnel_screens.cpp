/*
 * Maps the personnel routes to factories in the screen registry, so a screen is built when its
 * factory runs and not at registration.
 */
#include "screens/personnel/personnel_screens.h"

#include "frame/screen_registry.h"
#include "screens/personnel/field_staff_screen.h"
#include "screens/personnel/staff_screen.h"

namespace brenmoor::screens {

void registerPersonnelScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/staff"),
                 [](const frame::ScreenContext& context) { return new StaffScreen(context); });
    const std::pair<const char*, const FieldStaffKind*> kinds[] = {
        {"/dashboard/drivers", &FieldStaffKind::drivers()},
        {"/dashboard/tmates", &FieldStaffKind::tmates()},
        {"/dashboard/artisans", &FieldStaffKind::artisans()}};
    for (const auto& [route, kind] : kinds) {
        // The kind pointer is captured by value because the array is gone once this function
        // returns. What it points to must last as long as the registry can run the factory.
        registry.add(QString::fromLatin1(route), [kind](const frame::ScreenContext& context) {
            return new FieldStaffScreen(context, *kind);
        });
    }
}

}  // namespace brenmoor::screens
