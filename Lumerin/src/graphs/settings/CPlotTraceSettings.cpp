/*
 * Reads and writes the two stored values of a trace, with a helper that wraps them in a named
 * element.
 */
#include "settings/CPlotTraceSettings.h"

#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

void CPlotTraceSettings::Load(const BXmlElement& element)
{
    element.ReadBool(m_isOn, "IsOn");
    element.ReadShort(m_traceType, "TraceType");
}

void CPlotTraceSettings::Save(BXmlDocument& document) const
{
    document.WriteBool(m_isOn, "IsOn");
    document.WriteShort(m_traceType, "TraceType");
}

void CPlotTraceSettings::SaveInElement(BXmlDocument& document, const char* element) const
{
    document.BeginElement(element);
    // Qualified so that a kind's Save, which calls this helper, is not entered again.
    CPlotTraceSettings::Save(document);
    document.EndElement(element);
}
