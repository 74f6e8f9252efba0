#pragma once
// A row with a strip of five tool buttons (form 797): tool i reports kFirstTool + i. Read-only
// disables the tools.
#include "ui/propgrid/CPropGridDlgItem.h"

class CPropGridItemTools : public CPropGridDlgItem {
public:
    explicit CPropGridItemTools(int captionId);

    void OnButtonClicked(int code) override;
};
