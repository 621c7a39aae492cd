/*
 * Keeps one screen factory for each exact route string and finds it again by that same string.
 */
#include "frame/screen_registry.h"

namespace brenmoor::frame {

void ScreenRegistry::add(const QString& route, FramedScreenFactory factory) {
    factories_[route] = std::move(factory);
}

bool ScreenRegistry::contains(const QString& route) const {
    return factories_.find(route) != factories_.end();
}

const FramedScreenFactory* ScreenRegistry::find(const QString& route) const {
    auto it = factories_.find(route);
    // Points into the map. Adding other routes leaves the pointer valid, since std::map does not
    // move its entries.
    return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace brenmoor::frame
