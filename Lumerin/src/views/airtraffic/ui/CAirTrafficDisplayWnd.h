#pragma once
// The air-traffic picture: one band across the width, the BSSes as translucent bars over their
// channels, the interferers as coloured rows stacked in the chosen order, the band's channels as
// a strip along the bottom and the order bar on the left. It renders into a back buffer only
// when its content is stale (new data, another band, colouring or order, new buffers, a new
// size), re-reading both buffers then; paints in between copy the back buffer. Tooltips and double
// clicks refer to the boxes of the last render.

#include "airtraffic/AirTrafficScene.h"
#include "airtraffic/AirTrafficTypes.h"
#include "airtraffic/ui/BssBarLayer.h"
#include "airtraffic/ui/LabelLayouts.h"
#include "bbc/BBCChannelizationID.h"

#include <QImage>
#include <QWidget>

class BBCBand;
class BssBuffer;
class InterfererBuffer;
class QPainter;

class CAirTrafficDisplayWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1236;

    explicit CAirTrafficDisplayWnd(QWidget* parent = nullptr);
    ~CAirTrafficDisplayWnd() override;

    // The view's buffers, or none; forgets the records of the last render.
    void SetBuffers(InterfererBuffer* interferers, BssBuffer* networks);
    // True when the band/channel manager knows the band.
    bool SetBand(const BBCChannelizationID& bandId);
    void SetColorMode(int mode);
    void SetOrder(int order);
    // A device notice: the next paint renders from the buffers.
    void OnDataChanged();

    // Counts of the last render for the view.
    int InterferersInBand() const { return m_scene.InterferersInBand(); }
    int InterfererRowCount() const { return static_cast<int>(m_scene.InterfererRows().size()); }
    int BssBarCount() const { return static_cast<int>(m_scene.BssBars().size()); }

    const BBCChannelizationID& BandId() const { return m_bandId; }
    int ColorMode() const { return m_colorMode; }
    int Order() const { return m_order; }
    const QString& OrderLabel() const { return m_orderLabel; }
    const airtraffic::AirTrafficScene& Scene() const { return m_scene; }
    // Renders so far: one per stale paint.
    int RenderCount() const { return m_renderCount; }
    bool IsRendered() const { return m_rendered; }

signals:
    // A render finished: the counts changed.
    void Rendered();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The back buffer of the size, a picture of 32-bit pixels (RGB32); null when it cannot be made.
    virtual QImage MakeBackBuffer(QSize size) const;
    // Reads both buffers and draws the picture into the back buffer, which must exist.
    void Render();

private:
    void InvalidateContent();
    void CreateBackBuffer();
    void CopyRecords();
    void DrawAxis(QPainter& painter, const BBCBand* band) const;
    void DrawOrderBar(QPainter& painter) const;
    void DrawDevices(QPainter& painter);
    void DrawChannelStrip(QPainter& painter) const;
    void DrawCentred(QPainter& painter, const QString& text) const;
    void OpenSummary(const airtraffic::DeviceHit& hit);

    const CAirTrafficDisplayColorScheme m_scheme;
    BBCChannelizationID m_bandId;
    InterfererBuffer* m_interfererBuffer = nullptr;
    BssBuffer* m_bssBuffer = nullptr;
    int m_colorMode = kColorDutyCycle;
    int m_order = kOrderDutyCycle;
    QString m_orderLabel;
    airtraffic::AirTrafficScene m_scene;
    QImage m_backBuffer;
    bool m_rendered = false;
    int m_textHeight = 0;
    int m_renderCount = 0;
    airtraffic::LabelLayouts m_labels;
    airtraffic::BssBarLayer m_bssBars;
};
