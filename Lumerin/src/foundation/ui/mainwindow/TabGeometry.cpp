// Settings, button length and outlines of the view tabs.
#include "ui/mainwindow/TabGeometry.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kIconSide = 24;
constexpr int kIconOnlyExtra = 8;
constexpr int kCaptionExtra = 22;

}  // namespace

TabSettings TabSettingsFor(bool smallScreen)
{
    // The negative right padding makes a button shorter than its content: TabButtonLength turns a
    // content of 100 into 91 here and into 116 with the other settings.
    if (smallScreen)
        return {QSize(kIconSide, kIconSide), QMargins(1, 2, -10, 2), 10};
    return {QSize(kIconSide, kIconSide), QMargins(1, 2, 15, 2), 5};
}

int TabContentWidth(bool iconOnly, bool iconsShown, int iconWidth, int widestCaption)
{
    if (iconOnly)
        return iconWidth + kIconOnlyExtra;
    return widestCaption + kCaptionExtra + (iconsShown ? iconWidth : 0);
}

int TabButtonLength(int contentWidth, const QMargins& padding, int minimum, int maximum)
{
    int length = contentWidth + padding.left() + padding.right();
    // The maximum is applied before the minimum, which is what lets the minimum win: a length of
    // 116 with maximum 90 and minimum 95 becomes 90, then 95.
    if (maximum >= 1)
        length = std::min(length, maximum);
    if (minimum > 0)
        length = std::max(length, minimum);
    return length;
}

QPolygon ResolvePath(QPoint start, std::span<const QPoint> steps)
{
    // start is a copy that serves as the running point, so n steps give n + 1 points and no steps
    // give the start alone.
    QPolygon path;
    path.reserve(static_cast<qsizetype>(steps.size()) + 1);
    path.append(start);
    for (const QPoint& step : steps) {
        start += step;
        path.append(start);
    }
    return path;
}

TabOutline TabOutlineFor(const QRect& box, bool slanted)
{
    const int w = box.width();
    const int h = box.height();
    const int left = box.x();
    const int top = box.y();
    const int right = left + w;
    const int bottom = top + h;

    TabOutline outline;
    if (slanted) {
        // For a box at 0,0 of 100 x 20 the face runs (99,20), (99,2), (4,2), (-13,19). The last
        // step goes left as far as it goes down, which makes the slant 45 degrees.
        const std::array<QPoint, 3> face{{{0, 2 - h}, {5 - w, 0}, {3 - h, h - 3}}};
        // In the same box the border runs (100,19), (100,2), (98,0), (7,0), (2,2), (-15,19),
        // (-17,19). Each step depends on the ones before, so changing one moves all later points.
        const std::array<QPoint, 6> border{{{0, 3 - h}, {-2, -2}, {9 - w, 0}, {-5, 2}, {3 - h, h - 3}, {-2, 0}}};
        const std::array<QPoint, 3> topSteps{{{9 - w, 0}, {-5, 3}, {4 - h, h - 4}}};
        outline.face = ResolvePath({right - 1, bottom}, face);
        outline.border = ResolvePath({right, bottom - 1}, border);
        outline.topHighlight = ResolvePath({right - 3, top + 1}, topSteps);
    } else {
        const std::array<QPoint, 3> face{{{0, 2 - h}, {3 - w, 0}, {0, h - 3}}};
        // Here the left side is upright: a 100 x 20 box at 0,0 gives (100,19), (100,2), (98,0),
        // (3,0), (1,2), (1,19), (-1,19), ending one pixel left of the box.
        const std::array<QPoint, 6> border{{{0, 3 - h}, {-2, -2}, {5 - w, 0}, {-2, 2}, {0, h - 3}, {-2, 0}}};
        const std::array<QPoint, 3> topSteps{{{7 - w, 0}, {-2, 3}, {0, h - 4}}};
        outline.face = ResolvePath({right - 1, bottom}, face);
        outline.border = ResolvePath({right, bottom - 1}, border);
        outline.topHighlight = ResolvePath({right - 3, top + 1}, topSteps);
    }
    // Both shapes have the same right edge, so they share this path one pixel inside the border.
    const std::array<QPoint, 2> rightSteps{{{0, 3 - h}, {-2, -2}}};
    outline.rightHighlight = ResolvePath({right - 1, bottom - 1}, rightSteps);
    // Slanted: W + H - 3 pixels from left - H + 4, under the slant's foot too. A rectangular
    // tab has no foot; its line stays under the tab instead of running on under its neighbour.
    const int joinStart = slanted ? left - h + 4 : left;
    // Both ends of the line are drawn: the slanted 100 x 20 box at 0,0 gives -16 to 100, which is
    // 117 pixels.
    outline.join = QLine(joinStart, bottom, right, bottom);
    return outline;
}
