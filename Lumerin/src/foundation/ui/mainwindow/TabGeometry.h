#pragma once
// The measures of the console's view tabs that need no window: the settings that depend on
// the screen, the button length, and the outlines of a tab drawn at the top of the area.
//
// Rectangles here follow the drawing convention of the outlines: `right` and `bottom` are
// one past the last pixel (left + width, top + height).

#include <QLine>
#include <QMargins>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

#include <span>

struct TabSettings
{
    QSize iconSize;
    QMargins padding;    // left, top, right, bottom
    int captionReserve;  // kept free right of the caption
};

// The settings fixed when the tab look is made: tighter on screens of at most 800 x 600.
TabSettings TabSettingsFor(bool smallScreen);

// The content of a tab: only the icon (icon width + 8), or the widest caption of all tabs
// + 22 and the icon when icons are shown, so every tab with a caption is equally wide.
int TabContentWidth(bool iconOnly, bool iconsShown, int iconWidth, int widestCaption);

// Content plus the left and right padding, held within the limits; a minimum <= 0 and a
// maximum < 1 mean no limit. When both apply and disagree, the minimum wins.
int TabButtonLength(int contentWidth, const QMargins& padding, int minimum, int maximum);

// The points of a path: the start, then each relative step added to the point before.
QPolygon ResolvePath(QPoint start, std::span<const QPoint> steps);

struct TabOutline
{
    QPolygon face;            // filled with the face gradient
    QPolygon border;          // border colour
    QPolygon rightHighlight;  // first highlight colour
    QPolygon topHighlight;    // second highlight colour
    QLine join;               // the selected tab's line into the area below, in its face colour
};

// `box` is the tab's rectangle with its bottom raised by one pixel. A slanted tab reaches
// left of the box by its height less 3, over the corner of the tab before it.
TabOutline TabOutlineFor(const QRect& box, bool slanted);
