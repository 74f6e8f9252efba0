#pragma once
// The air-traffic view (form 730): the band's name and three counts above the picture of what
// occupies the band, and the control panel that picks band, colouring and order. It opens the
// session's interferer and BSS buffers while the session runs, and turns their notices into
// redraws. Band, colouring and order start from their defaults in every new view; a session
// that does not monitor the band shown (an RFID sensor has no 2.4 GHz band) shows its own.

#include "airtraffic/ui/AirTrafficSinks.h"
#include "bbc/BBCChannelizationID.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "ui/frames/CBaseView.h"

#include <memory>

class BssBuffer;
class CAirTrafficControlPanel;
class CAirTrafficDisplayWnd;
class InterfererBuffer;
class QLabel;

class CAirTrafficView : public CBaseView, public SensorStateCallback {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 730;
    static constexpr int kHelpTopic = 37;
    // The 2.4 GHz band of the shipped definitions.
    static constexpr char kDefaultBandId[] = "12345678-1234-5678-9012-123456789014";
    static constexpr int kInterfererCountText = 1231;
    static constexpr int kShownInterfererText = 1233;
    static constexpr int kShownBssText = 1235;
    static constexpr int kBandNameText = 1238;

    explicit CAirTrafficView(QWidget* parent = nullptr);
    ~CAirTrafficView() override;

    void StartView() override;
    void StopView() override;
    bool ShowControlPanel() override;
    void OnViewActivated() override;
    int HelpTopic() const override { return kHelpTopic; }
    void OnRunningChanged(bool running) override;

    void SetBand(const BBCChannelizationID& bandId);
    void SetColorMode(int mode);
    void SetOrder(int order);
    // The three counts of the display's last render.
    void UpdateCounts();

    bool IsStarted() const { return m_started; }
    const BBCChannelizationID& BandId() const { return m_bandId; }
    int ColorMode() const;
    int Order() const;
    CAirTrafficDisplayWnd* Display() const { return m_display; }
    CAirTrafficControlPanel* Panel() const { return m_panel; }
    QLabel* Text(int id) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildLayout();
    // The band a starting session shows: the one shown while the session monitors it, else
    // the built-in default band when monitored, else the session's first band.
    BBCChannelizationID SessionBand() const;
    // A data notice: redraw from the buffers when started; true when it was.
    bool OnDeviceData();
    void CloseBuffers();

    AirTrafficNoticeGate m_gate;
    InterfererBuffer* m_interfererBuffer = nullptr;
    std::unique_ptr<AirTrafficInterfererSink> m_interfererSink;
    BssBuffer* m_bssBuffer = nullptr;
    std::unique_ptr<AirTrafficBssSink> m_bssSink;
    bool m_started = false;
    BBCChannelizationID m_bandId;
    QWidget* m_form = nullptr;
    CAirTrafficDisplayWnd* m_display = nullptr;
    CAirTrafficControlPanel* m_panel = nullptr;
    BSensorStateMachine::Registration m_registration;
};
