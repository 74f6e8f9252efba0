#pragma once
// What the about dialogs share: every control drawn on white, and the form's OK button.
class QWidget;

namespace diagnostics {
inline constexpr int kOkButton = 1;
void PaintWhite(QWidget& dialog);
}  // namespace diagnostics
