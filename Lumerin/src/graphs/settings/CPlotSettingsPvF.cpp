/*
 * Adds automatic coupling, RBW and the trigger to the common settings and wraps them all in one
 * section element. Load takes these keys first and then runs the common Load, whose band check
 * relies on RBW.
 */
#include "settings/CPlotSettingsPvF.h"

#include "bbc/BBCManager.h"
#include "settings/SaturatingMath.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

CPlotTraceSettingsPvF::CPlotTraceSettingsPvF()
{
    SetTraceType(1);
}

void CPlotTraceSettingsPvF::Save(BXmlDocument& document) const
{
    SaveInElement(document, kElement);
}

bool CPlotSettingsPvF::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CPlotSettingsPvF::CPlotSettingsPvF()
{
    const std::int64_t fallbackRbw = BBCManager::GetInstance()->GetFallbackBand().GetResolutionBandwidth();
    // Twice the fallback bandwidth, so 10 becomes 20; this replaces the single value set by the
    // base constructor.
    SetRBW(saturating::Add(fallbackRbw, fallbackRbw));
    SetChannelIdentifierOn(true);
    // Live, maximum hold, average.
    MakeTraces<CPlotTraceSettingsPvF>({1, 2, 0});
}

void CPlotSettingsPvF::Load(const BXmlElement& section)
{
    section.ReadBool(m_autoCouple, "AutoCouple");
    // Must come before the common Load: HasTrigger is true here, so CheckBand uses this RBW as its
    // margin.
    LoadRBW(section);
    m_trigger.Load(section);
    CGraphSettings::Load(section);
}

void CPlotSettingsPvF::Save(BXmlDocument& document) const
{
    document.BeginElement(kSection);
    document.WriteBool(m_autoCouple, "AutoCouple");
    SaveRBW(document);
    m_trigger.Save(document);
    CGraphSettings::Save(document);
    document.EndElement(kSection);
}

int CPlotSettingsPvF::GetTraceCapacity() const
{
    return kTraceCapacity;
}

bool CPlotSettingsPvF::HasTrigger() const
{
    return true;
}

bool CPlotSettingsPvF::GetAutoCouple() const
{
    return m_autoCouple;
}

void CPlotSettingsPvF::SetAutoCouple(bool on)
{
    m_autoCouple = on;
}

bool CPlotSettingsPvF::HasChannelPower() const
{
    return true;
}
