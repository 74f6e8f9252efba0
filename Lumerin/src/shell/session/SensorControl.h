#pragma once
// What session start and the recording controls need of the sensor state machine: its
// operations and the facts the dialogs show. The program's form forwards to BSensorStateMachine; tests script a fake.
#include <QString>

class BSensorStateMachine;

class SensorControl {
public:
    virtual ~SensorControl() = default;
    // An empty address is the local sensor.
    virtual int GoLive(const QString& address, bool externalAntenna) = 0;
    virtual int BeginPlayback(const QString& file) = 0;
    virtual int Disconnect(bool forced) = 0;
    virtual int Restart() = 0;
    virtual int GetState() const = 0;
    virtual QString GetHolder() const = 0;
    // What the machine kept when play-back began, and the file playing.
    virtual int GetKeptSensorMode() const = 0;
    virtual bool GetKeptPromptAtStartup() const = 0;
    virtual QString GetRecordingFile() const = 0;
    // A session on the sensor of another console; the sensor type (BSensorStateMachine's).
    virtual bool IsSlave() const = 0;
    virtual int GetSensorType() const = 0;
    // Recording, play-back and instant replay.
    virtual int StartRecording(const QString& file, int stopCriterion, int stopParameter) = 0;
    virtual int Pause(bool paused) = 0;
    virtual int Jump(int seconds) = 0;
    virtual int InstantReplay(int seconds) = 0;
    virtual int SaveReplay(const QString& file) = 0;
    // The system error that kept the last SaveReplay from keeping the replay; 0 for none.
    virtual int GetReplaySaveError() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsInstantReplay() const = 0;
    // The live session's pre-record buffer runs: instant replay has something to play.
    virtual bool IsPreRecordBufferRunning() const = 0;
};

// Goes live on a stored sensor mode (0 local, 1 local with the external antenna, 2 remote at
// the address). A remote mode without an address gives kRemoteUnreachable without trying: an
// empty address would start the local sensor in place of the remote one.
constexpr int kRemoteUnreachable = 3;
int GoLiveOnMode(SensorControl& sensor, int mode, const QString& address);

class StateMachineSensorControl final : public SensorControl {
public:
    explicit StateMachineSensorControl(BSensorStateMachine& machine) : m_machine(machine) {}
    int GoLive(const QString& address, bool externalAntenna) override;
    int BeginPlayback(const QString& file) override;
    int Disconnect(bool forced) override;
    int Restart() override;
    int GetState() const override;
    QString GetHolder() const override;
    int GetKeptSensorMode() const override;
    bool GetKeptPromptAtStartup() const override;
    QString GetRecordingFile() const override;
    bool IsSlave() const override;
    int GetSensorType() const override;
    int StartRecording(const QString& file, int stopCriterion, int stopParameter) override;
    int Pause(bool paused) override;
    int Jump(int seconds) override;
    int InstantReplay(int seconds) override;
    int SaveReplay(const QString& file) override;
    int GetReplaySaveError() const override;
    bool IsPaused() const override;
    bool IsInstantReplay() const override;
    bool IsPreRecordBufferRunning() const override;

private:
    BSensorStateMachine& m_machine;
};
