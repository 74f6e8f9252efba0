#pragma once
// A graph window's mouse gestures, fed with its presses, moves, releases and double clicks
// (screen points): clicks select through the view, a press outside the drawing area of the
// single selected window arms a drag that starts after 5 pixels while a session is open,
// releases drop it, and a right click that stayed within 4 pixels opens a context menu.
// Everything the gestures change is done by the view (GraphViewPort) or the window.

#include <QPoint>

class CGraphWnd;
class GraphViewPort;

// What the gestures ask of the window itself.
class GraphMouseWindow {
public:
    virtual ~GraphMouseWindow() = default;

    virtual bool IsSelected() const = 0;
    // The point lies over the drawing area (the chart or spectrogram).
    virtual bool IsOverDrawingArea(const QPoint& screen) const = 0;
    virtual bool IsSessionIdle() const = 0;
    // A right click over the drawing area: the window's menu for the channel and time there.
    virtual void ShowDrawingAreaMenu(const QPoint& screen) = 0;
};

class GraphMouseProtocol {
public:
    static constexpr int kDragThreshold = 5;
    static constexpr int kMenuTolerance = 4;

    enum class Button { Left, Right };

    // self: what the view is told is selected or dragged.
    GraphMouseProtocol(GraphMouseWindow& window, CGraphWnd* self) : m_window(window), m_self(self) {}

    // Without a view every gesture does nothing.
    void SetView(GraphViewPort* view) { m_view = view; }

    void Press(Button button, const QPoint& screen, bool ctrl);
    void Move(const QPoint& screen);
    void Release(Button button, const QPoint& screen, bool ctrl);
    void DoubleClick(const QPoint& screen);
    // Keys the view routes here while it has this window alone selected: during a drag, Esc
    // ends it and Ctrl (down or up) updates the cursor. True when the key was taken.
    bool Key(int key, bool pressed);
    // Ends a drag from outside (the view lost the focus); false when none was running.
    bool CancelDrag();

    bool IsArmed() const { return m_dragArmed; }
    bool IsDragging() const { return m_dragArmed && m_dragging; }

private:
    void Disarm();
    static bool Within(const QPoint& a, const QPoint& b, int distance);

    GraphMouseWindow& m_window;
    CGraphWnd* const m_self;
    GraphViewPort* m_view = nullptr;

    bool m_dragArmed = false;
    QPoint m_downPoint;
    bool m_dragging = false;
    bool m_buttonDown = false;
    bool m_rightButton = false;
    bool m_ctrlAtDown = false;
    bool m_clickConsumed = false;
};
