#pragma once
// The chart component's widget: draws its ChartModel and reports the mouse. The graph windows
// own one each (the drawing area of a chart-drawn window) and talk to the model.
//
// Layers: backgrounds, bands, grid, axes and tick labels live in a pixmap redrawn only when
// one of them, the size, the font or the device pixel ratio changed; the series, constant
// lines and point labels are drawn every frame; then the two after-paint hooks; overlay texts
// and annotation items last. A commit of the model schedules one update(), so Qt merges the
// repaints of a burst of commits; repaint() draws at once.

#include "chart/ChartModel.h"
#include "ui/chart/ChartPainter.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace chart {

class ChartWidget : public QWidget
{
    Q_OBJECT

public:
    // A hook draws over the chart with the painter it gets, in the widget's coordinates, and
    // changes nothing: neither the model nor a setting (windows place their markers when they
    // refresh the data, not while painting).
    using PaintHook = std::function<void(QPainter& painter, const ChartModel& model)>;

    explicit ChartWidget(QWidget* parent = nullptr);

    ChartModel& model() { return m_model; }
    const ChartModel& model() const { return m_model; }

    // Run after the series, in this order: the painted hook (marker readouts), then the
    // painted-over hook (channel brackets, group labels). An empty hook removes one.
    void setPaintedHook(PaintHook hook);
    void setPaintedOverHook(PaintHook hook);

    // The whole chart into `target` of any painter, scaled from the widget's size: printing,
    // the drag image and the clipboard picture. The hooks run too.
    void render(QPainter& painter, const QRect& target);
    using QWidget::render;

    // Keeps every mouse event of the application coming here (marker dragging), until off.
    void setMouseCapture(bool on);
    bool hasMouseCapture() const { return m_captured; }

    // The data marks a hook draws (a window whose data are shapes over the chart), counted
    // with the series in what the widget tells a screen reader it drew.
    void setHookMarksCounter(std::function<int()> counter) { m_hookMarks = std::move(counter); }

    // How often the cached layer was drawn: a diagnostic for tests and benchmarks.
    int layerBuilds() const { return m_layerBuilds; }

    QSize sizeHint() const override;

signals:
    // A left or right click: press and release of the button over the widget. series and point
    // are those of the model's hit test at the release (-1 over no bar or line point).
    void clicked(int x, int y, int series, int point);
    void rightClicked(int x, int y, int series, int point);
    // The left button's press and release, wherever it is released.
    void buttonDown(int x, int y);
    void buttonUp(int x, int y);
    // Every move over the widget, with or without a button held (and anywhere while captured).
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void onModelChanged(unsigned changes);
    // The accessible description tells a screen reader what the chart drew of its data.
    void describeDrawnData();
    // Draws everything with `pixelRatio` device pixels to a logical one (the layer's cache key).
    void paintChart(QPainter& painter, qreal pixelRatio);
    void ensureLayer(qreal pixelRatio);

    ChartModel m_model;
    ChartPainter m_painter;
    PaintHook m_paintedHook;
    PaintHook m_paintedOverHook;
    std::function<int()> m_hookMarks;
    QPixmap m_layer;
    qreal m_layerRatio = 0.0;
    bool m_layerDirty = true;
    int m_layerBuilds = 0;
    bool m_captured = false;
    Qt::MouseButtons m_pressed;  // buttons pressed over the widget and not yet released
};

}  // namespace chart
