#pragma once
// The power-vs-time plot: received power over a sweep time of a few milliseconds at one centre
// frequency, in one trace. It runs free, or triggered by a power level with the trigger instant
// at time 0 (the window then spans the trigger delay -/+ half the sweep time); the trigger
// level is a labelled horizontal line the user drags, an annotation marks the trigger point,
// and a single-shot trigger holds the display until the panel re-arms it. Only one such stream
// runs in the whole console.
//
// The stream's logic is pvt::PvtStream; the window writes the chart once per sweep (no refresh
// timer) with the points on the time axis, and keeps the last sweep in trace slot 0
// (pvf::SweepSource). The view makes the window through MakeWindow (row 32788 of the
// graph-type table, which RegisterPlotWindowKinds fills).

#include "plots/PvtStream.h"
#include "plots/ui/CPlotWndCfx.h"

#include <memory>

class CPlotSettingsPvT;
class SoftSweep;

class CPlotWndPvT : public CPlotWndCfx {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 15;
    static constexpr int kStreamErrorText = 699;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CPlotWndPvT(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CPlotWndPvT() override;

    // The graph-type table's factory: a created window inside the view, or null.
    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    void ShowHelp() override;
    void ApplyColorScheme() override;
    int ApplySettingChange(unsigned id, int value) override;
    QString GetTitle() const override;
    GraphControlPanel* CreateControlPanel() override;
    bool HasData() const override;
    void ExportAxisText(ExportFile& file) override;
    void ExportDataText(ExportFile& file) override;
    // The RBW field: the settings' resolution step answers the time per point here.
    QString GetResolutionText() const override;
    QString GetSpanCaption() const override;
    QString GetSpanText() const override;
    QString GetTraceName(int n) const override;
    QString GetExportXHeading() const override;
    double GetXMin() const override;
    double GetXMax() const override;
    QString GetXMinText() const override;
    QString GetXMaxText() const override;
    int StartStream(int n) override;
    int StopStream(int n) override;
    int OnStreamData(int n) override;
    int GetStreamErrorTextId() const override { return kStreamErrorText; }

    // --- CGraphWndCfx: the chart's set-up, then the trigger line and the annotation; the
    // refresh writes the last sweep on the time axis.
    void InitChart() override;
    void RefreshFromData() override;

    // The trigger line to the level, labelled with it.
    void SetTriggerLine(float level);

    CPlotSettingsPvT& PvtSettings() const;
    // The last sweep; null for none.
    const SoftSweep* LastSweep() const;
    // The annotation at the trigger point shows (a triggered sweep is shown).
    bool IsAnnotationShown() const;
    int AnnotationItem() const { return m_annotation; }

protected:
    // The sizing cursor over the trigger line (within a tenth of a division), none for a free run.
    std::optional<Qt::CursorShape> GetCursorForPosition(double x, double level) const override;
    // A drag of the trigger line moves the level; other moves are the base's.
    void OnChartMouseMove(int x, int y) override;
    // The dragged level restarts the stream.
    void OnDragEnd() override;
    // Marker positions read out as times.
    QString FormatMarkerFrequency(std::int64_t x) const override;
    QString FormatDeltaFrequency(std::int64_t x) const override;
    // Up and Down move nothing here; Left and Right step one point (the settings' step).
    void keyPressEvent(QKeyEvent* event) override;
    // A resized chart places the annotation at its point again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rearm();
    void RefillPanel(unsigned id, bool repaint);
    void ShowSweepTime(const QString& text);
    void PlaceAnnotation();
    void HideAnnotation();
    void RestartStream();
    // The time axis and its start and stop texts to the settings' window.
    void ApplyTimeWindow();

    pvt::PvtStream m_stream;
    // The shown sweep was triggered: the annotation marks its trigger point.
    bool m_triggered = false;
    int m_annotation = -1;
};
