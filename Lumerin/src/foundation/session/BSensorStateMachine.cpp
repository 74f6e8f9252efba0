/*
 * Moves the program's sensor session between idle, live, recording and playback. Each operation
 * that changes the session traces its call and goes through run, which refuses nested calls and
 * turns exceptions into a result code; the worker inside then picks its steps from m_state. Where
 * one state can be reached only through another, a worker chains steps and checks m_state after
 * each, because the state and not the result code decides whether the next may run. The machine is
 * made on first use with the program's ports, and its destructor ends whatever session is open.
 */
#include "session/BSensorStateMachine.h"

#include "ports/BMessageNotifier.h"
#include "session/SessionEventDispatcher.h"
#include "settings/BLocalSettings.h"
#include "support/Trace.h"

#include <Kestor/Kestor.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

// The ports are kept apart from the machine, so one made after ReleaseInstance gets the same ports
// again until ForgetPorts clears them. The machine pointer is owning.
struct ProgramMachine {
    std::optional<SensorStatePorts> ports;
    BSensorStateMachine* machine = nullptr;
};

ProgramMachine& Program()
{
    static ProgramMachine program;
    return program;
}

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

}  // namespace

// Whatever a worker throws ends here as kFailed. The state is not touched, so it stays as the
// worker left it.
template <typename Worker> int BSensorStateMachine::guarded(Worker worker)
{
    try {
        return worker();
    } catch (...) {
        BTraceLog(true, kTraceStateMachine).Trace("SSM exception caught\n");
        return kFailed;
    }
}

// One public operation: refuses while another runs (an event pumped in its middle may call
// back), holds the session events and shows the wait cursor until it ends.
class BSensorStateMachine::Operation {
public:
    Operation(BSensorStateMachine& machine, bool waitCursor) : m_machine(machine)
    {
        if (machine.m_busy) {
            m_refused = true;
            BTraceLog(true, kTraceStateMachine).Trace("SSM refused: another operation is running\n");
            return;
        }
        machine.m_busy = true;
        m_hold.emplace();
        if (waitCursor && machine.m_ports.ui) {
            machine.m_ports.ui->BeginWaitCursor();
            m_cursor = true;
        }
    }

    ~Operation()
    {
        // A refused operation has taken nothing. Clearing the flag here would open the machine to
        // further calls while the outer operation is still running.
        if (m_refused)
            return;
        // The same ui that began the cursor ends it, since UsePorts does not swap the ports while
        // the machine is busy.
        if (m_cursor)
            m_machine.m_ports.ui->EndWaitCursor();
        // The event hold is a member and so ends after this body; by then the machine no longer
        // counts as busy, and an operation started from that point on is not refused.
        m_machine.m_busy = false;
    }

    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    bool Refused() const { return m_refused; }

private:
    BSensorStateMachine& m_machine;
    bool m_refused = false;
    bool m_cursor = false;
    std::optional<SessionEventHold> m_hold;
};

template <typename Worker> int BSensorStateMachine::run(bool waitCursor, Worker worker)
{
    // A named object, so that the flag, the hold and the cursor last until the worker has
    // returned.
    const Operation operation(*this, waitCursor);
    return operation.Refused() ? kRefused : guarded(worker);
}

BSensorStateMachine& BSensorStateMachine::GetInstance()
{
    ProgramMachine& program = Program();
    if (!program.machine)
        program.machine = new BSensorStateMachine(program.ports ? *program.ports : SensorStatePorts::Program());
    return *program.machine;
}

// The pointer is cleared only after the delete: the destructor's forced disconnect calls
// listeners, and one that asks for the instance meanwhile must get this machine and not cause a
// second one to be made. Without a machine nothing happens.
void BSensorStateMachine::ReleaseInstance()
{
    ProgramMachine& program = Program();
    delete program.machine;
    program.machine = nullptr;
}

BSensorStateMachine* BSensorStateMachine::Existing()
{
    return Program().machine;
}

void BSensorStateMachine::UsePorts(const SensorStatePorts& ports)
{
    ProgramMachine& program = Program();
    program.ports = ports;
    // A machine something asked for before the program set its ports (a view made early) would
    // go on without the program's event pump, wait cursor and views: it takes them now, unless
    // a session is open on the ports it has.
    BSensorStateMachine* existing = program.machine;
    if (!existing)
        return;
    // Swapping ports during a session would leave it opened through one holder and closed through
    // another.
    if (existing->m_state == kIdle && !existing->m_busy) {
        existing->m_ports = WithDefaults(ports);
    } else {
        BTraceLog(true, kTraceStateMachine).Trace("SSM keeps its ports: a session is open.\n");
    }
}

// Affects only a machine made later; an existing one keeps its own copy of the ports.
void BSensorStateMachine::ForgetPorts()
{
    Program().ports.reset();
}

BSensorStateMachine::BSensorStateMachine(const SensorStatePorts& ports)
    : m_ports(WithDefaults(ports)), m_self(std::make_shared<BSensorStateMachine* const>(this))
{
}

// Fills in the program-wide objects for the ports left null. The ui port gets no default, so its
// users must test it for null.
SensorStatePorts BSensorStateMachine::WithDefaults(SensorStatePorts ports)
{
    if (!ports.holder)
        ports.holder = &SensorSessionHolder::Program();
    if (!ports.monitoring)
        ports.monitoring = &SensorMonitoringPort::Program();
    if (!ports.timeZone)
        ports.timeZone = &format::DisplayTimeZone::GetInstance();
    if (!ports.store)
        ports.store = &BLocalSettings::GetInstance();
    return ports;
}

BSensorStateMachine::~BSensorStateMachine()
{
    // Whatever session is open ends here; the listeners still registered hear of it.
    Disconnect(true);
    // Expires the weak pointers of the registrations, so one that outlives the machine does not
    // call into it. This comes after the disconnect, during which registrations can still remove
    // their listeners.
    m_self.reset();
}

void BSensorStateMachine::AddListener(SensorStateCallback* listener)
{
    if (listener)
        m_listeners.push_back(listener);
}

// Takes out the first match only. A listener added twice is listed twice and needs two removals;
// an unknown one is ignored.
void BSensorStateMachine::RemoveListener(SensorStateCallback* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void BSensorStateMachine::NoteRecordingWriteFailure(const QString& file, const QString& reason)
{
    m_writeFailures.insert(WriteFailureKey(file), reason);
}

bool BSensorStateMachine::HasRecordingWriteFailure(const QString& file) const
{
    return m_writeFailures.contains(WriteFailureKey(file));
}

// Makes differently written paths to one file share a key: "rec/../a.dat" and "a.dat" give the
// same one. Relative paths are resolved against the current directory, so that must not change
// between noting a failure and asking for it.
QString BSensorStateMachine::WriteFailureKey(const QString& file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// During playback, instant replay included, this is the recording's own time. In other states, or
// when the session gives no capture information, it is the system clock in seconds since the
// epoch.
kestor::time32 BSensorStateMachine::GetDataTime() const
{
    if (m_state == kPlayback) {
        if (Kestor* current = session()) {
            CaptureInfo info;
            if (current->getCaptureInfo(&info))
                return info.currentTime;
        }
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<kestor::time32>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

int BSensorStateMachine::GoLive(const QString& sensorName, bool externalAntenna)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM GoLive %s (extant=%d)\n", Utf8(sensorName).constData(), externalAntenna ? 1 : 0);
    const int result = run(true, [&] { return goLiveFromAny(sensorName, externalAntenna); });
    trace.Trace("SSM GoLive: %d)\n", result);
    return result;
}

// A composed operation runs its second worker only when the first left the machine idle.
int BSensorStateMachine::goLiveFromAny(const QString& sensorName, bool externalAntenna)
{
    // Going live means something different in each state: connecting, switching the antenna or the
    // sensor, ending a recording, or leaving playback.
    switch (m_state) {
    case kIdle:
        return goLive(sensorName, externalAntenna, false);
    case kLive: {
        // An empty name matches only a session that was itself opened with an empty name; against
        // a named sensor it counts as a change and reconnects.
        if (sensorName.isEmpty() ? m_sensorName.isEmpty() : sensorName == m_sensorName)
            return switchAntenna(externalAntenna);
        const int disconnected = disconnect(false);
        return m_state == kIdle ? goLive(sensorName, externalAntenna, false) : disconnected;
    }
    case kRecording:
        // While recording, the request only stops the recording; the sensor name and the antenna
        // choice are not used.
        return stopRecording(false);
    case kPlayback: {
        // An instant replay was started from a live session, so leaving it is enough and the
        // arguments are not used. Playback of a file has to be ended before a sensor can be
        // connected.
        if (m_instantReplay)
            return leaveReplay();
        const int ended = endPlayback(false);
        return m_state == kIdle ? goLive(sensorName, externalAntenna, true) : ended;
    }
    default:
        return kRefused;
    }
}

int BSensorStateMachine::Restart()
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Restart\n");
    const int result = run(true, [&] {
        // From idle this does nothing and returns kDone, so a restart without a session goes
        // straight on to connecting.
        const int disconnected = disconnectAny(false);
        if (m_state != kIdle)
            return disconnected;
        // A copy, so that the name handed to goLive does not depend on the member while
        // connecting.
        const QString name = m_sensorName;
        return goLive(name, m_externalAntenna, false);
    });
    trace.Trace("SSM Restart: %d)\n", result);
    return result;
}

// Works only from the live state. The caller gets kRefused both for a wrong state and for a call
// made during another operation.
int BSensorStateMachine::StartRecording(const QString& file, int stopCriterion, int stopParameter)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Start Recording %s (stop=%d param=%d)\n", Utf8(file).constData(), stopCriterion, stopParameter);
    const int result =
        run(true, [&] { return m_state == kLive ? startRecording(file, stopCriterion, stopParameter) : kRefused; });
    trace.Trace("SSM Start Recording: %d)\n", result);
    return result;
}

// The notice is taken out of the member before the box opens, so a playback begun from the box's
// event loop does not show it a second time.
int BSensorStateMachine::BeginPlayback(const QString& file)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM BeginPlayback (qrd=%s)\n", Utf8(file).constData());
    const int result = run(true, [&] { return beginPlaybackFromAny(file); });
    trace.Trace("SSM BeginPlayback: %d)\n", result);
    // Told once the transition is over, so that the box's own event loop runs outside it.
    if (!m_completedRecordingNotice.isEmpty())
        BMessageNotifier::Show(std::exchange(m_completedRecordingNotice, QString()), BMessageNotifier::Icon::Information);
    return result;
}

// Ends what is open and then opens the file, but only if the machine really became idle; otherwise
// the result of the step that stopped short is returned. A running recording is not ended for it:
// that request is refused.
int BSensorStateMachine::beginPlaybackFromAny(const QString& file)
{
    int first = kRefused;
    switch (m_state) {
    case kIdle:
        return beginPlayback(file);
    case kLive:
        first = disconnect(false);
        break;
    case kPlayback:
        if (m_instantReplay) {
            // Two steps lead out of an instant replay: back to the live session, then the
            // disconnect, which is tried only if the first one succeeded.
            first = leaveReplay();
            if (first == kDone)
                first = disconnect(false);
        } else if (file == m_recordingFile) {
            // The file already playing is not opened again, only moved to offset 0.
            return jump(0);
        } else {
            first = endPlayback(false);
        }
        break;
    default:
        return kRefused;
    }
    return m_state == kIdle ? beginPlayback(file) : first;
}

int BSensorStateMachine::Pause(bool paused)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Pause (paused=%d)\n", paused ? 1 : 0);
    // Runs without the wait cursor, as does SaveReplay. The check of the state is left to pause
    // itself.
    const int result = run(false, [&] { return pause(paused); });
    trace.Trace("SSM Pause: %d)\n", result);
    return result;
}

int BSensorStateMachine::Jump(int seconds)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Jump (offset=%d)\n", seconds);
    const int result = run(true, [&] { return jump(seconds); });
    trace.Trace("SSM Jump: %d)\n", result);
    return result;
}

int BSensorStateMachine::InstantReplay(int seconds)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Instant Replay (offset=%d)\n", seconds);
    // Only a live session can be replayed; from a recording or a playback the call is refused.
    const int result = run(true, [&] { return m_state == kLive ? instantReplay(seconds) : kRefused; });
    trace.Trace("SSM Instant Replay: %d)\n", result);
    return result;
}

int BSensorStateMachine::SaveReplay(const QString& file)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Save Replay %s\n", Utf8(file).constData());
    const int result = run(false, [&] { return saveReplay(file); });
    trace.Trace("SSM Save Replay: %d)\n", result);
    return result;
}

int BSensorStateMachine::Disconnect(bool forced)
{
    BTraceLog trace(true, kTraceStateMachine);
    trace.Trace("SSM Disconnect (forced=%d)\n", forced ? 1 : 0);
    const int result = run(true, [&] { return disconnectAny(forced); });
    trace.Trace("SSM Disconnect: %d)\n", result);
    return result;
}

// Unwinds the current state step by step, passing the forced flag on to the steps that take one.
// It is used inside operations already running, such as Restart, where the public Disconnect would
// be refused as nested.
int BSensorStateMachine::disconnectAny(bool forced)
{
    switch (m_state) {
    case kLive:
        return disconnect(forced);
    case kRecording: {
        const int result = stopRecording(forced);
        // Stopping a recording leads back to live, so the disconnect follows only if that state
        // was reached; otherwise the caller gets the result of the failed stop.
        return m_state == kLive ? disconnect(forced) : result;
    }
    case kPlayback:
        if (m_instantReplay) {
            leaveReplay();
            return m_state == kLive ? disconnect(forced) : kDone;
        }
        {
            const int ended = endPlayback(forced);
            // Runs whatever endPlayback returned, and the caller still gets endPlayback's result.
            closeLiveSessionLeftBehind();
            return ended;
        }
    default:
        return kDone;
    }
}

// Ties a listener's entry to the lifetime of this object. It holds the machine only weakly, so
// either of the two may be destroyed first.
BSensorStateMachine::Registration::Registration(BSensorStateMachine& machine, SensorStateCallback* listener)
    : m_machine(machine.m_self), m_listener(listener)
{
    machine.AddListener(listener);
}

BSensorStateMachine::Registration::~Registration()
{
    Reset();
}

BSensorStateMachine::Registration::Registration(Registration&& other) noexcept
    : m_machine(std::move(other.m_machine)), m_listener(other.m_listener)
{
    // The entry now belongs to this object; with its pointer cleared, the source's destructor
    // removes nothing.
    other.m_listener = nullptr;
}

BSensorStateMachine::Registration& BSensorStateMachine::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // Takes this object's old listener off its machine before the new pair overwrites it;
        // otherwise that listener would stay in the list with nobody left to remove it.
        Reset();
        m_machine = std::move(other.m_machine);
        m_listener = other.m_listener;
        other.m_listener = nullptr;
    }
    return *this;
}

// Can be called repeatedly: the first call drops both pointers, and later ones find nothing to
// remove.
void BSensorStateMachine::Registration::Reset()
{
    if (const auto machine = m_machine.lock(); machine && m_listener)
        (*machine)->RemoveListener(m_listener);
    m_machine.reset();
    m_listener = nullptr;
}
