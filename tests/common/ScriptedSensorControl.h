#pragma once
// A SensorControl that answers from a script: each GoLive, BeginPlayback, StartRecording or
// InstantReplay takes the next result (0 when the script is empty) and a 0 moves to the state
// given with it. Every call is recorded as a line ("GoLive 10.0.0.1 ext", "BeginPlayback a.qrd",
// "Disconnect forced", "StartRecording a.qrd 2 500", "Pause 1", "Jump 12").
#include "session/SensorControl.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <ostream>
#include <utility>

// Readable call lists in test failures.
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '"' << list.join(QStringLiteral(" | ")).toStdString() << '"';
}

namespace testcommon {

class ScriptedSensorControl : public SensorControl {
public:
    static constexpr int kIdle = 0;
    static constexpr int kLive = 1;
    static constexpr int kRecording = 2;
    static constexpr int kPlayback = 3;

    // The next start gives result; on 0 the state becomes stateOnSuccess (by default live
    // after GoLive, play-back after BeginPlayback).
    void Script(int result, int stateOnSuccess = -1) { m_script.emplace_back(result, stateOnSuccess); }

    int GoLive(const QString& address, bool externalAntenna) override
    {
        calls << QStringLiteral("GoLive %1%2").arg(address.isEmpty() ? QStringLiteral("local") : address,
                                                   externalAntenna ? QStringLiteral(" ext") : QString());
        return next(kLive);
    }
    int BeginPlayback(const QString& file) override
    {
        calls << QStringLiteral("BeginPlayback %1").arg(file);
        return next(kPlayback);
    }
    int Disconnect(bool forced) override
    {
        calls << (forced ? QStringLiteral("Disconnect forced") : QStringLiteral("Disconnect"));
        state = kIdle;
        return 0;
    }
    int Restart() override
    {
        calls << QStringLiteral("Restart");
        return restartResult;
    }
    int GetState() const override { return state; }
    QString GetHolder() const override { return holder; }
    int GetKeptSensorMode() const override { return keptMode; }
    bool GetKeptPromptAtStartup() const override { return keptPrompt; }
    QString GetRecordingFile() const override { return recordingFile; }
    bool IsSlave() const override { return slave; }
    int GetSensorType() const override { return sensorType; }
    int StartRecording(const QString& file, int stopCriterion, int stopParameter) override
    {
        calls << QStringLiteral("StartRecording %1 %2 %3").arg(file).arg(stopCriterion).arg(stopParameter);
        return next(kRecording);
    }
    int Pause(bool pause) override
    {
        calls << QStringLiteral("Pause %1").arg(pause ? 1 : 0);
        paused = pause;
        return 0;
    }
    int Jump(int seconds) override
    {
        calls << QStringLiteral("Jump %1").arg(seconds);
        return 0;
    }
    int InstantReplay(int seconds) override
    {
        calls << QStringLiteral("InstantReplay %1").arg(seconds);
        const int result = next(kPlayback);
        instantReplay = result == 0;
        return result;
    }
    int SaveReplay(const QString& file) override
    {
        calls << QStringLiteral("SaveReplay %1").arg(file);
        return saveReplayError != 0 ? 1 : 0;
    }
    int GetReplaySaveError() const override { return saveReplayError; }
    bool IsPaused() const override { return paused; }
    bool IsInstantReplay() const override { return state == kPlayback && instantReplay; }
    bool IsPreRecordBufferRunning() const override { return preRecordBuffer; }

    QStringList calls;
    int state = kIdle;
    int restartResult = 0;
    int saveReplayError = 0;  // a SaveReplay fails with it
    QString holder = QStringLiteral("Station 7");
    int keptMode = 0;
    bool keptPrompt = true;
    QString recordingFile;
    bool slave = false;
    int sensorType = 1;  // Wi-Fi
    bool paused = false;
    bool instantReplay = false;
    bool preRecordBuffer = true;

private:
    int next(int defaultState)
    {
        if (m_script.empty()) {
            state = defaultState;
            return 0;
        }
        const auto [result, stateOnSuccess] = m_script.front();
        m_script.pop_front();
        if (result == 0) {
            state = stateOnSuccess < 0 ? defaultState : stateOnSuccess;
        }
        return result;
    }

    std::deque<std::pair<int, int>> m_script;
};

}  // namespace testcommon
