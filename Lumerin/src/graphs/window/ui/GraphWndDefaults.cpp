// The base's answers to the virtual operations that the kinds override: texts, axes, colours,
// streams and the settings' load and save.
#include "window/ui/CGraphWnd.h"

#include "chart/ui/LegendBlock.h"
#include "window/GraphControlPanel.h"
#include "window/GraphViewPort.h"
#include "window/SettingChange.h"
#include "window/TitleBarButtons.h"
#include "window/TracePalette.h"
#include "window/TraceStates.h"
#include "window/ui/RangeNormalization.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "settings/BLocalSettings.h"
#include "settings/CGraphSettings.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"

#include <QScreen>

namespace {

constexpr int kPausedText = 476;
constexpr int kCentreCaptionText = 295;
constexpr int kResolutionCaptionText = 296;
constexpr int kSpanCaptionText = 297;
constexpr int kScaleCaptionText = 298;
constexpr int kScaleText = 226;
constexpr int kLevelText = 221;
constexpr int kStartText = 262;
constexpr int kStopText = 263;
constexpr int kExportXHeading = 737;
constexpr int kExportYHeading = 735;
constexpr int kMarkerCaptionText = 312;
constexpr int kDeltaCaptionText = 313;
constexpr double kMinAmplitude = -130.0;
constexpr double kMaxAmplitude = 6.0;
// Height of the vertical axis in scale steps: GetYMin lies this many steps below GetYMax.
constexpr double kScaleDivisions = 10.0;
constexpr QRgb kMarkerColour = qRgb(255, 255, 255);
constexpr QRgb kDeltaMarkerColour = qRgb(240, 160, 255);
constexpr QRgb kPlotBack = qRgb(0, 0, 0);
constexpr QRgb kAxisText = qRgb(255, 255, 255);

// Looks the colour up in the local settings on each call and keeps no copy, so a caller that
// stores the result, as a label does, has to ask again when the mapping changes.
QColor Mapped(QRgb colour)
{
    return QColor::fromRgba(BLocalSettings::GetInstance().MapPlotColor(colour));
}

}  // namespace

void CGraphWnd::RedrawIfVisible()
{
    if (m_view && IsDragging())
        m_view->RefreshDragImage();
}

// The status labels hold the colours last written into them, so a repaint alone would leave them
// in the old scheme. The colours come from virtual getters, which lets a kind change them without
// overriding this.
void CGraphWnd::ApplyColorScheme()
{
    RefreshLegend();
    if (m_showStatusRow) {
        for (CLabel* label : StatusLabels()) {
            label->SetBkColor(GetPlotBackColour());
            label->SetTextColor(GetAxisTextColour());
        }
    }
    update();
}

void CGraphWnd::ApplyAlertSettings() {}

// Touches the settings object alone, because it may run before Create, when there are no labels
// and no panel to refresh.
void CGraphWnd::LoadSettings(const BXmlElement& element)
{
    if (m_settings)
        m_settings->Load(element);
}

void CGraphWnd::SaveSettings(BXmlDocument& document)
{
    if (m_settings)
        m_settings->Save(document);
}

int CGraphWnd::ApplySettingChange(unsigned, int)
{
    return 0;
}

QString CGraphWnd::GetTitle() const
{
    return {};
}

QString CGraphWnd::GetInfoText() const
{
    return {};
}

QString CGraphWnd::GetPausedText() const
{
    return m_paused ? StringTable::Instance().Text(kPausedText) : QString();
}

void CGraphWnd::UpdateControlPanel()
{
    // The panel is made on first use by GetControlPanel. A window whose panel was never asked for
    // has nothing to refill, and this call does not make one.
    if (m_controlPanel)
        m_controlPanel->FillGrid(GraphControlPanel::kBandOrChannelItem, true);
}

// The erase flag has no effect here: update() only schedules a paint, and several calls before the
// next paint merge into one.
void CGraphWnd::Repaint(bool)
{
    update();
}

QColor CGraphWnd::GetTraceColor(int n) const
{
    return QColor::fromRgba(tracepalette::TraceColour(n, m_skipFirstTraceColour));
}

GraphControlPanel* CGraphWnd::CreateControlPanel()
{
    return nullptr;
}

int CGraphWnd::GetPlotLeft() const
{
    return 0;
}

void CGraphWnd::HideMarker(int) {}

bool CGraphWnd::HitTestChart(const QPoint& screen) const
{
    // isVisible() is also false while a parent is hidden, so a window that is not on show is never
    // hit.
    if (m_drawingArea == nullptr || !m_drawingArea->isVisible())
        return false;
    // Both sides are compared in screen coordinates. An area of 200 x 100 pixels whose corner is
    // at (100, 50) takes x from 100 to 299 and y from 50 to 149.
    const QRect area(m_drawingArea->mapToGlobal(QPoint(0, 0)), m_drawingArea->size());
    return area.contains(screen);
}

const BBCChannel* CGraphWnd::GetChannelAt(const QPoint&) const
{
    return nullptr;
}

std::int64_t CGraphWnd::GetTimeAt(const QPoint&) const
{
    return 0;
}

QColor CGraphWnd::GetPlotBackColour() const
{
    return Mapped(kPlotBack);
}

QColor CGraphWnd::GetAxisTextColour() const
{
    return Mapped(kAxisText);
}

bool CGraphWnd::HasData() const
{
    return false;
}

void CGraphWnd::ExportDataText(ExportFile&) {}

QString CGraphWnd::GetCentreCaption() const
{
    return StringTable::Instance().Text(kCentreCaptionText);
}

QString CGraphWnd::GetResolutionCaption() const
{
    return StringTable::Instance().Text(kResolutionCaptionText);
}

QString CGraphWnd::GetSpanCaption() const
{
    return StringTable::Instance().Text(kSpanCaptionText);
}

QString CGraphWnd::GetScaleCaption() const
{
    return StringTable::Instance().Text(kScaleCaptionText);
}

QString CGraphWnd::GetCentreText() const
{
    return m_settings ? FormatValueKind2Int(m_settings->GetCenterFreq()) : QString();
}

QString CGraphWnd::GetResolutionText() const
{
    return m_settings ? FormatValueKind2Int(m_settings->GetResolution()) : QString();
}

QString CGraphWnd::GetSpanText() const
{
    return m_settings ? FormatValueKind2Int(m_settings->GetFreqSpan()) : QString();
}

QString CGraphWnd::GetScaleText() const
{
    return m_settings ? StringTable::Instance().Format(kScaleText, format::TruncateToInt32(m_settings->GetVScale()))
                      : QString();
}

void CGraphWnd::UpdateAxisLabels()
{
    // Comes before the early return, so that kinds without axis labels still get their pause
    // button updated.
    UpdatePauseButton();
    if (!m_showAxisLabels)
        return;
    const struct {
        int id;
        QString text;
    } values[] = {
        {kCentreValue, GetCentreText()},
        {kSpanValue, GetSpanText()},
        {kResolutionValue, GetResolutionText()},
        {kScaleValue, GetScaleText()},
    };
    for (const auto& value : values) {
        // Label() gives null for an id the window did not create, so a kind may leave out some of
        // the four.
        if (CLabel* label = Label(value.id))
            label->SetText(value.text);
    }
}

QString CGraphWnd::GetTraceName(int) const
{
    return StringTable::Instance().Text(tracestate::kNoTraceText);
}

QString CGraphWnd::GetExportXHeading() const
{
    return StringTable::Instance().Text(kExportXHeading);
}

QString CGraphWnd::GetExportYHeading() const
{
    return StringTable::Instance().Text(kExportYHeading);
}

// Without settings GetXMin and GetXMax are both 0, an empty range that callers have to expect.
double CGraphWnd::GetXMin() const
{
    return m_settings ? static_cast<double>(m_settings->GetStartFreq()) : 0.0;
}

double CGraphWnd::GetXMax() const
{
    return m_settings ? static_cast<double>(m_settings->GetStopFreq()) : 0.0;
}

// The reference level is the top of the axis and the scale is the height of one division. With a
// reference level of 0 and a scale of 10, the bottom is 0 - 10 * 10 = -100.
double CGraphWnd::GetYMin() const
{
    // In doubles: a view file may hold any level and scale.
    return m_settings ? static_cast<double>(m_settings->GetRefLevel())
            - kScaleDivisions * static_cast<double>(m_settings->GetVScale())
                      : 0.0;
}

double CGraphWnd::GetYMax() const
{
    return m_settings ? static_cast<double>(m_settings->GetRefLevel()) : 0.0;
}

QString CGraphWnd::GetXMinText() const
{
    return m_settings ? StringTable::Instance().Format(kStartText, FormatValueKind2Int(m_settings->GetStartFreq()))
                      : QString();
}

QString CGraphWnd::GetXMidText() const
{
    return {};
}

QString CGraphWnd::GetXMaxText() const
{
    return m_settings ? StringTable::Instance().Format(kStopText, FormatValueKind2Int(m_settings->GetStopFreq()))
                      : QString();
}

// The three level texts are built from the virtual limits, so a kind that overrides GetYMin or
// GetYMax gets matching texts. Without settings they show the level 0, whereas the start and stop
// texts are empty.
QString CGraphWnd::GetYMinText() const
{
    return StringTable::Instance().Format(kLevelText, format::TruncateToInt32(GetYMin()));
}

QString CGraphWnd::GetYMidText() const
{
    // Limits of -100 and 0 give -50.
    return StringTable::Instance().Format(kLevelText, format::TruncateToInt32((GetYMin() + GetYMax()) / 2));
}

QString CGraphWnd::GetYMaxText() const
{
    return StringTable::Instance().Format(kLevelText, format::TruncateToInt32(GetYMax()));
}

void CGraphWnd::ApplyXAxisRange() {}

void CGraphWnd::ApplyYAxisRange() {}

void CGraphWnd::ApplyYAxisLabels() {}

// The texts come from virtual getters, so a kind with another horizontal axis need only replace
// those. The centre status label is left alone here.
void CGraphWnd::UpdateStatusTexts()
{
    if (CLabel* left = Label(kStatusLeft))
        left->SetText(GetXMinText());
    if (CLabel* right = Label(kStatusRight))
        right->SetText(GetXMaxText());
}

// The amplitude limits are fixed and do not follow the reference level or scale in the settings,
// unlike GetYMin and GetYMax.
double CGraphWnd::GetMinAmplitude() const
{
    return kMinAmplitude;
}

double CGraphWnd::GetMaxAmplitude() const
{
    return kMaxAmplitude;
}

int CGraphWnd::AutoScale()
{
    return 0;
}

QColor CGraphWnd::GetFrameColour() const
{
    return UIUtilities::BlendColors(UIUtilities::GetThemeColor(m_selected ? 1 : 0), Qt::white, kFrameBlendWeight);
}

void CGraphWnd::NormalizeRange()
{
    if (!m_settings)
        return;
    // Stays empty when the settings' band id is not known to the band manager; the fitting then
    // gets no band limits.
    std::optional<FrequencyRange> band;
    if (const BBCBand* known = BBCManager::GetInstance()->GetBand(m_settings->GetBandId()))
        band = FrequencyRange{known->GetRFRange().GetStartFreq(), known->GetRFRange().GetEndFreq()};
    const std::optional<FrequencyRange> fitted =
        NormalizeFrequencyRange({m_settings->GetStartFreq(), m_settings->GetStopFreq()}, m_settings->GetCenterFreq(),
                                m_settings->GetRBW(), band);
    // No fitted range means no change: settings, panel and labels all stay as they were.
    if (!fitted)
        return;
    // The settings come first, since the status texts and axis labels below are read back from
    // them; updated earlier, they would show the old range.
    m_settings->SetStartStop(fitted->start, fitted->stop);
    if (m_controlPanel)
        m_controlPanel->FillGrid(GraphControlPanel::kFrequencyItem, true);
    ApplyXAxisRange();
    UpdateStatusTexts();
    UpdateAxisLabels();
}

// Only records the state; no stream is opened here. A kind that feeds a trace from a stream has to
// override this together with StopStream.
int CGraphWnd::StartStream(int n)
{
    SetTraceState(n, tracestate::kShowingData);
    return 1;
}

int CGraphWnd::StopStream(int n)
{
    SetTraceState(n, tracestate::kOff);
    return 1;
}

// The result is the trace's new state, and 0 is the one StopStream sets, so a kind that shows
// streamed data has to override this.
int CGraphWnd::OnStreamData(int)
{
    return 0;
}

void CGraphWnd::OpenBuffers() {}

// Once a kind's destructor has run, a virtual call ends in this empty body. The kind therefore
// calls DestroyWindow from its own destructor, while its own CloseBuffers can still be reached.
void CGraphWnd::CloseBuffers() {}

int CGraphWnd::GetStreamErrorTextId() const
{
    return 0;
}

QString CGraphWnd::GetMarkerCaption() const
{
    return StringTable::Instance().Text(kMarkerCaptionText);
}

QString CGraphWnd::GetDeltaMarkerCaption() const
{
    return StringTable::Instance().Text(kDeltaCaptionText);
}

// Both marker colours pass through the plot colour map, like the plot background and axis text, so
// they change together with the scheme.
QColor CGraphWnd::GetMarkerColour() const
{
    return Mapped(kMarkerColour);
}

QColor CGraphWnd::GetDeltaMarkerColour() const
{
    return Mapped(kDeltaMarkerColour);
}
