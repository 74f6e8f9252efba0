// The tool state machine's transitions and cancels, the spot hit test's order and the cursors.
#include "map/MapTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the machine asks of the view; spots are client points.
class RecordingHost : public MapToolHost {
public:
    // The order matters: a spot's index is its identity in the calls, and the later of two
    // overlapping spots wins the hit test.
    std::vector<QPoint> spots;
    // Kept in call order and compared as a whole, so an extra, missing or reordered request fails
    // a test. Tests clear it between gestures.
    std::vector<std::string> calls;
    // The latest capture state, which shows that a cancelled drag has let go of the mouse.
    bool captured = false;

    // The real hit test is used, so hovering and pressing here follow the same order and reach as
    // HitSpot itself.
    int SpotAt(QPoint client) const override { return maptools::HitSpot(spots, client); }
    void SetCapture(bool on) override
    {
        captured = on;
        calls.push_back(on ? "capture" : "release");
    }
    void PanMouse(QPoint delta) override { Log("pan", delta); }
    void SelectSpot(int spot) override { calls.push_back("select " + std::to_string(spot)); }
    void MoveSelectedSpot(QPoint client) override { Log("move-spot", client); }
    void StartZoomRectangle(QPoint client) override { Log("rect-start", client); }
    void SetZoomRectangleEnd(QPoint client) override { Log("rect-end", client); }
    void FinishZoomRectangle(QPoint release) override { Log("zoom-to", release); }
    void StartScaleLine(QPoint client) override { Log("scale-start", client); }
    void FollowArrow(QPoint client) override { Log("arrow", client); }
    void DrawScaleLine(QPoint client) override { Log("line", client); }
    void FinishScaleLine(QPoint client) override { Log("set-scale", client); }
    void TakeReading(QPoint client) override { Log("reading", client); }
    void ClearOverlay() override { calls.push_back("clear-overlay"); }

private:
    void Log(const std::string& what, QPoint p)
    {
        calls.push_back(what + " " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(MapTools, PanningAndSpots)
{
    RecordingHost host;
    host.spots = {{100, 100}, {110, 100}};
    MapTools tools(host);

    tools.LeftDown({10, 10}, true);
    tools.MouseMove({15, 8}, true);
    tools.LeftUp({15, 8}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::Select);
    // The pan is the step between two mouse positions: from (10, 10) to (15, 8) gives 5,-2. The
    // release at the same point adds no second pan.
    EXPECT_EQ(host.calls, (Calls{"capture", "pan 5,-2", "release"}));
    host.calls.clear();

    // Over both spots: the later one wins; a small wobble does not drag it.
    tools.MouseMove({104, 104}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::OverSpot);
    tools.LeftDown({104, 104}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::PressedOnSpot);
    // The move is 4 pixels on both axes, which is still within the limit. No capture is logged
    // either: on a spot it is taken when the drag starts, not at the press.
    tools.MouseMove({108, 100}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::PressedOnSpot);
    tools.LeftUp({108, 100}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::OverSpot);
    EXPECT_EQ(host.calls, (Calls{"select 1"}));
    host.calls.clear();

    // More than 4 pixels: the spot is dragged and dropped at the release.
    tools.LeftDown({104, 104}, true);
    // 5 pixels down passes the limit, so this move starts the drag and takes the capture, without
    // moving the spot yet.
    tools.MouseMove({104, 109}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::DraggingSpot);
    tools.LeftUp({140, 160}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::OverSpot);
    // The spot moves once, to the release point, and only after the capture is released.
    EXPECT_EQ(host.calls, (Calls{"select 1", "capture", "release", "move-spot 140,160"}));
    // The host only logs the move, so its spots are still near (100, 100) and nothing is hit here.
    tools.MouseMove({300, 300}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::Select);
}

TEST(MapTools, ZoomScaleAndReadingTools)
{
    RecordingHost host;
    MapTools tools(host);
    tools.SetMode(MapToolMode::Zoom);
    tools.LeftDown({50, 60}, true);
    tools.MouseMove({80, 90}, true);
    tools.LeftUp({80, 90}, true);
    EXPECT_EQ(tools.Mode(), MapToolMode::Zoom);
    // The capture is released before the zoom is asked for, and the tool stays in Zoom, ready for
    // another rectangle.
    EXPECT_EQ(host.calls, (Calls{"capture", "rect-start 50,60", "rect-end 80,90", "release", "zoom-to 80,90"}));
    host.calls.clear();

    tools.SetMode(MapToolMode::Scale);
    tools.MouseMove({5, 5}, true);
    tools.LeftDown({10, 10}, true);
    tools.MouseMove({40, 10}, true);
    tools.LeftUp({40, 10}, true);
    // Before the press a move only guides the arrow; after it, the same kind of move draws the
    // line from the pressed point.
    EXPECT_EQ(host.calls, (Calls{"arrow 5,5", "capture", "scale-start 10,10", "line 40,10", "release", "set-scale 40,10"}));
    EXPECT_EQ(tools.Mode(), MapToolMode::ScaleLine);  // the host decides after the dialog
    host.calls.clear();

    tools.SetMode(MapToolMode::Reading);
    tools.LeftDown({7, 8}, true);
    tools.LeftDown({7, 8}, false);  // outside the plan: nothing
    // A reading is taken at the press itself, with no capture and no wait for the release.
    EXPECT_EQ(host.calls, (Calls{"reading 7,8"}));
    EXPECT_EQ(tools.Mode(), MapToolMode::Reading);
}

TEST(MapTools, CancelsReturnToTheToolsRest)
{
    // Here rest is the mode a cancelled drag falls back to: the chosen tool, not always Select.
    struct Case {
        MapToolMode tool;
        MapToolMode rest;
    };
    const std::vector<Case> cases = {
        {MapToolMode::Select, MapToolMode::Select},
        {MapToolMode::Zoom, MapToolMode::Zoom},
        {MapToolMode::Scale, MapToolMode::Scale},
    };
    for (const Case& c : cases) {
        for (const bool escape : {true, false}) {
            RecordingHost host;
            MapTools tools(host);
            tools.SetMode(c.tool);
            // The press moves each tool into its dragging mode, without which neither way of
            // cancelling would have anything to undo.
            tools.LeftDown({20, 20}, true);
            EXPECT_TRUE(tools.Dragging());
            if (escape)
                tools.Cancel();  // Escape with the button held
            else
                tools.LeftUp({500, 500}, false);  // released outside the plan
            EXPECT_EQ(tools.Mode(), c.rest) << static_cast<int>(c.tool) << " escape " << escape;
            EXPECT_FALSE(host.captured);
            // The overlay is cleared last for every tool, even for panning, and no zoom or scale
            // request follows it.
            EXPECT_EQ(host.calls.back(), "clear-overlay");
        }
    }
    // A move outside the plan while dragging changes nothing.
    RecordingHost host;
    MapTools tools(host);
    tools.LeftDown({20, 20}, true);
    tools.MouseMove({900, 900}, false);
    EXPECT_EQ(tools.Mode(), MapToolMode::Panning);
    // The drag is neither panned nor cancelled: the capture stays held, and only a release or
    // Cancel ends it.
    EXPECT_EQ(host.calls, (Calls{"capture"}));
}

TEST(MapTools, HitTestOrderAndCursors)
{
    const std::vector<QPoint> spots = {{100, 100}, {120, 100}, {300, 300}};
    struct Case {
        QPoint point;
        int spot;
    };
    // The reach is a square from 15 pixels before the spot to 14 after it on each axis. So (85,
    // 85) hits spot 0 and (84, 100) misses; (314, 314) hits spot 2 and (315, 300) misses. At (110,
    // 100) spots 0 and 1 both match and the later wins, while (104, 114) is 16 left of spot 1 and
    // falls to spot 0.
    const std::vector<Case> cases = {{{110, 100}, 1}, {{85, 85}, 0}, {{84, 100}, -1}, {{104, 114}, 0},
                                     {{115, 100}, 1}, {{314, 314}, 2}, {{315, 300}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(maptools::HitSpot(spots, c.point), c.spot) << c.point.x() << "," << c.point.y();

    // With the flag false the reading tool gets the forbidden cursor in place of its own, 836.
    EXPECT_EQ(maptools::CursorFor(MapToolMode::Reading, false), maptools::kForbiddenCursor);
    EXPECT_EQ(maptools::CursorFor(MapToolMode::Panning, true), 813);
    EXPECT_EQ(maptools::CursorFor(MapToolMode::DraggingSpot, true), 811);
    EXPECT_EQ(maptools::CursorFor(MapToolMode::ZoomRectangle, true), 837);
    EXPECT_EQ(maptools::CursorFor(MapToolMode::ScaleLine, true), 838);
    EXPECT_EQ(maptools::CursorFor(MapToolMode::Reading, true), 836);
    // A pressed spot keeps the arrow; the cursor changes to 811 only once the drag has begun.
    EXPECT_EQ(maptools::CursorFor(MapToolMode::PressedOnSpot, true), maptools::kArrowCursor);
}
