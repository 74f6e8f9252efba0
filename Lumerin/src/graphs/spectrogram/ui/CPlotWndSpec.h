#pragma once
// The swept spectrogram: the sensor's hardware FFT of one monitored band as a scrolling colour
// image, a row per sweep, a column per FFT bin, the newest row at the bottom, up to 1000 rows.
// It draws through its info pane (colour bar, frame, time labels) and the image pane inside it,
// not through the chart. Its one trace is fed as the real-time FFT's are; the first data after
// a start fills the image with the sweeps the session holds, and fits the colour range to them
// the first time a band is shown. The view makes the window through MakeWindow (row 32785 of
// the graph-type table, which RegisterPlotWindowKinds fills).

#include "spectrogram/WaterfallStream.h"
#include "window/ui/CGraphWnd.h"

#include "bbc/BBCChannelizationID.h"

#include <cfloat>
#include <memory>

class CPlotWndSpecInfo;

class CPlotWndSpec : public CGraphWnd {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 13;
    // The panel's colour range was edited.
    static constexpr unsigned kColourRangeEdited = 0x807C;

    // Settings of another kind (or none) give the kind's defaults; settings not loaded from a
    // file have their trace on.
    explicit CPlotWndSpec(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CPlotWndSpec() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    bool Create(QWidget* parent) override;
    void OnGraphInit() override;
    void ShowHelp() override;
    void ApplyColorScheme() override;
    void HideHoverTip() override;
    int ApplySettingChange(unsigned id, int value) override;
    QString GetTitle() const override;
    GraphControlPanel* CreateControlPanel() override;
    QString GetTraceName(int n) const override;
    QString GetScaleCaption() const override;
    QString GetScaleText() const override;
    bool HasData() const override;
    int GetPlotLeft() const override;
    const BBCChannel* GetChannelAt(const QPoint& screen) const override;
    std::int64_t GetTimeAt(const QPoint& screen) const override;
    void ExportDataText(ExportFile& file) override;
    int StartStream(int n) override;
    int StopStream(int n) override;
    int OnStreamData(int n) override;

    // Fits the colour range to lo..hi (FLT_MAX and -FLT_MAX: to the held rows); true when it
    // changed.
    bool SetAmplitudeRange(float lo = FLT_MAX, float hi = -FLT_MAX);

    CPlotWndSpecInfo& Info() const { return *m_info; }
    bool IsRunning() const { return m_running; }
    bool IsPrimed() const { return m_stream.IsPrimed(); }
    bool ShowsDutyCycle() const;

private:
    void SetupPanes();
    void Unpause();
    // Trace 0's stream stopped and started again; the state it answers.
    int RestartStream();
    bool IsTraceOn() const;

    CPlotWndSpecInfo* m_info = nullptr;
    spectrogram::WaterfallStream m_stream;
    bool m_running = false;
    // The band the colour range was last fitted to.
    BBCChannelizationID m_fittedBand;
    bool m_fitted = false;
};
