#pragma once
// A progress bar drawn as a row of boxes: the lit boxes take their colours from thresholds of the
// caller's range (green, orange, red), the others show the background.

#include "classifier/SegmentBarModel.h"

#include <QColor>
#include <QWidget>

class CProgressCtrlMultiColor : public QWidget {
    Q_OBJECT
public:
    explicit CProgressCtrlMultiColor(QWidget* parent = nullptr);

    void SetSegmentCount(int count);
    void SetColor(int threshold, const QColor& color);
    void ResetColors();
    void SetBkColor(const QColor& color);
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void SetPos(int position);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;

    const SegmentBarModel& Model() const { return m_model; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SegmentBarModel m_model;
    QColor m_background;
};
