/*
 * Gives the mocked session default actions that read and write `canned`, so that calls affect each
 * other: starting raises the status, monitoring fills the band list, and the band list decides
 * which channels a band has. The constructor installs the actions. They keep `this` and look at
 * `canned` when called, so a change a test makes to it shows in the next call. The list copies of
 * bands, channels and classifiers share one bounded helper.
 */
#include "common/FakeKestor.h"

#include "common/FakeDeviceBuffers.h"

#include <algorithm>

namespace testcommon {

namespace {

constexpr unsigned kBandPoints = 256;
constexpr unsigned kBandUpdateMs = 1000;
constexpr int kMinRefLevel = -100;
constexpr int kMaxRefLevel = 0;
constexpr int kStatusStarted = 3;
constexpr int kStatusMonitoring = 4;
// A start result that raises the status just as 0 does, although the caller still gets 31 back.
constexpr int kSensorAlreadyStarted = 31;

// Copies the first records up to max and returns how many were written: five records and max 3
// give 3. A negative max counts as 0, and a null out gives 0 rather than the number available.
template <typename Record>
int CopyOut(const std::vector<Record>& records, Record* out, int max)
{
    const int count = std::min(static_cast<int>(records.size()), std::max(max, 0));
    if (out)
        std::copy_n(records.begin(), count, out);
    return out ? count : 0;
}

}  // namespace

FakeKestor::FakeKestor()
{
    // Only the sensor's own bands are filled in; the monitored bands stay empty until monitorBands
    // runs.
    canned.sensorBands = {
        kestor::RfRange(2'400'000'000, 2'500'000'000, u"2.4 GHz"),
        kestor::RfRange(4'900'000'000, 5'900'000'000, u"5 GHz"),
    };
    InstallCannedBehaviours();
}

FakeKestor::~FakeKestor() = default;

// The pointer leads into canned.monitoredBands, so it holds only until that vector changes, as in
// monitorBands, ceaseMonitoring or stopSensor. An unknown id gives null.
kestor::MonitoredBand* FakeKestor::FindBand(int bandId)
{
    auto band = std::find_if(canned.monitoredBands.begin(), canned.monitoredBands.end(),
                             [bandId](const kestor::MonitoredBand& b) { return b.id == bandId; });
    return band == canned.monitoredBands.end() ? nullptr : &*band;
}

// Works out the channels of a band by frequency at each call, since a channel stores no band id.
// An unknown band gives an empty list.
std::vector<Channel> FakeKestor::ChannelsOf(int bandId)
{
    std::vector<Channel> inBand;
    if (const kestor::MonitoredBand* band = FindBand(bandId)) {
        for (const Channel& channel : canned.channels) {
            // The channel must lie wholly inside the band, edges included: in a band of 2.4 to 2.5
            // GHz, 2.401 to 2.423 GHz counts and 2.49 to 2.51 GHz does not.
            if (channel.lowHz >= band->lowHz && channel.highHz <= band->highHz)
                inBand.push_back(channel);
        }
    }
    return inBand;
}

void FakeKestor::InstallCannedBehaviours()
{
    // Device buffers of a sensor that hears nothing yet; each deletes itself on close.
    ON_CALL(*this, openBssBuffer).WillByDefault([](NotificationCallback*) -> BssBuffer* { return new FakeBssBuffer; });
    ON_CALL(*this, openInterfererBuffer).WillByDefault([](NotificationCallback*) -> InterfererBuffer* {
        return new FakeInterfererBuffer;
    });
    ON_CALL(*this, getStatus).WillByDefault([this] { return canned.status; });
    ON_CALL(*this, startSensor).WillByDefault([this](bool* isMaster, const char16_t*, char16_t**) {
        if (isMaster)
            *isMaster = canned.isMaster;
        // The max keeps a monitoring session at 4 when it is started again. Other results leave
        // the status alone, though isMaster has been written by then.
        if (canned.startSensorResult == 0 || canned.startSensorResult == kSensorAlreadyStarted)
            canned.status = std::max(canned.status, kStatusStarted);
        return canned.startSensorResult;
    });
    // Bands and channels go together with the status, so after a new start the band ids begin at 0
    // and the channel ids at 1 again.
    ON_CALL(*this, stopSensor).WillByDefault([this] {
        canned.monitoredBands.clear();
        canned.channels.clear();
        canned.status = 2;
    });
    ON_CALL(*this, getSensorBandCount).WillByDefault([this] { return static_cast<int>(canned.sensorBands.size()); });
    ON_CALL(*this, cpySensorBands).WillByDefault([this](kestor::RfRange* out, int max) {
        return CopyOut(canned.sensorBands, out, max);
    });
    ON_CALL(*this, monitorBands).WillByDefault([this](const kestor::RfRange* ranges, int count) {
        // A refused request returns before the clear, so the earlier bands and the status stay.
        if (!canned.monitorBandsResult)
            return false;
        // Each accepted request replaces the whole list, and an id may then stand for another
        // range than before: id -1 is the second range of the latest call.
        canned.monitoredBands.clear();
        for (int i = 0; i < count; ++i) {
            canned.monitoredBands.emplace_back(-i, kBandPoints, kBandUpdateMs, kMinRefLevel, kMaxRefLevel,
                                               canned.resolutionBwHz, ranges[i].lowHz, ranges[i].highHz,
                                               ranges[i].name);
        }
        // The status can go straight from 2 to 4, as no earlier startSensor is required. An empty
        // request clears the bands but leaves the status unchanged.
        if (count > 0)
            canned.status = std::max(canned.status, kStatusMonitoring);
        return true;
    });
    ON_CALL(*this, getMonitoredBandCount).WillByDefault([this] {
        return static_cast<int>(canned.monitoredBands.size());
    });
    ON_CALL(*this, cpyMonitoredBands).WillByDefault([this](kestor::MonitoredBand* out, int max) {
        return CopyOut(canned.monitoredBands, out, max);
    });
    ON_CALL(*this, getMonitoredBand).WillByDefault([this](int bandId) { return FindBand(bandId); });
    ON_CALL(*this, ceaseMonitoring).WillByDefault([this](int bandId) {
        // The remaining bands keep their ids, so the ids can have gaps afterwards. The status
        // falls to 3 only when no band is left and it was at least 4; an idle session stays at 2.
        std::erase_if(canned.monitoredBands, [bandId](const kestor::MonitoredBand& b) { return b.id == bandId; });
        if (canned.monitoredBands.empty() && canned.status >= kStatusMonitoring)
            canned.status = kStatusStarted;
    });
    ON_CALL(*this, getBandResBw).WillByDefault([this](int bandId, std::uint64_t* out) {
        const kestor::MonitoredBand* band = FindBand(bandId);
        if (band && out)
            *out = band->resolutionBwHz;
        // The result tells whether the band exists, even when out is null and nothing was written.
        return band != nullptr;
    });
    ON_CALL(*this, addChannel).WillByDefault([this](int number, std::int64_t lowHz, std::int64_t highHz,
                                                    const char16_t* name) {
        // The id comes from the list's size: with two channels held, the next gets id 3. Ids stay
        // unique as long as channels are only appended or all cleared at once.
        canned.channels.emplace_back(static_cast<int>(canned.channels.size()) + 1, number, lowHz, highHz, name);
    });
    ON_CALL(*this, getMonitoredChannelCount).WillByDefault([this] {
        return static_cast<int>(canned.channels.size());
    });
    ON_CALL(*this, cpyMonitoredChannels).WillByDefault([this](Channel* out, int max) {
        return CopyOut(canned.channels, out, max);
    });
    ON_CALL(*this, getBandChannelCount).WillByDefault([this](int bandId) {
        return static_cast<int>(ChannelsOf(bandId).size());
    });
    ON_CALL(*this, cpyBandChannels).WillByDefault([this](int bandId, Channel* out, int max) {
        // The temporary list lives until CopyOut has returned, so its records are copied in time.
        return CopyOut(ChannelsOf(bandId), out, max);
    });
    ON_CALL(*this, getCaptureInfo).WillByDefault([this](CaptureInfo* out) {
        if (out && canned.captureInfoAvailable)
            *out = canned.captureInfo;
        // A null out gives false as well, and on false the caller's record is untouched.
        return out && canned.captureInfoAvailable;
    });
    ON_CALL(*this, getCurrentTime).WillByDefault([this] { return canned.captureInfo.currentTime; });
    ON_CALL(*this, getStartTime).WillByDefault([this] { return canned.captureInfo.sessionStartTime; });
    ON_CALL(*this, isWifiSupported).WillByDefault([this] { return canned.wifiSupported; });
    ON_CALL(*this, hasWifiNic).WillByDefault([this] { return canned.hasWifiNic; });
    ON_CALL(*this, startFifo).WillByDefault(::testing::Return(true));
    ON_CALL(*this, setAntenna).WillByDefault(::testing::Return(true));
    ON_CALL(*this, saveReplayAs).WillByDefault(::testing::Return(true));
    ON_CALL(*this, getClassifierCount).WillByDefault([this] { return static_cast<int>(canned.classifiers.size()); });
    ON_CALL(*this, cpyClassifiers).WillByDefault([this](kestor::Classifier* out, int max) {
        return CopyOut(canned.classifiers, out, max);
    });
    ON_CALL(*this, getClassifier).WillByDefault([this](int id) -> kestor::Classifier* {
        // templateId is unsigned, so the id is converted first; the labels map is searched with
        // the same conversion.
        const auto found = std::find_if(canned.classifiers.begin(), canned.classifiers.end(),
                                        [id](const kestor::Classifier& c) { return c.templateId == static_cast<std::uint32_t>(id); });
        return found == canned.classifiers.end() ? nullptr : &*found;
    });
    ON_CALL(*this, cpyClassifierLabels).WillByDefault([this](int id, char16_t (*labels)[32], int max) {
        // This goes through the mocked method, so a test's own getClassifier applies here too, and
        // the call counts towards an expectation set on it.
        const kestor::Classifier* classifier = getClassifier(id);
        const auto found = canned.classifierLabels.find(static_cast<std::uint32_t>(id));
        if (classifier == nullptr || found == canned.classifierLabels.end() || labels == nullptr)
            return 0;
        // The smallest of three limits wins: four labels, max 10 and a deviceLabelCount of 3 give
        // 3.
        const int count = std::min({static_cast<int>(found->second.size()), std::max(max, 0),
                                    static_cast<int>(classifier->deviceLabelCount)});
        for (int i = 0; i < count; ++i) {
            const std::u16string& label = found->second[static_cast<std::size_t>(i)];
            // A row holds 32 units, so a label is cut to 31 to leave room for the terminator.
            const std::size_t units = std::min<std::size_t>(label.size(), 31);
            std::copy_n(label.begin(), units, labels[i]);
            labels[i][units] = u'\0';
        }
        return count;
    });
    ON_CALL(*this, getDeviceCategoryCount).WillByDefault([this] { return static_cast<int>(canned.categoryNames.size()); });
    ON_CALL(*this, cpyDeviceCategories).WillByDefault([this](kestor::DeviceCategory* out, int max) {
        int copied = 0;
        // The map runs in ascending id order, so a small max keeps the categories with the lowest
        // ids.
        for (const auto& [id, name] : canned.categoryNames) {
            if (out == nullptr || copied >= max)
                break;
            kestor::DeviceCategory& category = out[copied++];
            category.id = static_cast<std::uint32_t>(id);
            // A long name is cut so that the terminator still fits in the fixed array.
            const std::size_t units = std::min<std::size_t>(name.size(), kestor::DeviceCategory::NAME_UNITS - 1);
            std::copy_n(name.begin(), units, category.name);
            category.name[units] = u'\0';
        }
        return copied;
    });
    ON_CALL(*this, getDeviceCategoryName).WillByDefault([this](int id) -> const char16_t* {
        const auto found = canned.categoryNames.find(id);
        // The text belongs to the map's entry and lasts until that entry is changed or removed;
        // adding other categories does not disturb it.
        return found == canned.categoryNames.end() ? nullptr : found->second.c_str();
    });
}

}  // namespace testcommon

// Supplies the code that the header's extern template declaration tells other files not to
// generate, so this file has to be linked with them.
template class ::testing::NiceMock<testcommon::FakeKestor>;
