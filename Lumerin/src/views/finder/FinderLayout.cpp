/*
 * Computes the view's geometry from sizes and rectangles, without touching a widget. ScrollSize
 * gives the content size for a client area; Apply then carries a control's rectangle from one
 * content size to another by its rule from Rules(). No state is kept between calls.
 */
#include "finder/FinderLayout.h"

#include <algorithm>
#include <array>

namespace finderlayout {

namespace {

constexpr std::array<ControlRule, 17> kRules = {{
    {1082, false, 0, true, false},  // device name
    {1041, false, 0, true, true},   // chart
    {1118, false, 0, false, true},  // vertical caption
    {1220, false, 2, true, false},  // horizontal caption
    {1097, true, 0, false, false},
    {1093, true, 0, false, true},   // meter frame
    {1100, true, 0, false, false},
    {1105, true, 1, false, false},  // meter
    {1089, true, 2, false, false},
    {1090, true, 2, false, false},
    {1091, true, 2, false, false},
    {1092, true, 2, false, false},
    {1088, true, 2, false, false},
    {1104, false, 2, false, false},
    {1086, true, 2, false, false},
    {1085, true, 2, false, false},
    {1084, false, 2, true, true},   // log
}};

}  // namespace

std::span<const ControlRule> Rules()
{
    return kRules;
}

QSize ScrollSize(QSize client, QSize initial, int scrollBarExtent)
{
    int width = client.width();
    int height = client.height();
    if (width < initial.width())
        height -= scrollBarExtent;
    // Tested after the width because a horizontal bar may just have shortened the height: client
    // 500x400, initial 600x390 and extent 17 leave 383, so both directions end at the initial
    // 600x390.
    if (height < initial.height())
        width = std::max(width - scrollBarExtent, initial.width());
    return {std::max(width, initial.width()), std::max(height, initial.height())};
}

QRect Apply(const ControlRule& rule, const QRect& rect, QSize from, QSize to)
{
    const int dx = to.width() - from.width();
    // For 40 more pixels dy is 20: the chart grows by 20, the log moves down by 20 and grows by
    // 20.
    const int dy = (to.height() - from.height()) / 2;
    // Multiplies before halving, so 2 halves give dy exactly: with dy 5, one half moves by 2 and
    // two by 5.
    QRect moved = rect.translated(rule.moveX ? dx : 0, rule.moveYHalves * dy / 2);
    if (rule.growX)
        moved.setWidth(moved.width() + dx);
    if (rule.growY)
        moved.setHeight(moved.height() + dy);
    return moved;
}

}  // namespace finderlayout
