#pragma once
// The SNMP trap page: whether traps are sent, to which IPv4 address, and the three filters of
// the interferers that raise one. The agent's switch and port ride along hidden. Every value is
// checked before any is written into the SNMP settings group.
#include "settings/CSettingsBaseDlg.h"

class IpAddressEdit;
class QCheckBox;
class QLineEdit;

class CSettingsSNMPTraps : public CSettingsBaseDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 843;
    static constexpr int kListText = 854;
    static constexpr int kTitle = 855;
    static constexpr int kHelpTopic = 61;
    static constexpr int kNoTargetMessage = 134;

    explicit CSettingsSNMPTraps(CSettings& dialog);

    bool Apply() override;
    void Load() override;

    // A number field's value as the console always read them: an optional sign and the leading
    // digits ("12x" is 12); anything else is 0.
    static int FieldValue(const QString& text);

protected:
    void OnInitDialog() override;

private:
    void onTrapsClicked();
    void onChannelUtilClicked();
    void onPowerClicked();
    void enableByChecks();

    QCheckBox* m_agentEnabled = nullptr;
    QLineEdit* m_agentPort = nullptr;
    QCheckBox* m_sendTraps = nullptr;
    IpAddressEdit* m_target = nullptr;
    QCheckBox* m_apFilter = nullptr;
    QCheckBox* m_channelUtil = nullptr;
    QLineEdit* m_channelUtilPct = nullptr;
    QCheckBox* m_power = nullptr;
    QLineEdit* m_powerDelta = nullptr;
    QLineEdit* m_powerAbsolute = nullptr;
};
