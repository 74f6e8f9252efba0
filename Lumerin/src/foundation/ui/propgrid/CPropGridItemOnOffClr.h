#pragma once
// A row with an on/off switch (form 112) and, for traces, a colour button: a switch by the user
// reports code 100, the colour button code 101. Switching it from code reports nothing.
#include "ui/propgrid/CPropGridDlgItem.h"

class CPropGridDlgOnOffClr;

class CPropGridItemOnOffClr : public CPropGridDlgItem {
public:
    // Texts are string ids; without a colour text id there is no colour button.
    CPropGridItemOnOffClr(int captionId, int onTextId, int offTextId, int colourTextId = 0);
    CPropGridItemOnOffClr(const QString& caption, int onTextId, int offTextId, int colourTextId = 0);

    int GetOn() const;
    void SetOn(int on);
    // Locks the two radios (disabled) while set, whatever SetReadOnly says.
    void SetOnOffReadOnly(bool locked);
    void EnableColor(bool enabled);
    bool IsColorEnabled() const;

    void OnSelectionChanged(int index) override;
    void OnCheckChanged(bool state) override;
    void OnButtonClicked(int code) override;

private:
    CPropGridDlgOnOffClr* m_dialog;
};
