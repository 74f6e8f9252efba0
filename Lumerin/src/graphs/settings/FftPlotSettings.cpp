/*
 * Defines three graph kinds whose Save adds no keys of its own: each passes its section name to
 * SaveSection, which writes the common keys and the traces inside that element. The constructors
 * set the defaults in which the kinds differ. Each trace class wraps its values in its own element
 * through SaveInElement.
 */
#include "settings/FftPlotSettings.h"

#include "xml/BXmlElement.h"

CPlotTraceSettingsRTFFT::CPlotTraceSettingsRTFFT()
{
    SetTraceType(1);
}

void CPlotTraceSettingsRTFFT::Save(BXmlDocument& document) const
{
    SaveInElement(document, kElement);
}

bool CPlotSettingsRTFFT::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CPlotSettingsRTFFT::CPlotSettingsRTFFT()
{
    SetHoverToolTipOn(true);
    SetChannelIdentifierOn(true);
    MakeTraces<CPlotTraceSettingsRTFFT>({1, 0, 2});
}

void CPlotSettingsRTFFT::Save(BXmlDocument& document) const
{
    SaveSection(document, kSection);
}

int CPlotSettingsRTFFT::GetTraceCapacity() const
{
    return kTraceCapacity;
}

bool CPlotSettingsRTFFT::HasChannelPower() const
{
    // Makes the common Load and Save include ChannelPowerTraceIndex for this kind.
    return true;
}

CPlotTraceSettingsFFTDC::CPlotTraceSettingsFFTDC()
{
    SetTraceType(3);
}

void CPlotTraceSettingsFFTDC::Save(BXmlDocument& document) const
{
    SaveInElement(document, kElement);
}

bool CPlotSettingsFFTDC::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CPlotSettingsFFTDC::CPlotSettingsFFTDC()
{
    SetHoverToolTipOn(true);
    SetChannelIdentifierOn(true);
    // RefLevel takes the default top and VScale the default bottom here, in place of the base
    // defaults of -20 and 10.
    SetRefLevel(kDefaultTop);
    SetVScale(kDefaultBottom);
    // MakeTraces sets the type after construction, so the slots hold 5, 3 and 4 whatever the
    // trace's constructor chose.
    MakeTraces<CPlotTraceSettingsFFTDC>({5, 3, 4});
}

void CPlotSettingsFFTDC::Save(BXmlDocument& document) const
{
    SaveSection(document, kSection);
}

int CPlotSettingsFFTDC::GetTraceCapacity() const
{
    return kTraceCapacity;
}

CPlotTraceSettingsSpec::CPlotTraceSettingsSpec()
{
    SetTraceType(1);
}

void CPlotTraceSettingsSpec::Save(BXmlDocument& document) const
{
    SaveInElement(document, kElement);
}

bool CPlotSettingsSpec::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

CPlotSettingsSpec::CPlotSettingsSpec()
{
    SetHoverToolTipOn(true);
    // Set before any Load, so a saved view without these keys keeps them.
    SetRefLevel(kDefaultTop);
    SetVScale(kDefaultBottom);
    MakeTraces<CPlotTraceSettingsSpec>({1});
}

void CPlotSettingsSpec::Save(BXmlDocument& document) const
{
    SaveSection(document, kSection);
}

int CPlotSettingsSpec::GetTraceCapacity() const
{
    return kTraceCapacity;
}
