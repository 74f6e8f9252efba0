#pragma once
// A dialog's help: F1 anywhere in it and its Help button open the page of its topic. The button
// is the form's Help (control 1062); a dialog of Qt's own, whose buttons sit in a button box,
// gets one added there.

class QWidget;

namespace dialoghelp {

// The form's Help button.
inline constexpr int kHelpButton = 1062;

void Attach(QWidget& dialog, int topic);

}  // namespace dialoghelp
