// Background colours of the main window's bars.
#include "ui/mainwindow/BarColors.h"

namespace {

// How much lighter the top of a docked tool bar is than its base, in per cent.
constexpr int kLightFactor = 104;

}  // namespace

BarColors BarColorsOf(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Window);
    return {base.lighter(kLightFactor), base};
}
