#pragma once

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/screen_context.h"
#include "screens/personnel/department_service.h"
#include "screens/personnel/staff_service.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "service/service_reply.h"

namespace brenmoor::screens {

// What every personnel screen and dialog works with: the frame's context and the area's service
// objects, handed in by the composition root. The screen owns it; its dialogs hold a reference.
struct PersonnelContext {
    PersonnelContext(const frame::ScreenContext& context, StaffService staffService,
                     DepartmentService departmentService)
        : screen(context), staff(staffService), departments(departmentService) {}

    frame::ScreenContext screen;
    StaffService staff;
    DepartmentService departments;

    // The departments list shared by the departments dialog and the bio-data form.
    frame::FetchFn departmentsFetch() const {
        DepartmentService service = departments;
        return frame::serviceFetch([service]() mutable { return service.getAll(); });
    }

    // A staff list with these query values.
    frame::FetchFn staffFetch(const QueryParams& query) const {
        StaffService service = staff;
        return frame::serviceFetch([service, query]() mutable { return service.getAll(query); });
    }
};

}  // namespace brenmoor::screens
