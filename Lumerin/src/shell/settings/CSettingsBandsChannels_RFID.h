#pragma once
// The band and channel page of a sensor that runs RFID bands (form 182): one line of plan
// choices (combo 1201) and, for the user-defined line, the US, Europe and Japan bands
// (checks 2071, 1245, 2072) with a channel selector each (3053-3055). It follows the state
// machine, so it turns editable or read-only as the session goes live or stops.
#include "settings/CSettingsBandsChannels.h"

#include "session/BSensorStateMachine.h"

class CSettingsBandsChannels_RFID : public CSettingsBandsChannels {
    Q_OBJECT
public:
    static constexpr int kTemplate = 182;
    static constexpr int kHelpTopic = 23;
    static constexpr int kCombo = 1201;
    static constexpr int kCellsPerRow = 15;

    explicit CSettingsBandsChannels_RFID(CSettings& dialog);

    bool Apply() override;
    void Load() override;

    void OnStateChanged(int oldState, int newState) override;

protected:
    void OnInitDialog() override;

private:
    void onComboChanged();
    void updateControls();

    QComboBox* m_combo = nullptr;
    BSensorStateMachine::Registration m_registration;
};
