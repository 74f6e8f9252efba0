#pragma once
// The base of every graph window's control panel: a page of the control-panel host filled by a
// property grid. It builds the standard categories a kind's panel picks from (frequency,
// amplitude, resolution bandwidth, traces, marker, channel identifier, hover tip), fills their
// rows from the window's settings, draws the rows itself, and turns every change of a row into
// a change of the settings and a setting change the window is told (ApplySettingChange).
//
// Kind panels define Build and override RefreshAllItems, FillGrid and ApplyItemChange for rows
// of their own, passing the rest to this base. A window's CreateControlPanel makes its kind's
// panel on the window and the window's settings; the window then calls Create and calls
// FillGrid after it changed settings itself; the view shows the page in the control bar while
// the window is the one selected.

#include "bbc/BBCExtendedChannelWrpr.h"
#include "panels/PanelItemChange.h"
#include "window/GraphControlPanel.h"

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <vector>

class CGraphSettings;
class CPropGridItem;
class CPropGridItemButton;
class CPropGridItemCheck;
class CPropGridItemCombo;
class CPropGridItemEditSpin;
class CPropGridItemOnOffClr;
class CPropGridItemTools;
class GraphPanelTarget;
class PropGrid;
struct PropGridRowPaint;
class QPainter;
namespace frequencyedit {
struct Outcome;
}

class CGraphControl : public QWidget, public GraphControlPanel {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 23;
    static constexpr double kDividerRatio = 0.35;
    static constexpr int kCategoryFontPixels = 13;

    // Both borrowed: the window owns the panel and its settings.
    CGraphControl(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent = nullptr);
    ~CGraphControl() override;
    CGraphControl(const CGraphControl&) = delete;
    CGraphControl& operator=(const CGraphControl&) = delete;

    // The page is the panel itself.
    QWidget* Page() override { return this; }
    // Makes the page's rows: Build, the first filling (with the window's panel-filling flag set
    // around it), then 0x806B to the window. Once only; until then FillGrid does nothing.
    void Create() override;
    bool IsInitialised() const { return m_initialised; }

    // Builds the grid; every panel defines it.
    virtual void Build() = 0;
    // Fills all of the panel's rows from the settings; the base fills nothing.
    virtual bool RefreshAllItems(bool notifyWindow);
    // Fills the rows of one id from the settings (and those that depend on them). False for ids
    // outside the standard rows and before Create. The grid repaints changed rows by itself;
    // `repaint` is handed on to the cascade for kind panels that draw more.
    bool FillGrid(unsigned id, bool repaint) override;
    // Whether the panel belongs to a time chart: a trace switched on restarts everything.
    virtual bool IsTimeChart() const { return false; }
    // A row's report (the grid's notify): true when handled.
    virtual bool ApplyItemChange(int code, CPropGridItem* item);

    // Empties the grid (every row pointer forgotten) and sets the row height again.
    void ResetGrid();
    // The frequency combo shows the mode; and the mode it shows.
    void SetFrequencyModeSelection(std::uint32_t freqMode);
    std::uint32_t GetFrequencyModeFromSelection() const;
    // A report that changes a saved setting marks the view holding the window as modified.
    void MarkViewModified(int code, const CPropGridItem* item);

    PropGrid& Grid() const { return *m_grid; }
    GraphPanelTarget& Window() const { return m_window; }
    CGraphSettings& Settings() const { return m_settings; }

protected:
    // A row's report as the change logic reads it.
    static panelchange::ItemEvent ItemEventOf(int code, const CPropGridItem& item);
    // The grid's row with the id; null for none.
    CPropGridItem* RowById(unsigned id) const;

    virtual void BuildFrequencyCategory(bool threeModes);
    virtual void BuildAmplitudeCategory(bool powerUnits);
    virtual void BuildResolutionCategory();
    virtual void BuildTraceCategories(bool withTypeItem, bool withColour);
    virtual void BuildMarkerCategory(bool withTools, int unitKind);
    virtual void BuildChannelIdentifierCategory();
    virtual void BuildHoverCategory();

    // The grid's row drawing (code 6), into the painter of the row being drawn.
    virtual void DrawGridRow(PropGridRowPaint& paint, CPropGridItem& item);
    virtual void DrawExpandButton(QPainter& painter, CPropGridItem& item, const QRect& captionRect);

    virtual bool OnBandOrChannelChosen();
    virtual bool OnStartOrCenterChanged();
    virtual bool OnStopOrSpanChanged();

    // Widens the caption column to the captions of the rows built, so that none is cut where
    // the panel has the room. After every building of the rows.
    void FitCaptions();

private:
    CPropGridItemOnOffClr* TraceItem(int trace) const;
    void FillBandOrChannel(bool repaint);
    void FillFrequency();
    void FillMarker(bool repaint);
    void FillMarkerValue();
    void FillChannelIdentifier();
    bool ApplyFrequencyModeChange();
    bool ApplyStandardChange(int code, CPropGridItem& item);
    // Shows what a frequency handler moved and refills the rows that follow the range.
    bool ShowFrequencyOutcome(const frequencyedit::Outcome& outcome, CPropGridItemEditSpin& edited,
                              CPropGridItemEditSpin* other);
    void DrawCategoryRow(QPainter& painter, const QRect& row, const QRect& captionCell, CPropGridItem& item,
                         bool focused);
    void DrawPlainRow(QPainter& painter, const QRect& row, const QRect& captionCell, CPropGridItem& item,
                      const PropGridRowPaint& paint);
    void DrawValueCell(QPainter& painter, const QRect& valueCell, CPropGridItem& item);

    GraphPanelTarget& m_window;
    CGraphSettings& m_settings;
    PropGrid* m_grid = nullptr;  // a child of the page
    QFont m_categoryFont;
    bool m_created = false;
    bool m_initialised = false;
    bool m_threeModes = false;
    BBCExtendedChannelWrpr m_bandOrChannel;

    // The rows of the standard categories; null until built, and again once the grid is reset.
    struct StandardRows {
        CPropGridItemCombo* frequency = nullptr;
        CPropGridItem* bandOrChannelItem = nullptr;
        CPropGridItemEditSpin* centreOrStart = nullptr;
        CPropGridItemEditSpin* spanOrStop = nullptr;
        CPropGridItemButton* amplitude = nullptr;
        CPropGridItemEditSpin* referenceLevel = nullptr;
        CPropGridItemEditSpin* scale = nullptr;
        CPropGridItemCheck* resolution = nullptr;
        CPropGridItemEditSpin* resolutionBandwidth = nullptr;
        std::vector<CPropGridItemOnOffClr*> traces;
        CPropGridItemOnOffClr* marker = nullptr;
        CPropGridItem* markerTrace = nullptr;
        CPropGridItem* markerType = nullptr;
        CPropGridItemEditSpin* markerValue = nullptr;
        CPropGridItemTools* markerTools = nullptr;
        CPropGridItemOnOffClr* identifier = nullptr;
        CPropGridItem* channelGroup = nullptr;
        CPropGridItem* channelPowerTrace = nullptr;
        CPropGridItemOnOffClr* hover = nullptr;
    };
    StandardRows m_rows;
};
