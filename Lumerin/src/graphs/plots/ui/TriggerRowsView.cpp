/*
 * Copies prepared trigger rows into the panel's items, deciding nothing itself.
 */
#include "plots/ui/TriggerRowsView.h"

#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"

void ShowTriggerRows(const pvfpanel::TriggerRows& rows, CPropGridItemButton& button, CPropGridItem& type,
                     CPropGridItemEditSpin& level)
{
    // The choices go in before the value, so the value is set against the new list.
    type.SetConstraints(rows.type.entries);
    // A type outside the list keeps what the row shows.
    if (!rows.type.value.isEmpty())
        type.SetValue(rows.type.value);
    level.SetDoubleRange(rows.levelMinimum, rows.levelMaximum, rows.level);
    level.SetReadOnly(rows.levelReadOnly);
    // Rows without button data leave the button as it was.
    if (rows.button) {
        button.SetButtonTexts(rows.button->textId, 0);
        button.EnableButtons(rows.button->enabled);
    }
}
