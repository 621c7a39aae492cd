#pragma once

#include "frame/cache/query_cache.h"
#include "frame/screen_context.h"
#include "screens/personnel/department_service.h"
#include "screens/personnel/staff_service.h"
#include "service/app_context.h"
#include "service/service_reply.h"

#include <functional>

namespace brenmoor::screens {

// What every personnel screen and dialog works with: the frame's context and the area's service
// objects. The screen owns it; its dialogs hold a reference.
struct PersonnelContext {
    explicit PersonnelContext(const frame::ScreenContext& context)
        : screen(context), staff(context.app.client), departments(context.app.client) {}

    frame::ScreenContext screen;
    StaffService staff;
    DepartmentService departments;

    // A cache fetch running one service call. The answers go to the cache itself, which lives as
    // long as the window, so a fetch never hangs because the screen that started it is gone.
    frame::FetchFn fetch(std::function<ServiceReply*()> call) const {
        frame::QueryCache* cache = &screen.cache;
        return [cache, call = std::move(call)](std::function<void(QVariant)> done,
                                               std::function<void()> failed) {
            call()->then(
                cache, [done](const QJsonValue& data) { done(data.toVariant()); },
                [failed](const ServiceError&) { failed(); });
        };
    }

    // The departments list shared by the departments dialog and the bio-data form.
    frame::FetchFn departmentsFetch() const {
        ServiceClient* client = &screen.app.client;
        return fetch([client]() { return DepartmentService(*client).getAll(); });
    }

    // A staff list with these query values.
    frame::FetchFn staffFetch(const QueryParams& query) const {
        ServiceClient* client = &screen.app.client;
        return fetch([client, query]() { return StaffService(*client).getAll(query); });
    }
};

}  // namespace brenmoor::screens
