#pragma once
// The overlay the map view lays over itself while the zoom rectangle or the scale line is drawn:
// a child widget exactly over the view that paints a crosshair with an arrow, or a rectangle, and
// lets every mouse event through to the view underneath.

#include <QPoint>
#include <QWidget>

class CCoverWnd : public QWidget {
    Q_OBJECT
public:
    enum class Mode { None = 0, Arrow = 1, Rectangle = 2 };

    static constexpr QRgb kCrosshairColor = 0x7F7F7F;

    // Made over the owner's client area; the owner deletes it with itself or through Destroy.
    static CCoverWnd* CreateOver(QWidget& owner);
    // Deletes the overlay and nulls the holder's pointer.
    static void Destroy(CCoverWnd*& overlay);

    Mode DrawingMode() const { return m_mode; }
    QPoint GetStart() const { return m_start; }
    QPoint End() const { return m_end; }

    // Arrow mode; start and end at the cursor when it lies over the overlay.
    void StartArrowAtCursor();
    void SetArrow(QPoint start, QPoint end);
    void StartRectangle(QPoint point);
    void SetEnd(QPoint point);
    void Clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CCoverWnd(QWidget& owner);

    Mode m_mode = Mode::None;
    QPoint m_start;
    QPoint m_end;
};
