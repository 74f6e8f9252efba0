/*
 * Converts points between client, image and plan coordinates and works out where the zoomed plan
 * lies in the client. The displayed rectangle is in client pixels and its left and top turn
 * negative as the plan scrolls. Zooming builds a new rectangle from the image size, panning moves
 * the old one, and both end in ApplyPanLimits. The functions keep no state; only WheelAccumulator
 * remembers something between calls.
 */
#include "map/MapGeometry.h"

#include <algorithm>
#include <cstdlib>

PlanRect PlanRect::Spanning(QPoint a, QPoint b)
{
    // Takes the corners in any order: (10, 40) and (30, 20) give left 10, top 20, right 30, bottom
    // 40.
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

namespace mapgeometry {

QPointF ClientToImage(QPoint client, const PlanRect& displayed, float zoom)
{
    // Zoom must not be 0, which FitZoom returns for an empty size. With left -50 and zoom 2,
    // client x 110 is image x (110 + 50) / 2 = 80.
    return {static_cast<float>(client.x() - displayed.left) / zoom,
            static_cast<float>(client.y() - displayed.top) / zoom};
}

QPoint ImageToClient(QPointF image, const PlanRect& displayed, float zoom)
{
    // Truncated before the offset is added, so panning does not alter the rounding: 10.3 at zoom 2
    // gives 20, and with left -50 that is -30, where truncating the sum -29.4 would give -29.
    return {static_cast<int>(static_cast<float>(image.x()) * zoom) + displayed.left,
            static_cast<int>(static_cast<float>(image.y()) * zoom) + displayed.top};
}

QPointF ImageToPlan(QPointF image, int imageHeight, float unitsPerPixel)
{
    // y is flipped: in an image 600 high at 0.25 units per pixel, y 100 becomes (600 - 100) * 0.25
    // = 125.
    return {static_cast<float>(image.x()) * unitsPerPixel,
            (static_cast<float>(imageHeight) - static_cast<float>(image.y())) * unitsPerPixel};
}

QPointF PlanToImage(QPointF plan, QSize image, float unitsPerPixel)
{
    const float width = static_cast<float>(image.width());
    const float height = static_cast<float>(image.height());
    const float x = std::clamp(static_cast<float>(plan.x()) / unitsPerPixel, 0.0f, width);
    const float y = height - std::clamp(static_cast<float>(plan.y()) / unitsPerPixel, 0.0f, height);
    return {x, y};
}

float FitZoom(QSize client, QSize image)
{
    if (image.isEmpty() || client.isEmpty())
        return 0.0f;
    // The tighter side decides: a 1600 x 800 image in an 800 x 600 client has ratios 0.5 and 0.75
    // and fits at 0.5.
    return std::min(static_cast<float>(client.width()) / static_cast<float>(image.width()),
                    static_cast<float>(client.height()) / static_cast<float>(image.height()));
}

float ClampZoom(float zoom, float fitZoom)
{
    if (zoom >= kMaxZoom)
        return kMaxZoom;
    if (zoom <= fitZoom)
        return fitZoom;
    return zoom;
}

namespace {

// One axis of the limits: [low, high) against a client extent.
void LimitAxis(int& low, int& high, int clientExtent)
{
    const int extent = high - low;
    if (low > 0) {
        low = 0;
    } else if (low < 0 && high < clientExtent) {
        // An extent of 500 at -200 ends at 300 in a client of 400, so low becomes 400 - 500 =
        // -100. An extent smaller than the client goes back to 0.
        low = std::min(clientExtent, extent) - extent;
    }
    high = low + extent;
}

}  // namespace

PlanRect ApplyPanLimits(PlanRect displayed, QSize client)
{
    LimitAxis(displayed.left, displayed.right, client.width());
    LimitAxis(displayed.top, displayed.bottom, client.height());
    return displayed;
}

namespace {

PlanRect SizedAt(int left, int top, float zoom, QSize image)
{
    return {left, top, left + static_cast<int>(static_cast<float>(image.width()) * zoom),
            top + static_cast<int>(static_cast<float>(image.height()) * zoom)};
}

}  // namespace

PlanRect ZoomAround(QPoint anchor, const PlanRect& displayed, float oldZoom, float zoom, QSize image,
                    QSize client)
{
    // The image point under the anchor is found at the old zoom, then left and top are chosen to
    // put it back there. From left 0 and zoom 1 to zoom 2, anchor 100 gives 100 - 200 = -100. The
    // pan limits may still shift it.
    const QPointF at = ClientToImage(anchor, displayed, oldZoom);
    const int left = static_cast<int>(static_cast<float>(anchor.x()) - static_cast<float>(at.x()) * zoom);
    const int top = static_cast<int>(static_cast<float>(anchor.y()) - static_cast<float>(at.y()) * zoom);
    return ApplyPanLimits(SizedAt(left, top, zoom, image), client);
}

ZoomResult ZoomToRectangle(const PlanRect& rect, const PlanRect& displayed, float zoom, QSize image,
                           QSize client)
{
    const QPointF topLeft = ClientToImage({rect.left, rect.top}, displayed, zoom);
    const QPointF bottomRight = ClientToImage({rect.right, rect.bottom}, displayed, zoom);
    const float width = static_cast<float>(bottomRight.x() - topLeft.x());
    const float height = static_cast<float>(bottomRight.y() - topLeft.y());
    const float clientWidth = static_cast<float>(client.width());
    const float clientHeight = static_cast<float>(client.height());
    // The side that fills the client first sets the zoom, so the whole rectangle stays visible.
    // For 100 x 150 image pixels in an 800 x 600 client, 0.67 is below 1.33, so the zoom is 600 /
    // 150 = 4.
    float newZoom = width / height <= clientWidth / clientHeight ? clientHeight / height : clientWidth / width;
    newZoom = ClampZoom(newZoom, FitZoom(client, image));
    const int left = -static_cast<int>(static_cast<float>(topLeft.x()) * newZoom);
    const int top = -static_cast<int>(static_cast<float>(topLeft.y()) * newZoom);
    return {newZoom, ApplyPanLimits(SizedAt(left, top, newZoom, image), client)};
}

PlanRect PanBy(const PlanRect& displayed, int dx, int dy, float scale, QSize client)
{
    // The plan moves against the drag: dx 30 at scale 0.5 shifts it by -60. Scale must not be 0.
    const int moveX = -static_cast<int>(static_cast<float>(dx) / scale);
    const int moveY = -static_cast<int>(static_cast<float>(dy) / scale);
    return ApplyPanLimits(displayed.Moved(moveX, moveY), client);
}

int WheelAccumulator::Add(int delta)
{
    if ((pending_ > 0 && delta < 0) || (pending_ < 0 && delta > 0))
        pending_ = 0;
    pending_ += delta;
    // Division truncates towards zero, so the rest keeps its sign: 150 gives 1 and leaves 30, -200
    // gives -1 and leaves -80.
    const int notches = pending_ / kWheelNotch;
    pending_ -= notches * kWheelNotch;
    return notches;
}

namespace {

// The step along one axis: positive brings the part hidden before `low` into view.
int AutoScrollAxis(int point, int low, int high, int clientExtent)
{
    // The step is capped by what is still hidden, so no gap opens: with low at -4 it is 4, not 10.
    // A point beyond the client's edge counts as near it.
    if (point < kAutoScrollMargin && low < 0)
        return std::min(kAutoScrollStep, -low);
    if (clientExtent - 1 - point < kAutoScrollMargin && high > clientExtent)
        return -std::min(kAutoScrollStep, high - clientExtent);
    return 0;
}

}  // namespace

QPoint AutoScrollStep(QPoint point, const PlanRect& displayed, QSize client)
{
    return {AutoScrollAxis(point.x(), displayed.left, displayed.right, client.width()),
            AutoScrollAxis(point.y(), displayed.top, displayed.bottom, client.height())};
}

}  // namespace mapgeometry
