#pragma once

#include <QString>

namespace brenmoor {

// Shows the short green/red notifications at the top right of the window. Screens get one
// passed in; there are no other kinds.
class Notifier {
public:
    virtual ~Notifier() = default;

    virtual void success(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
};

}  // namespace brenmoor
