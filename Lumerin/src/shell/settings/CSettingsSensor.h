#pragma once
// The sensor page: the local sensor (default or external antenna) or, when remote sensors are
// allowed or the command line named one (form 178), a remote sensor at an address, and whether
// the set-up dialog is skipped at start-up. Applying goes live on the choice at once; it is
// stored only when that works.
#include "settings/CSettingsBaseDlg.h"

#include <array>

class SensorAddressEdit;
class QCheckBox;
class QRadioButton;

class CSettingsSensor : public CSettingsBaseDlg {
    Q_OBJECT
public:
    static constexpr int kTemplateLocal = 158;
    static constexpr int kTemplateRemote = 178;
    static constexpr int kListText = 486;
    static constexpr int kTitle = 485;
    static constexpr int kHelpTopic = 25;

    explicit CSettingsSensor(CSettings& dialog);

    bool Apply() override;
    void Load() override;

protected:
    void OnInitDialog() override;

private:
    struct Values {
        int mode = 0;
        QString address;
        bool skipSetup = false;  // the inverse of PromptAtStartup
    };
    Values readControls() const;
    void writeControls(const Values& values);
    void onChanged();

    std::array<QRadioButton*, 3> m_modes{};  // local, external antenna, remote
    SensorAddressEdit* m_address = nullptr;
    QCheckBox* m_skipSetup = nullptr;
};
