/*
 * Adds the kind of bars to the channel set's settings and gives the kind that applies to a sensor.
 */
#include "charts/CChartSettingsDCvCh.h"

#include "session/BSensorStateMachine.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

bool CChartSettingsDCvCh::CanLoad(const BXmlElement& section)
{
    return section.IsNamed(kSection);
}

void CChartSettingsDCvCh::Load(const BXmlElement& section)
{
    section.ReadInt(m_type, kTypeKey);
    CChannelChartSettings::Load(section);
}

void CChartSettingsDCvCh::Save(BXmlDocument& document) const
{
    // The base class's Save() would open the section a second time, so only its channel set part
    // is used here.
    document.BeginElement(kSection);
    document.WriteInt(m_type, kTypeKey);
    SaveChannelSet(document);
    document.EndElement(kSection);
}

std::int32_t CChartSettingsDCvCh::GetTypeDutyCycle() const
{
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    // Without a state machine the sensor type is unknown, which reads as the total; m_type itself
    // is left untouched.
    return GetTypeDutyCycleFor(machine != nullptr ? machine->GetSensorType() : BSensorStateMachine::kSensorTypeUnknown);
}

std::int32_t CChartSettingsDCvCh::GetTypeDutyCycleFor(int sensorType) const
{
    return sensorType == BSensorStateMachine::kSensorTypeWifi ? m_type : kTotal;
}
