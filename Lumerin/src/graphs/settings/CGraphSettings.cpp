/*
 * Loads, saves and range-checks the settings that the graph kinds share. A kind with keys of its
 * own reads them first and then calls the Load here, which fills the common fields, runs CheckBand
 * on the result and last hands the trace elements to the trace objects by position. Save writes
 * the same keys into an element the caller has already opened. Virtual answers such as
 * GetTraceCapacity, HasTrigger and HasChannelPower steer these shared steps.
 */
#include "settings/CGraphSettings.h"

#include "bbc/BBCManager.h"
#include "settings/BandWarningSink.h"
#include "settings/SaturatingMath.h"
#include "settings/SettingsKeys.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"
#include "xml/BXmlNodeList.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr const char* kTraceList = "TraceSettings";

}  // namespace

CGraphSettings::CGraphSettings()
{
    const BBCBand& fallback = BBCManager::GetInstance()->GetFallbackBand();
    m_bandId = fallback.GetId();
    fallback.GetDisplayCenterAndSpan(m_centerFreq, m_freqSpan);
    m_rbw = fallback.GetResolutionBandwidth();
    m_updateInterval = fallback.GetUpdateInterval();
    // Both markers start at the centre frequency; a kind whose axis is not frequency has to set
    // them again in its own constructor.
    m_markerValue = m_centerFreq;
    m_markerRValue = m_centerFreq;
}

CGraphSettings::~CGraphSettings() = default;

void CGraphSettings::Load(const BXmlElement& section)
{
    settingskeys::ReadUnsigned(section, m_freqMode, "FreqMode");
    settingskeys::ReadId(section, m_bandId, "BandId");
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    // Each load starts a new list, so RejectedValues describes only the latest one.
    m_rejected.clear();
    ReadNumber(section, m_centerFreq, "CenterFreq", kLowest, kHighest);
    ReadNumber(section, m_freqSpan, "FreqSpan", kLowest, kHighest);
    // The call is virtual, so the kind's own limits decide: with kPowerAmplitude a VScale of 11 is
    // refused and the old value stays.
    const AmplitudeBounds bounds = GetAmplitudeBounds();
    ReadNumber(section, m_refLevel, "RefLevel", bounds.minRefLevel, bounds.maxRefLevel);
    ReadNumber(section, m_vScale, "VScale", bounds.minVScale, bounds.maxVScale);
    section.ReadBool(m_markerOn, "MarkerOn");
    settingskeys::ReadUnsigned(section, m_markerType, "MarkerType");
    settingskeys::ReadUnsigned(section, m_markerTraceIndex, "MarkerTraceIndex");
    ReadNumber(section, m_markerValue, "MarkerValue", kLowest, kHighest);
    ReadNumber(section, m_markerRValue, "MarkerRValue", kLowest, kHighest);
    section.ReadBool(m_hoverToolTipOn, "HoveroverToolTipOn");
    settingskeys::ReadId(section, m_channelIdentifier, "ChannelIdentifier");
    section.ReadBool(m_channelIdentifierOn, "ChannelIdentifierOn");
    if (HasChannelPower())
        settingskeys::ReadUnsigned(section, m_channelPowerTraceIndex, "ChannelPowerTraceIndex");

    // Needs BandId, CenterFreq and FreqSpan already read, and RBW too for a kind with a trigger,
    // since the check may replace the range.
    CheckBand();

    const BXmlNodeList traces = section.GetChildren(kTraceList);
    // Elements beyond the capacity are ignored, and with fewer elements the remaining traces keep
    // their settings.
    const int count = std::min(traces.GetCount(), GetTraceCapacity());
    for (int i = 0; i < count; ++i) {
        if (CPlotTraceSettings* trace = GetTrace(i))
            trace->Load(traces.GetItem(i));
    }
    m_loaded = true;
}

void CGraphSettings::Save(BXmlDocument& document) const
{
    settingskeys::WriteUnsigned(document, m_freqMode, "FreqMode");
    document.WriteString(m_bandId.Text(), "BandId");
    document.WriteInt64(m_centerFreq, "CenterFreq");
    document.WriteInt64(m_freqSpan, "FreqSpan");
    document.WriteInt64(m_refLevel, "RefLevel");
    document.WriteInt64(m_vScale, "VScale");
    document.WriteBool(m_markerOn, "MarkerOn");
    settingskeys::WriteUnsigned(document, m_markerType, "MarkerType");
    settingskeys::WriteUnsigned(document, m_markerTraceIndex, "MarkerTraceIndex");
    document.WriteInt64(m_markerValue, "MarkerValue");
    document.WriteInt64(m_markerRValue, "MarkerRValue");
    document.WriteBool(m_hoverToolTipOn, "HoveroverToolTipOn");
    document.WriteString(m_channelIdentifier.Text(), "ChannelIdentifier");
    document.WriteBool(m_channelIdentifierOn, "ChannelIdentifierOn");
    if (HasChannelPower())
        settingskeys::WriteUnsigned(document, m_channelPowerTraceIndex, "ChannelPowerTraceIndex");

    // Traces are written in slot order because Load matches elements to slots by position alone.
    document.BeginElement(kTraceList);
    for (int i = 0; i < GetTraceCapacity(); ++i) {
        if (const CPlotTraceSettings* trace = GetTrace(i))
            trace->Save(document);
    }
    document.EndElement(kTraceList);
}

CGraphSettings::AmplitudeBounds CGraphSettings::GetAmplitudeBounds() const
{
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    return {kLowest, kHighest, kLowest, kHighest};
}

void CGraphSettings::ReadNumber(const BXmlElement& section, std::int64_t& value, const char* key,
                                std::int64_t minimum, std::int64_t maximum)
{
    if (std::optional<QString> rejected = settingskeys::ReadInt64Within(section, value, key, minimum, maximum))
        m_rejected.push_back({QString::fromLatin1(key), std::move(*rejected)});
}

void CGraphSettings::LoadRBW(const BXmlElement& section)
{
    section.ReadInt64(m_rbw, "RBW");
}

void CGraphSettings::SaveRBW(BXmlDocument& document) const
{
    document.WriteInt64(m_rbw, "RBW");
}

void CGraphSettings::SaveSection(BXmlDocument& document, const char* section) const
{
    document.BeginElement(section);
    // The qualified name is needed: a plain Save would call the kind's override, which may call
    // SaveSection again without end.
    CGraphSettings::Save(document);
    document.EndElement(section);
}

// Warns when the band is not monitored, or when the range reaches past the band by more than the
// margin and is set back to the whole band. With a band of 100 to 200 and a margin of 10, a range
// of 90 to 210 stays, while 89 to 210 becomes 100 to 200, stored as centre 150 and span 100. If
// the manager returns no band for the id, the range stays as loaded.
void CGraphSettings::CheckBand()
{
    const BBCManager& manager = *BBCManager::GetInstance();
    bool warn = !manager.IsMonitored(m_bandId);
    const BBCBand* band = manager.GetBand(m_bandId);
    if (!m_rangeCheckOff && band != nullptr) {
        // Kinds with a trigger store an RBW of their own, so it sets their margin; the others use
        // the band's.
        const std::int64_t margin = HasTrigger() ? m_rbw : band->GetResolutionBandwidth();
        const std::int64_t bandStart = band->GetRFRange().GetStartFreq();
        const std::int64_t bandEnd = band->GetRFRange().GetEndFreq();
        // Saturation keeps a band edge near the 64-bit limits from wrapping round and reversing
        // the comparison.
        if (GetStartFreq() < saturating::Sub(bandStart, margin) || GetStopFreq() > saturating::Add(bandEnd, margin)) {
            SetStartStop(bandStart, bandEnd);
            warn = true;
        }
    }
    if (warn)
        BandWarningSink::Request();
}

int CGraphSettings::CountActiveTraces() const
{
    int active = 0;
    for (int i = 0; i < GetTraceCapacity(); ++i) {
        const CPlotTraceSettings* trace = GetTrace(i);
        if (trace != nullptr && trace->IsOn())
            ++active;
    }
    return active;
}

int CGraphSettings::GetTraceCapacity() const
{
    return kMaxTraces;
}

CPlotTraceSettings* CGraphSettings::GetTrace(int index) const
{
    // The second limit protects the array if an override reports a capacity above kMaxTraces. A
    // slot within the capacity that was not filled also gives null, so callers test the pointer.
    if (index < 0 || index >= std::min(GetTraceCapacity(), kMaxTraces))
        return nullptr;
    return m_traces[static_cast<std::size_t>(index)].get();
}

bool CGraphSettings::HasTrigger() const
{
    return false;
}

void CGraphSettings::DisableBandRangeCheck()
{
    m_rangeCheckOff = true;
}

bool CGraphSettings::GetAutoCouple() const
{
    return true;
}

void CGraphSettings::SetAutoCouple(bool)
{
}

bool CGraphSettings::HasChannelPower() const
{
    return false;
}

std::int64_t CGraphSettings::GetResolution() const
{
    return m_rbw;
}

std::int64_t CGraphSettings::GetEffectiveResolution() const
{
    // Every kind answers its own resolution here.
    return GetResolution();
}

unsigned CGraphSettings::GetRefreshInterval() const
{
    return kDefaultRefreshInterval;
}

bool CGraphSettings::IsHoverToolTipOn() const
{
    return m_hoverToolTipOn;
}

std::int64_t CGraphSettings::GetStartFreq() const
{
    // Halving drops the odd unit: a span of 101 counts 50 on each side, so start and stop lie 100
    // apart.
    return saturating::Sub(m_centerFreq, m_freqSpan / 2);
}

std::int64_t CGraphSettings::GetStopFreq() const
{
    return saturating::Add(m_centerFreq, m_freqSpan / 2);
}

void CGraphSettings::SetStartStop(std::int64_t start, std::int64_t stop)
{
    m_centerFreq = saturating::Midpoint(start, stop);
    m_freqSpan = saturating::Sub(stop, start);
}

std::int32_t CGraphSettings::GetMaxTracePoints() const
{
    std::int32_t most = 0;
    for (int i = 0; i < GetTraceCapacity(); ++i) {
        if (const CPlotTraceSettings* trace = GetTrace(i))
            most = std::max(most, trace->GetPointCount());
    }
    return most;
}
