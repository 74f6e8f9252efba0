#pragma once
// The finder's vertical level meter: 60 bars in three colour zones, a peak-hold mark and a dBm
// scale, drawn into a cached 111 x 325 face that a paint only copies.

#include "finder/LevelMeterModel.h"

#include <QPixmap>
#include <QSize>
#include <QWidget>

class CLevelMeter_LumerDirFinder : public QWidget {
public:
    static constexpr int kWidth = 111;
    static constexpr int kHeight = 325;

    explicit CLevelMeter_LumerDirFinder(QWidget* parent = nullptr);

    // Returns the colour of the level's zone.
    QColor SetLevel(int level);
    void SetPeak(int peak);
    void ResetPeak();
    void SetRange(int a, int b);
    // Empty for none; used at the next face redraw.
    void SetUnitText(const QString& text) { m_unit = text; }
    static QSize GetSize() { return {kWidth, kHeight}; }
    // Frame, scale and bars anew, in the current theme colour.
    void RedrawFace();

    const LevelMeterModel& Model() const { return m_model; }
    QSize sizeHint() const override { return GetSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawBars();

    LevelMeterModel m_model;
    QPixmap m_face;
    QString m_unit;
    QColor m_faceColor{0xE7, 0xED, 0xF3};
};
