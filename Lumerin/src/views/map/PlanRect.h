#pragma once
// A rectangle with exclusive right and bottom edges, as the map view's displayed plan and its
// zoom rectangles are kept: width = right - left.

#include <QPoint>
#include <QRect>

struct PlanRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    PlanRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static PlanRect Spanning(QPoint a, QPoint b);  // normalised
    bool operator==(const PlanRect&) const = default;
};
