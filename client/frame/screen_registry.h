#pragma once

#include "frame/screen_context.h"

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace brenmoor::frame {

// Builds the screen of one framed route. The frame owns the widget it returns.
using FramedScreenFactory = std::function<QWidget*(const ScreenContext& context)>;

// The screens shown inside the dashboard frame, by route. A route without a screen of its own
// yet shows a placeholder, so every route of the table can be reached.
class ScreenRegistry {
public:
    // Registering a route again replaces the earlier factory.
    void add(const QString& route, FramedScreenFactory factory);
    bool contains(const QString& route) const;
    // The factory of `route`, or nullptr.
    const FramedScreenFactory* find(const QString& route) const;

private:
    std::map<QString, FramedScreenFactory> factories_;
};

}  // namespace brenmoor::frame
