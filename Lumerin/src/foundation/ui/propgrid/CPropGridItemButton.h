#pragma once
// A row with one or two push buttons (form 113): the first reports code 101, the second 102.
// A text id of 0 leaves that button without text, which hides it.
#include "ui/propgrid/CPropGridDlgItem.h"

class CPropGridDlgButton;

class CPropGridItemButton : public CPropGridDlgItem {
public:
    CPropGridItemButton(int captionId, int firstTextId, bool enabled, int secondTextId = 0);
    CPropGridItemButton(const QString& caption, int firstTextId, bool enabled, int secondTextId = 0);

    void EnableButtons(bool enabled);
    void SetButtonTexts(int firstTextId, int secondTextId);
    void SetButtonTexts(const QString& first, const QString& second);

    void OnButtonClicked(int code) override;

private:
    CPropGridDlgButton* m_dialog;
};
