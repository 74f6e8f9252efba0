#pragma once
// What the two about dialogs share: their form filling the dialog, every control on white, and
// the form's OK button closing it.
class QDialog;
class QWidget;

namespace diagnostics {
// The template's form laid into `dialog`; null (with the form loader's trace line) when missing.
QWidget* LoadAboutForm(QDialog& dialog, int templateId);
}  // namespace diagnostics
