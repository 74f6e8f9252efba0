#pragma once
// The overview in the map view's panel: the whole plan faded, its markers at full colour and a
// red frame around the part the map view shows. A click outside the frame centres the map view
// there; dragging the frame pans it. The faded picture is rendered again only when asked (a full
// redraw) or when the map view's displayed rectangle moved.

#include "map/PanLayout.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class MapPanTarget;

class CPanView : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0x00007F;  // dark blue around the plan
    static constexpr QRgb kFrameColor = 0xFF0000;
    static constexpr int kFadeAlpha = 70;          // of 255

    explicit CPanView(QWidget* parent = nullptr);

    void Attach(MapPanTarget* target);
    // `full`: render the faded picture again; otherwise repaint at once with the cached one.
    void SetRenderAgain(bool full);
    int Renders() const { return m_renders; }
    std::optional<PanLayout> Layout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RenderOverview(const PlanRect& displayed);

    MapPanTarget* m_target = nullptr;
    QPixmap m_faded;
    bool m_renderAgain = true;
    std::optional<PlanRect> m_lastRendered;
    std::optional<PanLayout> m_layout;
    QPoint m_last;
    bool m_dragging = false;
    int m_renders = 0;
};
