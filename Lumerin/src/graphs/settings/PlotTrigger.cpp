/*
 * Moves the trigger's type and level between the struct and the XML under matching key names;
 * loading leaves the state untouched.
 */
#include "settings/PlotTrigger.h"

#include "settings/SettingsKeys.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

void PlotTrigger::Load(const BXmlElement& section)
{
    settingskeys::ReadUnsigned(section, type, "TriggerType");
    section.ReadFloat(level, "TriggerValue");
}

void PlotTrigger::Save(BXmlDocument& document) const
{
    settingskeys::WriteUnsigned(document, type, "TriggerType");
    document.WriteFloat(level, "TriggerValue");
}
