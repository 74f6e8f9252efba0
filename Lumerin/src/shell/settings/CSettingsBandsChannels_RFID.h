#pragma once
// The band and channel page of a sensor that runs RFID bands (form 182): one line of plan
// choices (combo 1201) and, for the user-defined line, the US, Europe and Japan bands
// (checks 2071, 1245, 2072) with a channel selector each (3053-3055). It follows the state
// machine, so it turns editable or read-only as the session goes live or stops. A plan whose
// band the sensor cannot receive is named to the user.
#include "settings/CSettingsBandsChannels.h"

#include "session/BSensorStateMachine.h"
#include "ui/ShellPrompts.h"

#include <QStringList>

class CSettingsBandsChannels_RFID : public CSettingsBandsChannels {
    Q_OBJECT
public:
    static constexpr int kTemplate = 182;
    static constexpr int kHelpTopic = 23;
    static constexpr int kCombo = 1201;
    static constexpr int kCellsPerRow = 15;
    // The sensor receives none of the line's plans (nothing applied) or not all of them.
    static constexpr int kNothingReceivableMessage = 492;
    static constexpr int kSomeUnreceivableMessage = 493;

    explicit CSettingsBandsChannels_RFID(CSettings& dialog);

    bool Apply() override;
    void Load() override;

    void OnStateChanged(int oldState, int newState) override;

protected:
    void OnInitDialog() override;

private:
    void onComboChanged();
    void updateControls();
    static void TellUnreceivable(int stringId, const QStringList& plans, ShellPrompts::Icon icon);

    QComboBox* m_combo = nullptr;
    BSensorStateMachine::Registration m_registration;
};
