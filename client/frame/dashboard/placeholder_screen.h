#pragma once

#include <QWidget>

namespace brenmoor::frame {

struct ScreenContext;

// Stands in for a framed screen that is not built yet: its title and a short note, plus links
// to the related pages that have no sidebar entry.
class PlaceholderScreen : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderScreen(const ScreenContext& context, QWidget* parent = nullptr);
};

}  // namespace brenmoor::frame
