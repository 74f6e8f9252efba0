#pragma once
// A view's control panel as the control bar shows it: the panel's form fills the panel, which
// takes the bar's background (theme colour 2) behind the form's controls.

class QWidget;

// The loaded form, parented to and laid out in the panel; null (the panel stays empty) when the
// language has no such form.
QWidget* LoadControlPanelForm(QWidget& panel, int templateId);
