#pragma once
// The background of the main window's bars, shared by everything drawn on or beside them
// (the play-back slider, the view tabs' header): the light and the base window colour of
// the palette, as the tool bars shade their own background.

#include <QColor>
#include <QPalette>

struct BarColors
{
    QColor light;
    QColor base;
};

BarColors BarColorsOf(const QPalette& palette);
