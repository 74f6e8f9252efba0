/*
 * Compares the scene with what the client has already been told and emits the events that close
 * the gap. Each poll matches every loaded template against every device, marks the pairs that are
 * heard, and then sends Down for remembered pairs left unmarked. The memory is keyed by template
 * and device, so a device that two templates describe is reported once for each. Retiring a
 * template sends its Downs at once, without needing the scene.
 */
#include "InterfererTracker.h"

#include <algorithm>
#include <set>

namespace brevind {

namespace {

constexpr SceneTime DEFAULT_PERIOD_US = 60 * SCENE_SECOND;
constexpr SceneTime MIN_PERIOD_US = 100000;

// A period of 0 means the template sets none and takes the default; others are raised to the
// minimum, so 20000 becomes 100000.
SceneTime periodOf(const LoadedTemplate& t) {
    return t.periodUs == 0 ? DEFAULT_PERIOD_US : std::max<SceneTime>(MIN_PERIOD_US, t.periodUs);
}

// Devices with an address, a device type or two transmitters need the tag form.
bool usesTagForm(const SceneDevice& device) {
    // A secondLevelDbm of 0 stands for no second transmitter.
    return !device.address.empty() || device.deviceType >= 0 || device.secondLevelDbm != 0;
}

// Any overlap counts, touching edges included. With no monitored bands the answer is false, so
// nothing is reported.
bool inMonitoredBand(const DeviceReport& report, std::span<const MonitoredBand> bands) {
    return std::any_of(bands.begin(), bands.end(), [&](const MonitoredBand& b) {
        return b.leftKHz() <= report.highKHz && b.rightKHz() >= report.lowKHz;
    });
}

// One entry per template range, in template order. A template without ranges gives an empty list,
// and the event then carries no channel set.
std::vector<bool> channelsHeard(const DeviceReport& report, const LoadedTemplate& t) {
    std::vector<bool> channels;
    for (const FrequencyRange& range : t.ranges)
        channels.push_back(range.meets(report.lowKHz, report.highKHz));
    return channels;
}

}  // namespace

// All events share one counter, the first getting 1, so they should be sent in the order they are
// built. The form comes from told, fixed at the Up, so a Down matches it even when no device is
// passed.
Message InterfererTracker::event(const Told& told, std::uint32_t templateId, InterfererEvent what,
                                 const DeviceReport* report, const SceneDevice* device, std::vector<bool> channels) {
    InterfererEventFacts facts;
    facts.deviceId = told.deviceId;
    facts.templateId = templateId;
    facts.sequence = ++sequence_;
    facts.event = what;
    facts.report = report;
    facts.channels = std::move(channels);
    if (device) {
        facts.deviceType = device->deviceType;
        facts.address = device->address;
    }
    return told.tagForm ? interfererTagMessage(facts) : interfererFlagMessage(facts);
}

std::vector<Message> InterfererTracker::poll(const RadioScene& scene, SceneTime now,
                                             std::span<const LoadedTemplate> templates,
                                             std::span<const MonitoredBand> bands) {
    std::vector<Message> out;
    std::set<Key> heard;
    const std::vector<SceneDevice>& devices = scene.devices();
    for (const LoadedTemplate& t : templates) {
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (!describes(t.body, devices[i]))
                continue;
            const Presence presence = scene.devicePresence(i, now);
            if (!presence.onAir)
                continue;
            const DeviceReport report = scene.deviceReport(i, now);
            std::vector<bool> channels = channelsHeard(report, t);
            // A template that names no channels accepts the device on any of them.
            const bool onChannel = t.ranges.empty() || std::find(channels.begin(), channels.end(), true) != channels.end();
            const std::uint32_t id = RadioScene::deviceId(i, presence.appearance);
            const Key key{t.id, i};
            auto it = told_.find(key);
            if (it != told_.end() && it->second.deviceId != id) {
                // Gone and back between two looks: a new appearance.
                out.push_back(event(it->second, t.id, InterfererEvent::Down, nullptr, &devices[i], {}));
                // Forgetting the old appearance lets the code below send an Up for the new one in
                // this same poll, after the Down.
                told_.erase(it);
                it = told_.end();
            }
            // The pair stays out of heard, so if the client knew of it, the last pass sends its
            // Down.
            if (!onChannel || !inMonitoredBand(report, bands))
                continue;
            heard.insert(key);
            if (it == told_.end()) {
                Told told{id, now, report.transmitters.size(), usesTagForm(devices[i])};
                out.push_back(event(told, t.id, InterfererEvent::Up, &report, &devices[i], std::move(channels)));
                told_.emplace(key, told);
            } else if (now - it->second.lastReport >= periodOf(t) ||
                       it->second.transmitters != report.transmitters.size()) {
                // A change of transmitters also restarts the period, so the next regular Update is
                // due a full period after this one.
                it->second.lastReport = now;
                it->second.transmitters = report.transmitters.size();
                out.push_back(event(it->second, t.id, InterfererEvent::Update, &report, &devices[i], std::move(channels)));
            }
        }
    }
    // Catches every reason for leaving at once: off the air, out of band or off channel, or a
    // template no longer in the list. The key's index is used on the present device list, so the
    // scene must keep its devices in place.
    for (auto it = told_.begin(); it != told_.end();) {
        if (heard.count(it->first)) {
            ++it;
            continue;
        }
        out.push_back(event(it->second, it->first.first, InterfererEvent::Down, nullptr, &devices[it->first.second], {}));
        it = told_.erase(it);
    }
    return out;
}

std::vector<Message> InterfererTracker::retire(std::uint32_t templateId) {
    std::vector<Message> out;
    for (auto it = told_.begin(); it != told_.end();) {
        if (it->first.first != templateId) {
            ++it;
            continue;
        }
        // Without a device the Down carries neither address nor device type. The entry goes too,
        // so a later poll does not send a second Down.
        out.push_back(event(it->second, templateId, InterfererEvent::Down, nullptr, nullptr, {}));
        it = told_.erase(it);
    }
    return out;
}

}  // namespace brevind
