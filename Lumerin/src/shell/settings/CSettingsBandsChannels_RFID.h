#pragma once
// The band and channel page of a sensor that runs RFID bands (form 182): one line of plan
// choices (combo 1201) and, for the user-defined line, the US, Europe and Japan bands
// (checks 2071, 1245, 2072) with a channel selector each (3053-3055). It follows the state
// machine, so it turns editable or read-only as the session goes live or stops. A line or band
// the sensor cannot receive is marked so where it is listed, and a line of which it receives
// nothing cannot be chosen.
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
    // A line of which the sensor receives some bands only: "<line> (partly not received by this sensor)".
    static constexpr int kPartlyReceivedMark = 497;

    explicit CSettingsBandsChannels_RFID(CSettings& dialog);

    bool Apply() override;
    void Load() override;

    void OnStateChanged(int oldState, int newState) override;

protected:
    void OnInitDialog() override;

private:
    void onComboChanged();
    void updateControls();
    // Marks the lines by what the sensor receives of them (its ranges are known once live).
    void markLines();
    static void TellUnreceivable(int stringId, const QStringList& plans, ShellPrompts::Icon icon);

    QComboBox* m_combo = nullptr;
    BSensorStateMachine::Registration m_registration;
};
