#pragma once
// String ids of the device pane (Lumerin/res/strings/views-pane.inc; 587 is the shell's, 398,
// 591 and 592 the device texts').

namespace panetext {

inline constexpr int kTitle = 587;
inline constexpr int kPlaceholder = 590;
inline constexpr int kDutyCycleAlarm = 796;    // "i": the high threshold
inline constexpr int kDutyCycleWarning = 797;  // "i": the low threshold
inline constexpr int kSecurityAlert = 798;
inline constexpr int kAlertSeparator = 800;

}  // namespace panetext
