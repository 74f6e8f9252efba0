/*
 * Keeps the settings of a plot whose axis is time, and derives the marker step and the time window
 * from them. Load and Save handle the sweep, RBW and trigger keys before the common ones. The
 * sweep time feeds both results: divided by the points of trace 0 it gives the step, and halved
 * around the trigger delay it gives the triggered window.
 */
#include "settings/CPlotSettingsPvT.h"

#include "bbc/BBCManager.h"
#include "settings/SaturatingMath.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

#include <algorithm>

CPlotTraceSettingsPvT::CPlotTraceSettingsPvT()
{
    SetTraceType(1);
}

void CPlotTraceSettingsPvT::Save(BXmlDocument& document) const
{
    SaveInElement(document, kElement);
}

bool CPlotSettingsPvT::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CPlotSettingsPvT::CPlotSettingsPvT()
{
    SetRBW(BBCManager::GetInstance()->GetFallbackBand().GetRadioSpan());
    // The base constructor put a frequency here; the markers need a time, which is -2500 with the
    // default sweep of 5000.
    SetMarkerValue(-m_sweepTime / 2);
    SetMarkerRValue(-m_sweepTime / 2);
    DisableBandRangeCheck();
    MakeTraces<CPlotTraceSettingsPvT>({1});
}

void CPlotSettingsPvT::Load(const BXmlElement& section)
{
    section.ReadInt64(m_sweepTime, "SweepTime");
    LoadRBW(section);
    m_trigger.Load(section);
    section.ReadInt64(m_triggerDelay, "TriggerDelay");
    CGraphSettings::Load(section);
}

void CPlotSettingsPvT::Save(BXmlDocument& document) const
{
    document.BeginElement(kSection);
    document.WriteInt64(m_sweepTime, "SweepTime");
    SaveRBW(document);
    m_trigger.Save(document);
    document.WriteInt64(m_triggerDelay, "TriggerDelay");
    CGraphSettings::Save(document);
    document.EndElement(kSection);
}

int CPlotSettingsPvT::GetTraceCapacity() const
{
    return kTraceCapacity;
}

bool CPlotSettingsPvT::HasTrigger() const
{
    return true;
}

bool CPlotSettingsPvT::GetAutoCouple() const
{
    return false;
}

void CPlotSettingsPvT::SetAutoCouple(bool)
{
}

std::int64_t CPlotSettingsPvT::GetResolution() const
{
    return GetTimePerPoint();
}

std::int64_t CPlotSettingsPvT::GetTimePerPoint() const
{
    const CPlotTraceSettings* trace = GetTrace(0);
    const std::int32_t points = trace != nullptr ? trace->GetPointCount() : 0;
    // Also keeps the division below from dividing by zero.
    if (points <= 0)
        return kTimePerPointWithoutPoints;
    if (m_sweepTime <= 0) {
        BTraceLog(true, kTraceGraphs)
            .Trace("CPlotSettingsPvT: SweepTime %lld is not positive, marker step 1 us\n",
                   static_cast<long long>(m_sweepTime));
        return kTimePerPointWithoutPoints;
    }
    // 5000 over 1000 points gives 5; over 8000 points it truncates to 0 and is raised to 1, so the
    // marker step does not vanish.
    return std::max(m_sweepTime / points, kTimePerPointWithoutPoints);
}

std::int64_t CPlotSettingsPvT::GetWindowStart() const
{
    if (m_trigger.type == PlotTrigger::kFreeRun)
        return 0;
    // A delay of 100 and a sweep of 5000 give -2400 here and 2600 in GetWindowEnd.
    return saturating::Sub(m_triggerDelay, m_sweepTime / 2);
}

std::int64_t CPlotSettingsPvT::GetWindowEnd() const
{
    if (m_trigger.type == PlotTrigger::kFreeRun)
        return m_sweepTime;
    return saturating::Add(m_triggerDelay, m_sweepTime / 2);
}
