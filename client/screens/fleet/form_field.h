#pragma once

#include "frame/controls/form_field.h"

namespace brenmoor::screens {

// The shared form field of the frame's controls.
using FormField = frame::FormField;

}  // namespace brenmoor::screens
