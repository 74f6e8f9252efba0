#pragma once
// A recording file opened for reading: its checks, its whole header as records of the
// protocol library, the embedded settings and configuration files extracted into a folder of
// the reader's own, and the index of its stream sections. The recording page reads the header
// fields directly, so their order below is part of the interface.

#include <Kestor/KestorTypes.h>
#include <Sarn/SarnRecords.h>
#include <Sarn/SarnTypes.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestor {

class PlaybackController;
class PrivateTempFolder;

// Results of opening a recording, after the protocol library's own results 0-18.
constexpr sarn::OpenStatus OPEN_PLAYBACK_FAILED = static_cast<sarn::OpenStatus>(19);
constexpr sarn::OpenStatus OPEN_PLAYBACK_FILE_MISSING = static_cast<sarn::OpenStatus>(20);
constexpr sarn::OpenStatus OPEN_PLAYBACK_FILE_BUSY = static_cast<sarn::OpenStatus>(21);
constexpr sarn::OpenStatus OPEN_PLAYBACK_NOT_A_RECORDING = static_cast<sarn::OpenStatus>(22);
constexpr sarn::OpenStatus OPEN_PLAYBACK_VERSION_TOO_NEW = static_cast<sarn::OpenStatus>(23);
constexpr sarn::OpenStatus OPEN_PLAYBACK_FILE_CORRUPT = static_cast<sarn::OpenStatus>(24);

// Bit 0 of a recording's session flags: the session was opened as the sensor's master.
constexpr std::uint32_t SESSION_FLAG_MASTER = 1;

}  // namespace kestor

// A recorded classifier. Play-back never loads templates: the four operations do nothing.
class KESTOR_EXPORT PlaybackClassifier : public Classifier {
public:
    PlaybackClassifier() = default;
    bool unload() override;
    bool load() override;
    bool setPeriod(unsigned secs) override;
    bool setOption(bool option) override;
};

// A recorded radio band of the sensor; monitoring it hands out a recorded monitored band.
class KESTOR_EXPORT PlaybackRadioBand : public RadioBand {
public:
    PlaybackRadioBand() = default;
    MonitoredBand* beginMonitoring(SarnMonBandRequest* request) override;

    kestor::PlaybackController* controller = nullptr;  // set when play-back opens the recording
};

// A recorded monitored band; its streams are the play-back controller's.
class KESTOR_EXPORT PlaybackMonitoredBand : public MonitoredBand {
public:
    PlaybackMonitoredBand() = default;
    SarnStream* createStream(SarnStreamRequest* request) override;
    // The recording owns the band: closing it leaves it in place.
    bool close() override;
    bool setAntenna(sarn::AntennaSelect antenna) override;
    sarn::AntennaSelect getAntenna() override;

    kestor::PlaybackController* controller = nullptr;  // set when play-back opens the recording
};

// Where one stream section lies in the file.
struct RecordedSection {
    std::uint32_t stateLength = 0;
    std::uint32_t statePosition = 0;
    std::uint32_t messageCount = 0;
    std::uint32_t firstMessagePosition = 0;
    std::uint32_t endPosition = 0;  // the first byte after the section
    bool operator==(const RecordedSection&) const = default;
};

class KESTOR_EXPORT PlaybackData {
public:
    // Keeps the path; opens nothing.
    explicit PlaybackData(const char16_t* path);
    // Closes the file and removes the files this reader extracted.
    virtual ~PlaybackData();
    PlaybackData(const PlaybackData&) = delete;
    PlaybackData& operator=(const PlaybackData&) = delete;

    // Opens and checks the recording and loads its header: 0, or one of the results 19-24
    // above, each after its log line. A second call only repeats the first result.
    sarn::OpenStatus parseHeader();

    std::int16_t majorVersion = 0;  // read by the recording page
    std::int16_t minorVersion = 0;  // read by the recording page
    std::u16string recordingPath;
    // The extracted settings file: the reader's folder + the recording's file name + ".xml";
    // empty until extracted.
    std::u16string settingsCopyPath;
    std::FILE* file = nullptr;  // open from a successful parseHeader on
    kestor::time32 sessionStartTime = 0;
    kestor::time32 recordStartTime = 0;  // read by the recording page
    kestor::time32 stopTime = 0;         // read by the recording page
    std::int32_t sizeKB = 0;             // (bytes + 512) / 1024; read by the recording page
    std::int32_t secondsWestOfUtc = -1;  // -1 without a time-zone block; read by the recording page
    std::int32_t daylightFlag = 0;       // read by the recording page
    std::int32_t daylightBias = 0;
    std::optional<std::string> standardZoneName;  // 8-bit text as recorded; read by the recording page
    std::optional<std::string> daylightZoneName;  // read by the recording page
    std::uint64_t headerTag = 0;                  // 0 without one; read by the recording page
    // Bit 0: the recorded session was master; files without flags count as master.
    std::uint32_t sessionFlags = kestor::SESSION_FLAG_MASTER;
    std::int32_t clientCount = 0;
    VspClient* clients = nullptr;  // from VspClient::newArray: the first entry's release frees it
    ChannelMap channelMap;         // empty when the file has none
    std::int32_t configFileCount = 0;
    std::vector<std::u16string> configFilePaths;  // where each configuration file was extracted
    SarnVSPConfigParams configParams;
    WifiNICs wifiNics;
    SensorStatus sensorStatus;  // read by the recording page
    std::vector<std::unique_ptr<PlaybackClassifier>> classifiers;
    std::vector<std::unique_ptr<PlaybackRadioBand>> radioBands;
    // Present only when recorded (a session that was not master).
    std::optional<std::vector<std::unique_ptr<PlaybackRadioBand>>> masterRadioBands;
    // Play-back takes bands out, leaving null entries; read by the recording page.
    std::vector<std::unique_ptr<PlaybackMonitoredBand>> monitoredBands;
    std::int32_t monitoredBandCount = 0;  // read by the recording page
    std::map<std::uint32_t, RecordedSection> sectionIndex;

private:
    sarn::OpenStatus parse();
    void removeExtractedFiles();

    std::optional<sarn::OpenStatus> result_;
    std::shared_ptr<kestor::PrivateTempFolder> tempFolder_;
    std::filesystem::path extractionFolder_;
};
