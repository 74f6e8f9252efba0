#pragma once
// The trigger category of the power plots' panels as pvfpanel::TriggerRows says: the type
// row's choices and text, the level row's range, value and read-only state, and the re-arm
// button's text and state.

#include "plots/PvfPanel.h"

class CPropGridItem;
class CPropGridItemButton;
class CPropGridItemEditSpin;

void ShowTriggerRows(const pvfpanel::TriggerRows& rows, CPropGridItemButton& button, CPropGridItem& type,
                     CPropGridItemEditSpin& level);
