/*
 * Sets a widget's window, entry and button backgrounds to white through its palette and makes it
 * fill its own background.
 */
#include "diagnostics/WhiteDialog.h"

#include <QPalette>
#include <QWidget>

void diagnostics::PaintWhite(QWidget& dialog)
{
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
}
