#pragma once
// One client's 802.11 monitor: BSS records as access points on its monitored channels come
// and go, the access points' own records and their stations' records at once and then every
// record period, the NIC status every third period, and the activity events of its detection
// channels.

#include "Message.h"
#include "RadioScene.h"
#include "StreamTable.h"

#include <cstdint>
#include <map>
#include <vector>

namespace brevind {

class WifiReporter {
public:
    std::vector<Message> poll(const RadioScene& scene, SceneTime now, const WifiMonitorState& monitor,
                              std::uint8_t nics);
    // When poll next has something to send on its own schedule; -1 while idle.
    SceneTime nextDue() const;

private:
    void reportBsss(const RadioScene& scene, SceneTime now, const WifiMonitorState& monitor, std::vector<Message>& out);
    void reportRecords(const RadioScene& scene, SceneTime now, SceneTime period, std::vector<Message>& out);
    void reportChannels(const RadioScene& scene, SceneTime now, const WifiMonitorState& monitor, bool update,
                        std::vector<Message>& out);

    std::map<std::size_t, std::uint32_t> bssUp_;  // access point told up, with its appearance
    std::map<std::uint32_t, bool> channelsActive_;  // detection channel (kHz): told active
    SceneTime period_ = 0;
    SceneTime nextRecords_ = -1;
    SceneTime nextNicStatus_ = -1;
};

}  // namespace brevind
