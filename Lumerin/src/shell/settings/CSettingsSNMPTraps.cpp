/*
 * Moves the SNMP trap settings between the form and the BSettingsContainerSNMP group. Load copies
 * the group into the controls, then hides or disables those that do not fit the sensor's type and
 * state. Three check boxes govern the fields that belong to them through enableByChecks, on a
 * click and at the end of a live Load. Apply checks the trap target first and then writes the
 * whole group, using the group's own value for most controls the form lacks.
 */
#include "settings/CSettingsSNMPTraps.h"

#include "session/BSensorStateMachine.h"
#include "session/IpAddressEdit.h"
#include "session/SensorControl.h"
#include "settings/BSettingsContainerSNMP.h"
#include "settings/CSettings.h"
#include "settings/PageCheckBoxes.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <limits>

namespace {
constexpr int kAgentEnabled = 2072;
constexpr int kAgentPort = 1200;
constexpr int kSendTraps = 2068;
constexpr int kTarget = 2067;
constexpr int kApFilter = 2069;
constexpr int kChannelUtil = 2070;
constexpr int kChannelUtilPct = 1199;
constexpr int kPower = 2071;
constexpr int kPowerDelta = 1085;
constexpr int kPowerAbsolute = 1234;
constexpr int kWifiCaptions[] = {2077, 2078};
// Usable while the sensor is not live, besides OK, Cancel, Help and Apply.
constexpr int kAlwaysEnabled = 2076;
const QString kNoTarget = QStringLiteral("0.0.0.0");

using pagecheckboxes::SetTicked;
using pagecheckboxes::Ticked;

// Pairs with Number, which reads the field back: a field missing from the form is skipped here and
// keeps its loaded value there.
void SetNumber(QLineEdit* field, int value)
{
    if (field != nullptr) {
        field->setText(QString::number(value));
    }
}

// The field's number, or the loaded value when the form lacks the field.
int Number(const QLineEdit* field, int loaded)
{
    return field != nullptr ? CSettingsSNMPTraps::FieldValue(field->text()) : loaded;
}
}  // namespace

CSettingsSNMPTraps::CSettingsSNMPTraps(CSettings& dialog) : CSettingsBaseDlg(kTemplate, kTitle, kHelpTopic, dialog)
{
}

// Reads a leading whole number and ignores what follows: " 70 %" gives 70, "-12abc" gives -12, and
// "abc" or an empty text gives 0. Numbers too large for an int stop at its limits instead of
// wrapping.
int CSettingsSNMPTraps::FieldValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < trimmed.size() && trimmed[i] == QLatin1Char('-');
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
        ++i;
    }
    long long value = 0;
    for (; i < trimmed.size() && trimmed[i].isDigit(); ++i) {
        // Capped at each digit, so a long string cannot overflow the long long. The cap is one
        // above the int maximum, 2147483648, because its negative is the int minimum; a positive
        // value is brought down to 2147483647 by the clamp below.
        value = std::min<long long>(value * 10 + trimmed[i].digitValue(),
                                    static_cast<long long>(std::numeric_limits<int>::max()) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CSettingsSNMPTraps::OnInitDialog()
{
    m_agentEnabled = Control<QCheckBox>(kAgentEnabled);
    m_agentPort = Control<QLineEdit>(kAgentPort);
    m_sendTraps = Control<QCheckBox>(kSendTraps);
    m_target = Control<IpAddressEdit>(kTarget);
    m_apFilter = Control<QCheckBox>(kApFilter);
    m_channelUtil = Control<QCheckBox>(kChannelUtil);
    m_channelUtilPct = Control<QLineEdit>(kChannelUtilPct);
    m_power = Control<QCheckBox>(kPower);
    m_powerDelta = Control<QLineEdit>(kPowerDelta);
    m_powerAbsolute = Control<QLineEdit>(kPowerAbsolute);
    // Shared by the controls whose change affects no other control. textEdited, like clicked, is
    // not emitted for values set by code, so Load does not trigger it.
    const auto modify = [this] { SetModified(true); };
    for (QCheckBox* box : {m_agentEnabled, m_apFilter}) {
        if (box != nullptr) {
            connect(box, &QCheckBox::clicked, this, modify);
        }
    }
    if (m_sendTraps != nullptr) {
        connect(m_sendTraps, &QCheckBox::clicked, this, &CSettingsSNMPTraps::onTrapsClicked);
    }
    if (m_channelUtil != nullptr) {
        connect(m_channelUtil, &QCheckBox::clicked, this, &CSettingsSNMPTraps::onChannelUtilClicked);
    }
    if (m_power != nullptr) {
        connect(m_power, &QCheckBox::clicked, this, &CSettingsSNMPTraps::onPowerClicked);
    }
    if (m_target != nullptr) {
        connect(m_target, &IpAddressEdit::AddressEdited, this, modify);
    }
    for (QLineEdit* field : {m_agentPort, m_channelUtilPct, m_powerDelta, m_powerAbsolute}) {
        if (field != nullptr) {
            connect(field, &QLineEdit::textEdited, this, modify);
        }
    }
}

// The dependent fields follow the tick at once, before any Apply.
void CSettingsSNMPTraps::onTrapsClicked()
{
    enableByChecks();
    SetModified(true);
}

void CSettingsSNMPTraps::onChannelUtilClicked()
{
    enableByChecks();
    SetModified(true);
}

void CSettingsSNMPTraps::onPowerClicked()
{
    enableByChecks();
    SetModified(true);
}

// Disabled fields keep their text, and Apply still reads it: unticking the power box does not lose
// its two numbers.
void CSettingsSNMPTraps::enableByChecks()
{
    EnableControls({kTarget}, Ticked(m_sendTraps));
    EnableControls({kChannelUtilPct}, Ticked(m_channelUtil));
    EnableControls({kPowerDelta, kPowerAbsolute}, Ticked(m_power));
}

// Without the group the controls keep what the form gave them, but visibility and enabling are
// still set.
void CSettingsSNMPTraps::Load()
{
    const BSettingsContainerSNMP* group = BSettingsContainerSNMP::GetInstance();
    if (group != nullptr) {
        SetTicked(m_agentEnabled, group->IsAgentEnabled());
        SetNumber(m_agentPort, group->GetAgentPort());
        SetTicked(m_sendTraps, group->IsSendTraps());
        if (m_target != nullptr) {
            // "0.0.0.0" is no target; a malformed one shows blank, never cut to another host.
            m_target->SetAddress(group->GetTrapTarget());
        }
        SetTicked(m_apFilter, group->GetApFilterSwitch());
        SetTicked(m_channelUtil, group->GetChannelUtilFilterSwitch());
        SetNumber(m_channelUtilPct, group->GetChannelUtilPct());
        SetTicked(m_power, group->GetPowerFilterSwitch());
        SetNumber(m_powerDelta, group->GetPowerDeltaDB());
        SetNumber(m_powerAbsolute, group->GetPowerAbsolute());
    }
    const SensorControl& sensor = Context().sensor;
    const bool wifi = sensor.GetSensorType() == BSensorStateMachine::kSensorTypeWifi;
    // A hidden control still holds its loaded value. The power delta is thus filled for every
    // sensor type but shown for Wi-Fi alone.
    for (const int id : {kApFilter, kPowerDelta, kWifiCaptions[0], kWifiCaptions[1]}) {
        if (auto* control = Control<QWidget>(id)) {
            control->setVisible(wifi);
        }
    }
    // The agent's controls stay hidden for every sensor type, yet are loaded above and written
    // back by Apply.
    for (const int id : {kAgentEnabled, kAgentPort}) {
        if (auto* control = Control<QWidget>(id)) {
            control->setVisible(false);
        }
    }
    SetModified(false);
    if (sensor.GetState() != BSensorStateMachine::kLive) {
        constexpr std::array<int, 5> usable = {kOk, kCancel, kHelp, kApply, kAlwaysEnabled};
        for (QWidget* child : findChildren<QWidget*>()) {
            const QString name = child->objectName();
            bool isControl = false;
            // Takes the id from the object name: "c2076" gives 2076, while "c12x" fails to
            // convert. Widgets without such a name, such as inner parts of a composite control,
            // leave isControl false and are not touched themselves.
            const int id = name.startsWith(QLatin1Char('c')) ? name.mid(1).toInt(&isControl) : 0;
            if (isControl && std::find(usable.begin(), usable.end(), id) == usable.end()) {
                child->setEnabled(false);
            }
        }
        // Leaves before enableByChecks, which would enable the fields of ticked boxes again.
        return;
    }
    enableByChecks();
}

// Returns false, with nothing written, when the group is missing or traps are on without a usable
// target.
bool CSettingsSNMPTraps::Apply()
{
    BSettingsContainerSNMP* group = BSettingsContainerSNMP::GetInstance();
    if (group == nullptr) {
        BTraceLog(true, kTraceApplication).Trace("Settings: the SNMP settings group does not exist.\n");
        return false;
    }
    const bool sendTraps = Ticked(m_sendTraps);
    // Without the address field the stored target is used, and it has to pass the same check.
    const QString target = m_target != nullptr ? m_target->Address() : group->GetTrapTarget();
    // Checked before anything is written, so a refused page leaves the group as it was.
    if (sendTraps && (target.isEmpty() || target == kNoTarget)) {
        ShellPrompts::AskString(kNoTargetMessage, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return false;
    }
    // Hidden and Wi-Fi-only controls hold what was loaded, so they are written back unchanged.
    group->SetAgentEnabled(m_agentEnabled != nullptr ? Ticked(m_agentEnabled) : group->IsAgentEnabled());
    group->SetAgentPort(Number(m_agentPort, group->GetAgentPort()));
    group->SetSendTraps(sendTraps);
    group->SetTrapTarget(target);
    group->SetApFilterSwitch(m_apFilter != nullptr ? Ticked(m_apFilter) : group->GetApFilterSwitch());
    group->SetChannelUtilFilterSwitch(Ticked(m_channelUtil));
    // Text that starts with no number is stored as 0 by way of FieldValue; the group's value is
    // kept only if the field itself is absent.
    group->SetChannelUtilPct(Number(m_channelUtilPct, group->GetChannelUtilPct()));
    group->SetPowerFilterSwitch(Ticked(m_power));
    group->SetPowerDeltaDB(Number(m_powerDelta, group->GetPowerDeltaDB()));
    group->SetPowerAbsolute(Number(m_powerAbsolute, group->GetPowerAbsolute()));
    return true;
}
