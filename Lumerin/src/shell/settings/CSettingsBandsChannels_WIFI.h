#pragma once
// The band and channel page of a Wi-Fi sensor (form 151): one line of plan choices (combo
// 3044), whether the 2.4 GHz (3045) and 5 GHz (3046) ranges are in use, and, for the
// user-defined line, the bands (checks 1123, 1124, 1125, 1127, 1128) with a channel selector
// for each band but the second (390, 392, 393, 394). A listener by kind only: it shows the state
// the session had when it was loaded.
#include "settings/CSettingsBandsChannels.h"

class QCheckBox;

class CSettingsBandsChannels_WIFI : public CSettingsBandsChannels {
    Q_OBJECT
public:
    static constexpr int kTemplate = 151;
    static constexpr int kHelpTopic = 62;
    static constexpr int kCombo = 3044;
    static constexpr int kRange24 = 3045;
    static constexpr int kRange5 = 3046;
    static constexpr int kCellsPerRow = 20;

    explicit CSettingsBandsChannels_WIFI(CSettings& dialog);

    bool Apply() override;
    void Load() override;

protected:
    void OnInitDialog() override;

private:
    void onChoiceChanged();
    void updateControls();
    // Every button and label but OK, Cancel and Help.
    void disableForReading();

    QComboBox* m_combo = nullptr;
    QCheckBox* m_range24 = nullptr;
    QCheckBox* m_range5 = nullptr;
};
