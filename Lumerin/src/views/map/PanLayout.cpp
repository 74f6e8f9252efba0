/*
 * Fits the plan and the map view's visible area together into the pan window, and turns clicks and
 * drags there into moves. Compute shifts both rectangles clear of negative corners, then scales
 * them by the factor that fits their union. ClickMove and DragMove work on the scaled rectangles,
 * so their results are in pan pixels.
 */
#include "map/PanLayout.h"

#include <algorithm>

namespace {

PlanRect Scaled(const PlanRect& rect, float scale)
{
    const auto at = [scale](int value) { return static_cast<int>(static_cast<float>(value) * scale); };
    return {at(rect.left), at(rect.top), at(rect.right), at(rect.bottom)};
}

}  // namespace

std::optional<PanLayout> PanLayout::Compute(const PlanRect& displayed, QSize mapClient, QSize panClient)
{
    if (panClient.isEmpty())
        return std::nullopt;
    // The shift puts the union's corner at (0, 0), so scaling needs no offset. A plan from -200 to
    // 800 in a client 800 wide becomes 0 to 1000, with the visible area at 200 to 1000.
    const int shiftX = displayed.left < 0 ? -displayed.left : 0;
    const int shiftY = displayed.top < 0 ? -displayed.top : 0;
    const PlanRect plan = displayed.Moved(shiftX, shiftY);
    const PlanRect visible = PlanRect{0, 0, mapClient.width(), mapClient.height()}.Moved(shiftX, shiftY);
    const PlanRect both{std::min(plan.left, visible.left), std::min(plan.top, visible.top),
                        std::max(plan.right, visible.right), std::max(plan.bottom, visible.bottom)};
    if (both.Width() <= 0 || both.Height() <= 0)
        return std::nullopt;

    const float panWidth = static_cast<float>(panClient.width());
    const float panHeight = static_cast<float>(panClient.height());
    const float unionWidth = static_cast<float>(both.Width());
    const float unionHeight = static_cast<float>(both.Height());
    PanLayout layout;
    // The tighter side sets the scale: a union of 1000 x 500 in a pan window of 200 x 200 has
    // ratio 2 against 1, so the width decides and the scale is 0.2.
    layout.scale = unionWidth / unionHeight <= panWidth / panHeight ? panHeight / unionHeight : panWidth / unionWidth;
    layout.thumbnail = Scaled(plan, layout.scale);
    layout.frame = Scaled(visible, layout.scale);
    return layout;
}

std::optional<QPoint> PanLayout::ClickMove(QPoint point) const
{
    if (frame.Contains(point))
        return std::nullopt;
    const QPoint centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    return point - centre;
}

std::optional<QPoint> PanLayout::DragMove(QPoint last, QPoint point) const
{
    if (!thumbnail.Contains(point))
        return std::nullopt;
    return point - last;
}
