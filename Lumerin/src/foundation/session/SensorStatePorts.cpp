/*
 * Connects the state machine's ports to the console's own services. The holder has no state: each
 * call goes through a temporary BKestorPtr. The monitoring port forwards to a band and channel
 * manager and copes with having none. SensorStatePorts::Program() gathers these as borrowed
 * pointers; the holder and monitoring objects are function statics, so they last until the program
 * exits.
 */
#include "session/SensorStatePorts.h"

#include "bbc/BBCManager.h"
#include "format/DisplayTimeZone.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"

namespace {

// The project version arrives as compile definitions (see the foundation's CMakeLists).
#if defined(LUMERIN_VERSION_MAJOR) && defined(LUMERIN_VERSION_TWEAK)
constexpr unsigned long long kVersion[] = {LUMERIN_VERSION_MAJOR, LUMERIN_VERSION_MINOR, LUMERIN_VERSION_PATCH,
                                           LUMERIN_VERSION_TWEAK};
#else
constexpr unsigned long long kVersion[] = {0, 0, 0, 0};
#endif

}  // namespace

std::uint64_t ConsoleFileVersion()
{
    std::uint64_t tag = 0;
    // Each round moves the earlier fields up 16 bits: 1, 2, 3, 4 becomes 0x0001000200030004. The
    // mask keeps a field above 65535 from spilling into its neighbour.
    for (const unsigned long long field : kVersion)
        tag = (tag << 16) | (field & 0xFFFFu);
    return tag;
}

Kestor* BKestorHolder::Session() const
{
    return BKestorPtr().Get();
}

int BKestorHolder::OpenSession(const QString& playbackFile)
{
    return BKestorPtr().OpenSession(playbackFile);
}

void BKestorHolder::CloseSession()
{
    BKestorPtr().CloseSession();
}

int BKestorHolder::EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles)
{
    return BKestorPtr().EnterReplay(settingsFile, headerTag, configFiles);
}

bool BKestorHolder::OpenedUnfinishedRecording() const
{
    return BKestorPtr::LastOpenCompletedRecording();
}

QStringList BKestorHolder::UnfinishedRecordingMissingKinds() const
{
    return BKestorPtr::LastOpenMissingKinds();
}

SensorSessionHolder& SensorSessionHolder::Program()
{
    static BKestorHolder holder;
    return holder;
}

BBCManager* BBCMonitoring::manager() const
{
    // The program's manager is looked up afresh and not stored, so one that appears later is
    // found; the result can be null, which each caller checks.
    return m_manager ? m_manager : BBCManager::GetInstance();
}

bool BBCMonitoring::SetupMonitoring(bool alreadyStarted)
{
    // With no manager, set-up reports failure, the band count reads 0 and a session's end does
    // nothing.
    BBCManager* bbc = manager();
    return bbc && bbc->SetupMonitoring(alreadyStarted);
}

int BBCMonitoring::GetMonitoredBandCount() const
{
    const BBCManager* bbc = manager();
    return bbc ? bbc->GetMonitoredBandCount() : 0;
}

void BBCMonitoring::HandleSessionEnd()
{
    if (BBCManager* bbc = manager())
        bbc->HandleKestorShutdown();
}

SensorMonitoringPort& SensorMonitoringPort::Program()
{
    static BBCMonitoring monitoring;
    return monitoring;
}

SensorStatePorts SensorStatePorts::Program()
{
    SensorStatePorts ports;
    ports.holder = &SensorSessionHolder::Program();
    ports.monitoring = &SensorMonitoringPort::Program();
    ports.store = &BLocalSettings::GetInstance();
    ports.timeZone = &format::DisplayTimeZone::GetInstance();
    ports.fileVersion = ConsoleFileVersion();
    return ports;
}
