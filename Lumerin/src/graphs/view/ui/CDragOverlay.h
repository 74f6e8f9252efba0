#pragma once
// What a drag of a graph window shows inside the view: the grabbed picture of the dragged
// window, translucent, following the mouse, and a blinking 2-pixel bar where the window would
// be inserted. Both are children of the scroll area's viewport, so they stay inside the view
// (a top-level layered window cannot be placed everywhere) and never take the mouse.

#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

class CBlinkBar;

class CDragOverlay : public QWidget {
    Q_OBJECT

public:
    // Created hidden, with its bar, as children of the viewport.
    explicit CDragOverlay(QWidget* viewport);

    // The picture of the window being dragged, taken now.
    void Begin(QWidget& dragged);
    // The picture taken again (the dragged window's content changed).
    void Refresh(QWidget& dragged);
    // Shows the part source of the picture at frame and the bar at bar (viewport coordinates).
    void ShowInsertMark(const QRect& frame, const QRect& source, const QRect& bar);
    void Hide();
    bool IsShown() const { return isVisible(); }
    // Forgets the picture.
    void Release();

    const QPixmap& Picture() const { return m_picture; }
    QRect Source() const { return m_source; }
    CBlinkBar& Bar() const { return *m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QRect m_source;
    CBlinkBar* m_bar;
};

// The insertion bar: black and white in turn every 500 ms while the drag image shows; it hides
// itself once the image is gone.
class CBlinkBar : public QWidget {
    Q_OBJECT

public:
    CBlinkBar(QWidget* viewport, const CDragOverlay& image);

    bool IsDark() const { return m_dark; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Blink();

    const CDragOverlay& m_image;
    QTimer m_timer;
    bool m_dark = true;
};
