/*
 * Moves the sensor choice between the stored local settings and the page's controls, and puts it
 * into force on the sensor. The form picked at construction decides whether the remote radio and
 * the address field exist, so both are held as pointers that may be null. Load fills the controls
 * from the store, each click or address edit runs onChanged to compare the two, and Apply tries
 * the choice on the sensor before it writes the store.
 */
#include "settings/CSettingsSensor.h"

#include "session/BSensorStateMachine.h"
#include "session/CSensorErrorDlg.h"
#include "session/DialogSessionHost.h"
#include "session/SensorAddressEdit.h"
#include "session/SensorChoice.h"
#include "session/SensorControl.h"
#include "settings/BLocalSettings.h"
#include "settings/SettingsContext.h"
#include "support/Trace.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {
constexpr int kLocalRadio = 1083;
constexpr int kExternalRadio = 2044;
constexpr int kRemoteRadio = 2045;
constexpr int kAddress = 1059;
constexpr int kAddressLabel = 1154;
constexpr int kSkipSetup = 1106;

// The base class takes the form number in the initializer list, before the page has members of its
// own, so a free function makes the choice.
int SensorTemplate()
{
    return IsRemoteSensorOffered() ? CSettingsSensor::kTemplateRemote : CSettingsSensor::kTemplateLocal;
}
}  // namespace

CSettingsSensor::CSettingsSensor(CSettings& dialog)
    : CSettingsBaseDlg(SensorTemplate(), kTitle, kHelpTopic, dialog)
{
}

void CSettingsSensor::OnInitDialog()
{
    // The form that was built, not a second query, tells whether the remote controls exist; Load
    // uses the same test.
    const bool remote = TemplateId() == kTemplateRemote;
    m_modes = {Control<QRadioButton>(kLocalRadio), Control<QRadioButton>(kExternalRadio),
               remote ? Control<QRadioButton>(kRemoteRadio) : nullptr};
    for (QRadioButton* radio : m_modes) {
        if (radio != nullptr) {
            connect(radio, &QRadioButton::clicked, this, &CSettingsSensor::onChanged);
        }
    }
    if (remote) {
        m_address = Control<SensorAddressEdit>(kAddress);
        if (m_address != nullptr) {
            connect(m_address, &SensorAddressEdit::AddressEdited, this, &CSettingsSensor::onChanged);
        }
    }
    m_skipSetup = Control<QCheckBox>(kSkipSetup);
    if (m_skipSetup != nullptr) {
        connect(m_skipSetup, &QCheckBox::clicked, this, &CSettingsSensor::onChanged);
    }
}

CSettingsSensor::Values CSettingsSensor::readControls() const
{
    Values values;
    // The position in m_modes is the mode number that gets stored, so the order of the radios must
    // match SensorChoice. With no radio checked the mode stays 0.
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        if (m_modes[i] != nullptr && m_modes[i]->isChecked()) {
            values.mode = static_cast<int>(i);
        }
    }
    // Without the remote form the stored address is kept as it is.
    values.address = m_address != nullptr ? m_address->Address() : BLocalSettings::GetInstance().GetRemoteIP();
    values.skipSetup = m_skipSetup != nullptr && m_skipSetup->isChecked();
    return values;
}

void CSettingsSensor::writeControls(const Values& values)
{
    // The mode serves as an index without a check here, so the caller brings it into range first,
    // as Load does.
    if (QRadioButton* radio = m_modes[static_cast<std::size_t>(values.mode)]) {
        radio->setChecked(true);
    }
    // A stored address that is not four numbers of 0-255 (with a port of its own or not) shows
    // blank, never cut to another.
    if (m_address != nullptr) {
        m_address->SetAddress(values.address);
    }
    if (m_skipSetup != nullptr) {
        m_skipSetup->setChecked(values.skipSetup);
    }
}

void CSettingsSensor::onChanged()
{
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    const Values values = readControls();
    // The tick is the inverse of the stored prompt flag, so equal values mean a change: with the
    // prompt stored as true, a ticked box gives true == true. The mark is only set here, and
    // returning to the stored values by hand does not clear it.
    if (values.mode != settings.GetSensorMode() || values.address != settings.GetRemoteIP() ||
        values.skipSetup == settings.GetPromptAtStartup()) {
        SetModified(true);
    }
    EnableControls({kAddress, kAddressLabel}, values.mode == SensorChoice::kRemote);
}

void CSettingsSensor::Load()
{
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    Values values{settings.GetSensorMode(), settings.GetRemoteIP(), !settings.GetPromptAtStartup()};
    const bool remoteAllowed = TemplateId() == kTemplateRemote;
    // A stored mode outside the range, or a remote one on the form without a remote radio, is
    // shown as the local default antenna.
    if (values.mode < SensorChoice::kLocalDefaultAntenna || values.mode > SensorChoice::kRemote ||
        (values.mode == SensorChoice::kRemote && !remoteAllowed)) {
        values.mode = SensorChoice::kLocalDefaultAntenna;
    }
    // The mark is cleared before onChanged runs, which sets it again if the values shown differ
    // from the stored ones, as after the fallback above. The call is explicit because setChecked
    // does not emit clicked.
    SetModified(false);
    writeControls(values);
    onChanged();
    const SensorControl& sensor = Context().sensor;
    const int state = sensor.GetState();
    // This must follow onChanged, which would otherwise enable the address again for a remote
    // mode.
    if (state == BSensorStateMachine::kPlayback || state == BSensorStateMachine::kRecording || sensor.IsSlave()) {
        EnableControls({kLocalRadio, kExternalRadio, kRemoteRadio, kAddressLabel, kAddress, kSkipSetup}, false);
    }
}

bool CSettingsSensor::Apply()
{
    const Values values = readControls();
    // An incomplete address ends the apply before the sensor is touched.
    if (values.mode == SensorChoice::kRemote && m_address != nullptr && !m_address->CheckComplete()) {
        return false;
    }
    SensorControl& sensor = Context().sensor;
    // Each retry uses the values read once above. The loop ends with result 0 or with an answer
    // other than retry, which leaves the store as it was.
    for (;;) {
        const int result = GoLiveOnMode(sensor, values.mode, values.address);
        if (result == 0) {
            break;
        }
        // -1 (refused inside the state machine) is a failure too: nothing is stored.
        BTraceLog(true, kTraceApplication).Trace("Settings: sensor start failed, error %d.\n", result);
        const int answer = Context().showSensorError(result, values.mode != SensorChoice::kRemote,
                                                     sensor.GetHolder(), this);
        if (answer != CSensorErrorDlg::kRetry) {
            return false;
        }
    }
    BLocalSettings& settings = BLocalSettings::GetInstance();
    settings.SetPromptAtStartup(!values.skipSetup);
    settings.SetSensorMode(values.mode);
    settings.SetRemoteIP(values.address);
    return true;
}
