#pragma once
// One client's view of the interferers: which devices of the scene the loaded templates
// classify, which of them the client has been told of, and the Up, Update and Down events
// that keep it current.

#include "Bands.h"
#include "InterfererMessages.h"
#include "Message.h"
#include "RadioScene.h"
#include "Templates.h"

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace brevind {

class InterfererTracker {
public:
    // Up for a device that a loaded template classifies once it is on air inside a monitored
    // band (and, when the template names channels, on one of them); Update every template
    // period and when its transmitters change; Down when it goes away or its template goes.
    std::vector<Message> poll(const RadioScene& scene, SceneTime now, std::span<const LoadedTemplate> templates,
                              std::span<const MonitoredBand> bands);
    // Down for every device of that template the client was told of.
    std::vector<Message> retire(std::uint32_t templateId);

private:
    struct Told {
        std::uint32_t deviceId = 0;
        SceneTime lastReport = 0;
        std::size_t transmitters = 0;
        bool tagForm = false;
    };
    using Key = std::pair<std::uint32_t, std::size_t>;  // template id, scene device

    Message event(const Told& told, std::uint32_t templateId, InterfererEvent what, const DeviceReport* report,
                  const SceneDevice* device, std::vector<bool> channels);

    std::map<Key, Told> told_;
    std::uint32_t sequence_ = 0;
};

}  // namespace brevind
