#pragma once
// What the console works on: the sensor mode, the start-up check, the remote address and the
// recording file, and where the set-up dialog takes its first values from.
#include <QString>

struct SensorChoice {
    // Sensor modes as stored in the local settings.
    static constexpr int kLocalDefaultAntenna = 0;
    static constexpr int kLocalExternalAntenna = 1;
    static constexpr int kRemote = 2;
    static constexpr int kPlayback = 3;

    int mode = kLocalDefaultAntenna;
    bool startupCheck = false;  // checked: no set-up dialog at the next start-up
    QString address;            // dotted IPv4 or empty
    QString file;               // recording path

    bool operator==(const SensorChoice&) const = default;
};

// The facts the set-up dialog loads its choice from.
struct SensorSetupContext {
    bool debug = false;
    bool commandLineFile = false;
    bool remoteAllowed = false;  // template 177 with the remote radio, else 150
    // Stored choice.
    int storedMode = SensorChoice::kLocalDefaultAntenna;
    QString storedAddress;
    QString storedFile;
    bool promptAtStartup = true;
    // During play-back: what the state machine kept when it began, and the file playing.
    bool playback = false;
    int keptMode = SensorChoice::kLocalDefaultAntenna;
    bool keptPromptAtStartup = true;
    QString playingFile;
};

SensorChoice LoadSensorChoice(const SensorSetupContext& context);
