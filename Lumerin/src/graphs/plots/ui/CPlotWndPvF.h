#pragma once
// The power-vs-frequency plot: received power over a span of one monitored band from the
// session's software sweep, in up to three traces of the same request, each its own kind
// (live, average, maximum hold). The stream runs free or triggered by a power level; the
// trigger level is a labelled horizontal line the user drags with the mouse, and a single-shot
// trigger holds the display until the panel re-arms it.
//
// The streams' logic is pvf::PvfStreams; each trace's last sweep lives in the window's trace
// slot (pvf::SweepSource), so dropping a trace's data starts its processing afresh. The view
// makes the window through MakeWindow (row 32787 of the graph-type table, which
// RegisterPlotWindowKinds fills).

#include "plots/PvfStream.h"
#include "plots/ui/CPlotWndCfx.h"

#include <memory>

class CPlotSettingsPvF;
class SoftSweep;

class CPlotWndPvF : public CPlotWndCfx {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 16;
    static constexpr int kStreamErrorText = 698;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CPlotWndPvF(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CPlotWndPvF() override;

    // The graph-type table's factory: a created window inside the view, or null.
    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    void ShowHelp() override;
    void ApplyColorScheme() override;
    int ApplySettingChange(unsigned id, int value) override;
    QString GetTitle() const override;
    GraphControlPanel* CreateControlPanel() override;
    void ExportAxisText(ExportFile& file) override;
    void ExportDataText(ExportFile& file) override;
    QString GetTraceName(int n) const override;
    int StartStream(int n) override;
    int StopStream(int n) override;
    int OnStreamData(int n) override;
    int GetStreamErrorTextId() const override { return kStreamErrorText; }

    // --- CGraphWndCfx: the chart's set-up, then the trigger line.
    void InitChart() override;
    // The traces' last sweeps into the chart, drawn in the order of their kinds.
    void RefreshFromData() override;

    // The trigger line to the level, labelled with it.
    void SetTriggerLine(float level);
    static QString FormatTriggerLabel(float level);

    CPlotSettingsPvF& PvfSettings() const;
    // The trace's last sweep (processed as its kind says); null for none.
    const SoftSweep* LastSweep(int n) const;

protected:
    bool IsPowerVsFrequency() const override { return true; }
    // The sizing cursor over the trigger line (within a tenth of a division), none for a free run.
    std::optional<Qt::CursorShape> GetCursorForPosition(double x, double level) const override;
    // A drag of the trigger line moves the level; other moves are the base's.
    void OnChartMouseMove(int x, int y) override;
    // The dragged level restarts every active trace once.
    void OnDragEnd() override;

private:
    void Rearm();
    void RefillPanel(unsigned id, bool repaint);
    void ShowSweepTime(const QString& text);

    pvf::PvfStreams m_streams;
};
