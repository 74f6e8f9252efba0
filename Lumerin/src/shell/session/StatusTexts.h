#pragma once
// The status bar's texts and indicator list, computed from plain facts so that every case can
// be checked without a window.
#include <QString>

#include <cstdint>
#include <vector>

struct StatusBand {
    std::uint64_t startHz = 0;
    std::uint64_t endHz = 0;
};

struct StatusFacts {
    int state = 0;  // the state machine's state
    bool paused = false;  // play-back paused
    int sensorMode = 0;
    QString remoteAddress;
    bool slave = false;
    int sensorType = 0;          // 1 Wi-Fi
    std::int64_t elapsedSeconds = 0;  // data time - session start
    bool wifiSupported = false;
    bool hasWifiNic = false;
    std::vector<StatusBand> bands;  // monitored, in the manager's order
};

struct StatusTexts {
    QString state;
    QString sensor;
    QString sensorType;
    QString elapsed;
    QString wifiWarning;  // empty: no pane
    QString bands;
    QString trace;        // the adapter's trace line
};

// Indicator ids, in the bar's order (0 is the stretching message pane).
constexpr int kIndicatorMessage = 0;
constexpr int kIndicatorBands = 1005;
constexpr int kIndicatorWifi = 61216;
constexpr int kIndicatorState = 32840;
constexpr int kIndicatorSlave = 32884;
constexpr int kIndicatorSensor = 32775;
constexpr int kIndicatorElapsed = 672;
constexpr int kIndicatorSensorType = 302;

StatusTexts BuildStatusTexts(const StatusFacts& facts);
// The indicators shown for these texts and a slave flag.
std::vector<int> StatusIndicators(const StatusTexts& texts, bool slave);
