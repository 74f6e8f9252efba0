#pragma once
// Every control of the sensor dialogs but the edit fields sits on white.
#include <QPalette>
#include <QWidget>

inline void PaintDialogWhite(QWidget& dialog)
{
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}
