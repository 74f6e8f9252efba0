#pragma once
// The spectrogram's frame around its image pane: the colour bar at the top (the below-range
// triangle, the bottom label, a cell per whole value from the bottom to the top, the top label
// and the above-range triangle), the frame of the image with a tick at its middle, and the time
// labels at its left (one second per row). It writes the range lines of the text export.

#include <QString>
#include <QWidget>

#include <cstdint>

class CPlotWndSpecData;

class CPlotWndSpecInfo : public QWidget {
    Q_OBJECT

public:
    // Layout in pixels.
    static constexpr int kBarHeight = 12;
    static constexpr int kGap = 2;
    static constexpr int kMargin = 4;
    static constexpr int kBorder = 1;
    static constexpr int kTimeLabelWidth = 50;
    static constexpr int kTimeLabelHeight = 28;
    static constexpr int kTriangle = 6;
    static constexpr int kTick = 4;
    static constexpr int kMaxTimeRows = 1000;

    explicit CPlotWndSpecInfo(QWidget* parent = nullptr);
    ~CPlotWndSpecInfo() override;

    // The flag, the image pane's set-up (which clears it), then the range.
    void Setup(bool dutyCycle, std::int64_t bottom, std::int64_t top, std::int64_t startHz, std::int64_t stopHz);
    // The bar's labels (string 238 for duty cycle, else 221) and the image pane's colours.
    void SetRange(std::int64_t bottom, std::int64_t top);
    // Where the image pane lies.
    QRect GetImageRect() const;
    CPlotWndSpecData& Data() const { return *m_data; }

    QString TopLabel() const { return m_topLabel; }
    QString BottomLabel() const { return m_bottomLabel; }
    // The range lines and the image pane's rows.
    QString ExportText(double startHz, double stepHz) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void SetTimeLabels(int height);
    void DrawColourBar(QPainter& painter);

    CPlotWndSpecData* m_data = nullptr;
    bool m_dutyCycle = false;
    std::int64_t m_bottom = -1;
    std::int64_t m_top = -1;
    QString m_topLabel;
    QString m_bottomLabel;
    QString m_timeLabels[3];
};
