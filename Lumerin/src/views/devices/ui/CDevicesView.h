#pragma once
// The devices view (form 174): every network and classified interferer the session knows, in
// one table, grouped by category (tree mode) or flat with a category column (list mode). It
// follows the session's two device buffers while the session runs, filters by the panel's
// age-out time and band or channel, and feeds every interferer and running change to the trap
// manager first. One view at most.

#include "bbc/BBCChannelizationID.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "ui/frames/CBaseView.h"

#include <QString>

#include <cstdint>

class CDevicesViewControl;

class CDevicesView : public CBaseView, public SensorStateCallback {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 174;
    static constexpr int kHelpTopic = 37;

    explicit CDevicesView(QWidget* parent = nullptr);
    ~CDevicesView() override;

    // The view while it lives; null otherwise.
    static CDevicesView* GetInstance();

    // The channels view's request to show one band or channel: the panel selects it (and
    // clears the age-out time) and the view restarts when anything changed.
    void FilterByChannel(const BBCChannelizationID& channel);
    // The devices heard on a channel at a time (0: now), strongest (sortKind 1) or busiest (0)
    // first; empty unless the view is open and started.
    static QString GetChannelDevicesText(const BBCChannelizationID& channel, std::int64_t time, int sortKind);

    // --- CBaseView
    int HelpTopic() const override { return kHelpTopic; }

private:
    BSensorStateMachine::Registration m_registration;
};
