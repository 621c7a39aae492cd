#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace brenmoor::frame {
class Look;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The parts the staff list and the worker-type lists add to the shared list screen.
namespace personnel_layout {

// A header button: "secondary" with a grey icon, or "primary" with a white one.
QPushButton* headerButton(const frame::Look& look, const QString& text, const QString& icon,
                          const QString& variant, QWidget* parent);

}  // namespace personnel_layout

}  // namespace brenmoor::screens
