#pragma once
// The common part of the FFT plots' panels: the trace-type rows (230 + trace) with the panel's
// options, the traces' reset buttons (enabled only for a trace that is on and holds its
// maximum), and the range category of the duty-cycle plot and the spectrogram (208 with its top
// 212 and bottom 211 spins), whose edits keep the top above the bottom. What the rows show and
// what their edits do is fftpanel's; each kind's panel picks its categories.

#include "panels/ui/CGraphControl.h"
#include "plots/FftPanel.h"

#include <initializer_list>

class CPropGridItemButton;
class CPropGridItemEditSpin;

class CPlotControlFft : public CGraphControl {
    Q_OBJECT

public:
    CPlotControlFft(GraphPanelTarget& window, CGraphSettings& settings, fftpanel::PanelKind kind,
                    unsigned rangeChangedId, QWidget* parent = nullptr);
    ~CPlotControlFft() override;

    bool FillGrid(unsigned id, bool repaint) override;
    bool ApplyItemChange(int code, CPropGridItem* item) override;

protected:
    // The range category: its button row (the fit to the data) and both spins.
    void BuildRangeCategory(int captionId);
    // Fills the rows of the ids in order, then tells the window its settings changed.
    bool RefreshItems(std::initializer_list<unsigned> ids, bool notifyWindow);
    fftpanel::PanelKind Kind() const { return m_kind; }

private:
    // In start and stop mode the rows keep to the band's whole bins (fftpanel::WholeBinLimits).
    void FitStartAndStopToBins();
    void FillRange();
    void FillTraceType(int trace);
    void FillReset(int trace);
    bool ApplyTypeChange(CPropGridItem& item);
    bool ApplyRangeEdit(CPropGridItemEditSpin& spin);

    const fftpanel::PanelKind m_kind;
    // Told the window after an accepted range edit.
    const unsigned m_rangeChangedId;
    CPropGridItemButton* m_range = nullptr;
    CPropGridItemEditSpin* m_top = nullptr;
    CPropGridItemEditSpin* m_bottom = nullptr;
};
