#pragma once
// The map view's dialogs on their forms: the theme's background and the form's title.

class QDialog;
class QWidget;

// The form of the template placed in the dialog; null when it does not load.
QWidget* LoadMapDialogForm(QDialog& dialog, int templateId);
