#pragma once
// The sensor state machine's collaborators, each behind a small interface so that the machine
// runs against fakes in tests and against the console's services in the program.

#include <QString>
#include <QStringList>

#include <cstdint>

class AlertDefaultsPort;
class BBCManager;
class BLocalSettings;
class Kestor;
class NetworkCategoriesPort;
class BSpectrumViewPort;
namespace format {
class DisplayTimeZone;
}

// The session holder: the one current session, opened, replaced and closed by the machine only.
class SensorSessionHolder {
public:
    virtual ~SensorSessionHolder() = default;

    // The current session or null.
    virtual Kestor* Session() const = 0;
    // 1 when a session is already open (kept), 0 when opened, -1 when none could be opened.
    // An empty path opens the live session.
    virtual int OpenSession(const QString& playbackFile) = 0;
    virtual void CloseSession() = 0;
    // Makes the instant replay current: 0, or -1 with the live session kept.
    virtual int EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles) = 0;
    // The last play-back session opened a recording that had been left unfinished and was
    // completed as it opened.
    virtual bool OpenedUnfinishedRecording() const { return false; }
    // Of that recording, the kinds of data it lacks because their stream files were missing.
    virtual QStringList UnfinishedRecordingMissingKinds() const { return {}; }

    // The console's holder (BKestorPtr).
    static SensorSessionHolder& Program();
};

// The band and channel manager's part in a session start and end.
class SensorMonitoringPort {
public:
    virtual ~SensorMonitoringPort() = default;

    // Reloads the definitions and sets up monitoring on the open session; alreadyStarted: the
    // sensor was started before (nothing is asked of it again).
    virtual bool SetupMonitoring(bool alreadyStarted) = 0;
    virtual int GetMonitoredBandCount() const = 0;
    // The session is about to end.
    virtual void HandleSessionEnd() = 0;

    // The program's manager (BBCManager::GetInstance at each call).
    static SensorMonitoringPort& Program();
};

// The user interface while an operation runs.
class SensorStateUi {
public:
    virtual ~SensorStateUi() = default;

    // Runs the pending window messages except user input.
    virtual void PumpMessages() = 0;
    // Nested: the wait cursor shows from the first Begin to the matching last End.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// Where the machine finds the two spectrum view windows (view commands 32807 and 32808).
class SpectrumViewSource {
public:
    virtual ~SpectrumViewSource() = default;
    // The spectrum view of the open window of that command, or null when none is open.
    virtual BSpectrumViewPort* GetSpectrumView(std::uint32_t viewCommand) = 0;
};

// Everything the machine borrows; each must outlive it. Null members: no UI (nothing pumped,
// no cursor), no spectrum views, the installed alert defaults, no network categories.
struct SensorStatePorts {
    SensorSessionHolder* holder = nullptr;
    SensorMonitoringPort* monitoring = nullptr;
    BLocalSettings* store = nullptr;
    SensorStateUi* ui = nullptr;
    SpectrumViewSource* views = nullptr;
    format::DisplayTimeZone* timeZone = nullptr;
    AlertDefaultsPort* alertDefaults = nullptr;
    NetworkCategoriesPort* networkCategories = nullptr;
    // The console's file version: major, minor, build, revision as 16-bit fields, high to low.
    std::uint64_t fileVersion = 0;

    // The program's holder, manager, settings store and time zone, and the project's version;
    // UI, views and network categories stay null for the shell to fill.
    static SensorStatePorts Program();
};

// The project version as the header tag of recordings.
std::uint64_t ConsoleFileVersion();

// The holder port on the console's session holder (BKestorPtr).
class BKestorHolder final : public SensorSessionHolder {
public:
    Kestor* Session() const override;
    int OpenSession(const QString& playbackFile) override;
    void CloseSession() override;
    int EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles) override;
    bool OpenedUnfinishedRecording() const override;
    QStringList UnfinishedRecordingMissingKinds() const override;
};

// The monitoring port on a band and channel manager (borrowed), or on the program's manager
// (looked up at each call) when none is given.
class BBCMonitoring final : public SensorMonitoringPort {
public:
    explicit BBCMonitoring(BBCManager* manager = nullptr) : m_manager(manager) {}
    bool SetupMonitoring(bool alreadyStarted) override;
    int GetMonitoredBandCount() const override;
    void HandleSessionEnd() override;

private:
    BBCManager* manager() const;
    BBCManager* m_manager;
};
