#pragma once
// Notification codes of the property grid (`PropGrid::notify`), for the grid's owners and for
// code without widgets that decides what a row's report means.

namespace propgrid {
inline constexpr int kValueChanged = 3;   // the row's value changed (typed, chosen or stepped)
inline constexpr int kDrawRow = 6;        // owner-drawn grids: draw the row (see RowPaint)
inline constexpr int kEditorChanged = 100; // an embedded check box, combo or on/off pair changed
inline constexpr int kFirstButton = 101;  // the first (or colour) button of an embedded form
inline constexpr int kSecondButton = 102; // the second button of an embedded form
inline constexpr int kFirstTool = 32897;  // tool i of a tool row reports kFirstTool + i
inline constexpr int kToolCount = 5;
}  // namespace propgrid
