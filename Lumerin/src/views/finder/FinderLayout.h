#pragma once
// The finder view's move-and-grow layout: its controls keep their places and sizes from the
// form; a change of the view's size moves and grows them by the width change dx and half the
// height change dy (the chart and the log share the height). Below the form's size the view
// scrolls.

#include <QRect>
#include <QSize>

#include <span>

namespace finderlayout {

// How one control follows a change; the meter moves by half of dy.
struct ControlRule {
    int id = 0;
    bool moveX = false;
    int moveYHalves = 0;  // 0, 1 (dy / 2) or 2 (dy)
    bool growX = false;
    bool growY = false;
};

std::span<const ControlRule> Rules();

// The size the content takes in a client area: the client size, at least the initial size;
// a scroll bar takes its extent from the other direction when one is needed.
QSize ScrollSize(QSize client, QSize initial, int scrollBarExtent);

// The control's rectangle, `rect` in content of size `from`, in content of size `to`.
QRect Apply(const ControlRule& rule, const QRect& rect, QSize from, QSize to);

}  // namespace finderlayout
