#pragma once

namespace brenmoor::metrics {

// Spacing on the 4 px grid, and the fixed sizes of the frame and controls.
inline constexpr int kSpaceXs = 4;
inline constexpr int kSpaceSm = 8;
inline constexpr int kSpaceMd = 12;
inline constexpr int kSpaceLg = 16;
inline constexpr int kSpaceXl = 24;
inline constexpr int kSpace2Xl = 32;

inline constexpr int kControlHeight = 36;  // buttons, inputs, selects
inline constexpr int kIconButton = 32;     // ghost icon buttons
inline constexpr int kIconSize = 16;
inline constexpr int kHeaderHeight = 60;
inline constexpr int kSidebarWidth = 248;
inline constexpr int kSidebarCollapsedWidth = 68;
inline constexpr int kNotificationWidth = 360;
inline constexpr int kSidePanelWidth = 520;
inline constexpr int kDialogWidth = 420;
inline constexpr int kTableRowHeight = 40;

}  // namespace brenmoor::metrics
