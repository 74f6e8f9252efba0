#pragma once
// The devices view's panel (form 181) in the spectrum control bar: the age-out time (combo
// 1201), the band-or-channel filter (combo 1202) and tree or list mode (radio buttons 1149 and
// 1150). Its choices go into CDevicesViewSettings and restart the view, which reads them when
// it starts. It also carries out the channels view's request to show one channel. The
// console's accelerators are window-wide shortcuts, so they work while the panel has the focus.

#include "bbc/BBCChannelizationID.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"

#include <QWidget>

class CDevicesViewSettings;
class QComboBox;
class QRadioButton;

// What the panel asks of the view that owns it.
class DevicesPanelActions {
public:
    virtual ~DevicesPanelActions() = default;
    virtual void Restart() = 0;
    virtual void SetViewMode(int mode) = 0;
};

class CDevicesViewControl : public QWidget, public SensorStateCallback {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 181;
    static constexpr int kAgeOutCombo = 1201;
    static constexpr int kChannelCombo = 1202;
    static constexpr int kTreeModeButton = 1149;
    static constexpr int kListModeButton = 1150;
    static constexpr int kAllChannelsText = 532;

    // The age-out entries: string id and seconds.
    struct AgeOutEntry {
        int stringId;
        int seconds;
    };
    static constexpr AgeOutEntry kAgeOutEntries[] = {{407, 0},     {408, 600},   {409, 3600},
                                                     {410, 14400}, {411, 43200}, {412, 86400}};

    CDevicesViewControl(DevicesPanelActions& view, CDevicesViewSettings& settings, QWidget* parent = nullptr);
    ~CDevicesViewControl() override;

    // The channels view's request: shows only `id` (a monitored band or channel) and no
    // ended devices; restarts the view once when anything changed. A channel the combo does
    // not list leaves the channel filter as it is.
    void SelectChannel(const BBCChannelizationID& id);
    // Entry 0 (all channels), then the monitored bands and channels; a stored filter that is no
    // longer monitored falls back to all channels.
    void FillChannelCombo();

    QComboBox* AgeOutCombo() const { return m_ageOut; }
    QComboBox* ChannelCombo() const { return m_channels; }
    QRadioButton* ModeButton(int mode) const;

    // --- SensorStateCallback
    void OnStateChanged(int oldState, int newState) override;

private:
    void FillAgeOutCombo();
    void OnAgeOutChanged(int entry);
    void OnChannelChanged(int entry);

    DevicesPanelActions& m_view;
    CDevicesViewSettings& m_settings;
    QWidget* m_form = nullptr;
    QComboBox* m_ageOut = nullptr;
    QComboBox* m_channels = nullptr;
    BSensorStateMachine::Registration m_registration;
};
