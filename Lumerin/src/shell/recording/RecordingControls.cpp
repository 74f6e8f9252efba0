/*
 * Turns recording commands, timer ticks, play-back pulses and slider moves into calls on the
 * sensor, then brings the tool bar into line with the result. OnStateChanged first clears what the
 * old state left on the bar and then sets it up for the new one. The state is not copied here: the
 * checks ask the sensor, and capture times are read afresh from the session. Slider positions are
 * seconds from the start of the recording or buffer. The bar's following flag ties the parts
 * together: a drag clears it, so that pulses and ticks leave the thumb to the user.
 */
#include "recording/RecordingControls.h"

#include "recording/RecordingBar.h"
#include "recording/RecordingDialogs.h"
#include "recording/RecordingTexts.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/RecordingStreamFiles.h"
#include "session/SensorControl.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/SaveFailureBox.h"
#include "ui/ShellPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kOpenRecording = 32822;
constexpr std::uint32_t kSaveReplay = 32823;
constexpr std::uint32_t kInstantReplay = 32824;
constexpr std::uint32_t kRecord = 32825;
constexpr std::uint32_t kReconnect = 32826;
constexpr std::uint32_t kPlay = 32827;
constexpr std::uint32_t kPause = 32828;
constexpr std::uint32_t kStop = 32829;
constexpr std::uint32_t kLoopOn = 32830;
constexpr std::uint32_t kLoopOff = 32831;
constexpr std::uint32_t kPreviousEvent = 32832;
constexpr std::uint32_t kNextEvent = 32833;
constexpr int kReplayNamePattern = 530;
constexpr int kRecordingTitle = 578;
constexpr int kInstantReplayTitle = 579;
constexpr int kPlaybackTitle = 580;
constexpr int kInstantReplayWhat = 3240;
constexpr int kPositionTip = 1158;
constexpr int kRetry = 4;
constexpr int kRemoteSensorMode = 2;
// A page step is a tenth of the slider's span.
constexpr int kSliderPages = 10;

QString FileNamePart(const char16_t* path)
{
    // A null path gives an empty name, so titles can be built without a check at the call.
    return path != nullptr ? QFileInfo(QString::fromUtf16(path)).fileName() : QString();
}

}  // namespace

RecordingControls::RecordingControls(SensorControl& sensor, RecordingBar& bar, RecordingDialogs& dialogs,
                                     Hooks hooks, QObject* parent)
    : QObject(parent),
      m_sensor(sensor),
      m_bar(bar),
      m_dialogs(dialogs),
      m_hooks(std::move(hooks)),
      m_recordingTimer(new QTimer(this)),
      m_loopTimer(new QTimer(this)),
      m_liveTimer(new QTimer(this))
{
    // The timers are children of this object, so Qt deletes them with it. They are only set up
    // here and stay stopped until a state change or the end of a looped play-back starts them.
    for (const auto& [owned, id] : {std::pair{m_recordingTimer, kRecordingTimer}, std::pair{m_loopTimer, kLoopTimer},
                                    std::pair{m_liveTimer, kLiveTimer}}) {
        owned->setInterval(kTimerMs);
        // The id is copied by an init-capture because a structured binding could not be captured
        // by its name before C++20.
        connect(owned, &QTimer::timeout, this, [this, timerId = id] { OnTimer(timerId); });
    }
}

RecordingControls::~RecordingControls() = default;

bool RecordingControls::HandlesCommand(std::uint32_t command)
{
    // kReconnect (32826) lies inside the range but is left out: its button is shown and hidden
    // here, yet OnCommand has no case for it. A new command in the range needs a case in OnCommand
    // and in IsEnabled, or it is accepted and does nothing.
    return (command >= kFirstCommand && command <= kLastCommand && command != kReconnect) ||
           command == kPropertiesCommand;
}

std::int64_t RecordingControls::now() const
{
    // The hook is tested first because calling an empty std::function throws.
    return m_hooks.now ? m_hooks.now() : static_cast<std::int64_t>(std::time(nullptr));
}

std::optional<std::int64_t> RecordingControls::freeBytes(const QString& folder) const
{
    if (m_hooks.freeBytes)
        return m_hooks.freeBytes(folder);
    const QStorageInfo storage(folder);
    // A file system that cannot be found or is not ready counts as unknown, not as full, so
    // instantReplay does not blame the disk for it.
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

bool RecordingControls::isPlayback() const
{
    return m_sensor.GetState() == BSensorStateMachine::kPlayback;
}

bool RecordingControls::isLive() const
{
    return m_sensor.GetState() == BSensorStateMachine::kLive;
}

bool RecordingControls::isRecording() const
{
    return m_sensor.GetState() == BSensorStateMachine::kRecording;
}

std::optional<CaptureInfo> RecordingControls::captureInfo() const
{
    // The result is empty when there is no session or the session gives no information, so callers
    // must test it before use.
    CaptureInfo info;
    const BKestorPtr session;
    if (session && session->getCaptureInfo(&info))
        return info;
    return std::nullopt;
}

QTimer* RecordingControls::timer(int timerId) const
{
    switch (timerId) {
    case kRecordingTimer: return m_recordingTimer;
    case kLoopTimer: return m_loopTimer;
    case kLiveTimer: return m_liveTimer;
    default: return nullptr;
    }
}

bool RecordingControls::IsTimerRunning(int timerId) const
{
    const QTimer* running = timer(timerId);
    return running != nullptr && running->isActive();
}

// --- Commands

bool RecordingControls::IsEnabled(std::uint32_t command) const
{
    const int state = m_sensor.GetState();
    const bool playback = state == BSensorStateMachine::kPlayback;
    switch (command) {
    case kOpenRecording: return state != BSensorStateMachine::kRecording;
    case kSaveReplay: return m_sensor.IsInstantReplay();
    case kInstantReplay: return state == BSensorStateMachine::kLive && BLocalSettings::GetInstance().GetFifoEnabled();
    case kRecord: return state == BSensorStateMachine::kLive;
    case kStop:
        // Paused at position 0 there is nothing to rewind, so Stop is off. Paused anywhere else it
        // can still go back to the start.
        if (playback && m_sensor.IsPaused())
            return m_bar.Thumb() != 0;
        return playback || state == BSensorStateMachine::kRecording;
    case kPreviousEvent:
    case kNextEvent: {
        const BKestorPtr session;
        // The order matters: the session is tested before it is asked for its events.
        return playback && session && (command == kNextEvent ? session->hasNextEvent() : session->hasPrevEvent());
    }
    case kPlay:
    case kPause:
    case kLoopOn:
    case kLoopOff:
    case kPropertiesCommand: return playback;
    default: return false;
    }
}

void RecordingControls::OnCommand(std::uint32_t command)
{
    switch (command) {
    case kOpenRecording:
        if (const std::optional<QString> path = m_dialogs.OpenRecording())
            StartPlayback(*path);
        break;
    case kSaveReplay: saveReplay(); break;
    case kInstantReplay: instantReplay(0); break;
    case kRecord: record(); break;
    case kPlay: play(); break;
    case kPause: pause(); break;
    case kStop: stop(); break;
    case kLoopOn:
    case kLoopOff:
        // This only sets a flag, which OnPlaybackPulse reads when the end is reached. Entering
        // play-back clears it again.
        m_loop = command == kLoopOn;
        updateLoopButtons();
        break;
    case kPreviousEvent:
    case kNextEvent: jumpToEvent(command == kNextEvent); break;
    case kPropertiesCommand: showProperties(); break;
    default: break;
    }
}

bool RecordingControls::errorRetried(int code, const QString& name)
{
    // Any mode other than the remote one is reported to the dialog as local.
    const bool local = BLocalSettings::GetInstance().GetSensorMode() != kRemoteSensorMode;
    return m_dialogs.ShowError(code, local, name) == kRetry;
}

void RecordingControls::StartPlayback(const QString& path)
{
    // -1 (refused) is reported like any failure: a silent end would look like nothing happened.
    int result = 0;
    // Tries until the start returns 0 or the dialog's answer is not Retry. The path stays the same
    // for each attempt, and only giving up reaches the connect hook below.
    do {
        result = m_sensor.BeginPlayback(path);
    } while (result != 0 && errorRetried(result, path));
    if (result != 0 && m_hooks.connectAfterFailure)
        m_hooks.connectAfterFailure();
}

void RecordingControls::record()
{
    const std::optional<RecordingSaveChoice> choice = m_dialogs.SaveRecording();
    if (!choice)
        return;
    BLocalSettings& settings = BLocalSettings::GetInstance();
    // The stop criterion is stored before the first attempt, so the choice is kept even when the
    // recording does not start.
    settings.SetStopCriteria(choice->stopCriterion);
    settings.SetStopParam(choice->stopParameter);
    int result = 0;
    do {
        result = m_sensor.StartRecording(choice->path, choice->stopCriterion, choice->stopParameter);
    } while (result != 0 && errorRetried(result, choice->path));
}

void RecordingControls::play()
{
    const std::optional<CaptureInfo> info = captureInfo();
    if (!info)
        return;
    m_sensor.Pause(false);
    updatePlayPauseButtons();
    // These times were read before the resume above, so a play-back resting at its end is
    // recognised even if the sensor has moved since. It starts over from 0, while any other
    // position simply plays on.
    if (info->currentTime == info->stopTime) {
        m_sensor.Jump(0);
        UpdatePlaybackControls();
    } else {
        m_bar.UpdateStatus(false);
    }
}

void RecordingControls::pause()
{
    m_sensor.Pause(true);
    updatePlayPauseButtons();
    m_bar.UpdateStatus(false);
}

void RecordingControls::stop()
{
    // Ending a recording belongs to the window's hook. The steps below are for play-back and must
    // not run on a recording.
    if (isRecording()) {
        if (m_hooks.stopRecording)
            m_hooks.stopRecording();
        return;
    }
    // For play-back, Stop means paused at the beginning. Pausing first keeps it from running on
    // after the jump.
    m_sensor.Pause(true);
    m_sensor.Jump(0);
    updatePlayPauseButtons();
    UpdatePlaybackControls();
}

void RecordingControls::jumpToEvent(bool next)
{
    const std::optional<CaptureInfo> info = captureInfo();
    const BKestorPtr session;
    if (!info || !session)
        return;
    const int target = next ? session->getNextEventTime() : session->getPrevEventTime();
    // An event time of 0 is taken as no event, and an event at the current time needs no jump.
    if (target == 0 || target == static_cast<int>(info->currentTime))
        return;
    // Event times are absolute but Jump takes seconds from the start: with a recording that starts
    // at 1000, an event at 1060 gives Jump(60).
    m_sensor.Jump(target - static_cast<int>(info->recordStartTime));
    // At the stop time nothing is left to play, so it pauses there just as OnPlaybackPulse does
    // without looping.
    if (next && target == static_cast<int>(info->stopTime)) {
        m_sensor.Pause(true);
        updatePlayPauseButtons();
    }
    UpdatePlaybackControls();
}

void RecordingControls::saveReplay()
{
    const std::optional<QString> path = m_dialogs.SaveReplay(recording::TimeStampText(kReplayNamePattern, now()));
    if (!path)
        return;
    // The replay's own file, where it stays when it cannot be kept under the name.
    const std::optional<CaptureInfo> info = captureInfo();
    const QString replayFile = info && info->recordingPath != nullptr ? QString::fromUtf16(info->recordingPath) : QString();
    const QFileInfo target(*path);
    // Taken before the save, which may create the target itself. QFileInfo::exists follows links
    // and is false for a broken one, so isSymLink is asked as well.
    const bool targetExisted = target.exists() || target.isSymLink();
    if (m_sensor.SaveReplay(*path) == 0)
        return;
    platform::WriteOutcome outcome;
    // The failure is presented as a failed rename. An error of 0 has no system text, so the reason
    // then stays empty.
    outcome.failed = platform::WriteStep::Rename;
    outcome.error = m_sensor.GetReplaySaveError();
    outcome.reason = outcome.error != 0 ? std::strerror(outcome.error) : std::string();
    outcome.target = QDir::toNativeSeparators(*path).toStdString();
    outcome.targetExisted = targetExisted;
    SaveFailure failure = SaveFailureOf(StringText(kInstantReplayWhat), outcome);
    // Tells the user where the replay still lies; it is empty when the session gave no path.
    failure.dataKeptIn = QDir::toNativeSeparators(replayFile);
    BTraceLog(true, kTraceApplication).Trace("Instant replay not saved as %s: %d\n", outcome.target.c_str(), outcome.error);
    savefailure::Show(failure);
}

bool RecordingControls::preRecordBufferOn() const
{
    return BLocalSettings::GetInstance().GetFifoEnabled() && m_sensor.IsPreRecordBufferRunning();
}

void RecordingControls::instantReplay(int offset)
{
    // A second request while one is under way is dropped. OnSliderReleased tests the same flag.
    if (m_replayGuard)
        return;
    // As the session library names it: QDir::tempPath gives nothing for a folder that is gone.
    const QString folder = qEnvironmentVariable("TMPDIR", QDir::tempPath());
    const auto warn = [](int stringId, const QString& text) {
        ShellPrompts::Request request;
        request.stringId = stringId;
        request.text = text;
        request.icon = ShellPrompts::Icon::Warning;
        ShellPrompts::Installed().Ask(request);
    };
    if (!m_sensor.IsPreRecordBufferRunning()) {
        // The command follows the setting; the buffer may still have failed to start.
        warn(kReplayUnavailableMessage, StringTable::Instance().Format(kReplayUnavailableMessage, folder));
        return;
    }
    // Raised only after the buffer check, so the early return above cannot leave it set. The
    // warnings below are shown while it is still up, and the paths from here all meet at the
    // reset.
    m_replayGuard = true;
    const int result = m_sensor.InstantReplay(offset);
    if (result != 0) {
        BTraceLog(true, kTraceApplication).Trace("Instant replay at %d s: %d\n", offset, result);
        // The replay is a recording made in the temporary folder: its recorder needs room to begin.
        const std::optional<std::int64_t> free = freeBytes(folder);
        // Lack of room is tested before the open failure, so the message names the more exact
        // cause. Unknown free space skips this test. The 64-bit constant keeps the product in
        // bytes from overflowing an int. With room enough, results other than kOpenFailed are only
        // traced.
        if (free && *free < std::int64_t{recording::kMinFreeKiB} * 1024)
            warn(kReplayLowDiskMessage,
                 StringTable::Instance().Format(kReplayLowDiskMessage, QDir::toNativeSeparators(folder),
                                                recording::SizeText(recording::kMinFreeKiB)));
        else if (result == BSensorStateMachine::kOpenFailed)
            // The buffer runs but gave no replay: it keeps nothing while its snapshots cannot be
            // written (a full disk), and has some again a little while after there is room.
            warn(kReplayNothingToPlayMessage,
                 StringTable::Instance().Format(kReplayNothingToPlayMessage, QDir::toNativeSeparators(folder)));
    }
    m_replayGuard = false;
}

void RecordingControls::showProperties()
{
    const std::optional<CaptureInfo> info = captureInfo();
    if (!info || info->recordingPath == nullptr)
        return;
    // The user sees no message when the page cannot be shown; only the trace records it.
    if (!m_dialogs.ShowProperties(QString::fromUtf16(info->recordingPath)))
        BTraceLog(true, kTraceApplication).Trace("The recording's properties could not be shown.\n");
}

// --- Buttons and texts

void RecordingControls::updatePlayPauseButtons()
{
    // The visible button is the action on offer, so exactly one of the two shows. The flag is read
    // from the sensor, so this must run after a Pause call, not before it.
    const bool paused = m_sensor.IsPaused();
    m_bar.SetButtonVisible(kPlay, paused);
    m_bar.SetButtonVisible(kPause, !paused);
}

void RecordingControls::updateLoopButtons()
{
    // The button shown is the one that would change the setting: with looping off, kLoopOn is
    // visible.
    m_bar.SetButtonVisible(kLoopOn, !m_loop);
    m_bar.SetButtonVisible(kLoopOff, m_loop);
}

void RecordingControls::updateReplayButtons()
{
    m_bar.SetButtonVisible(kSaveReplay, m_sensor.IsInstantReplay());
    // Visible in the live state even when the pre-record setting is off; IsEnabled then keeps the
    // command disabled.
    m_bar.SetButtonVisible(kInstantReplay, isLive());
}

void RecordingControls::updateRecordButtons()
{
    // Play-back swaps the record button for the reconnect button, so one of them is visible in any
    // state.
    m_bar.SetButtonVisible(kRecord, !isPlayback());
    m_bar.SetButtonVisible(kReconnect, isPlayback());
}

void RecordingControls::SetPositionText(std::int64_t time, bool visible)
{
    m_positionTime = time;
    // Remembered so that OnDateFormatChanged can write the label again without revealing a hidden
    // one.
    m_positionShown = visible;
    // While recording, time is a length, such as 75 for a minute and a quarter; otherwise it is a
    // point in time. Callers must pass the kind that fits the sensor's current state.
    const QString text = isRecording() ? recording::DurationText(time) : recording::DateText(time);
    m_bar.SetPositionLabel(QStringLiteral("  %1  ").arg(text), visible);
}

void RecordingControls::SetSizeText(std::int32_t kib, bool visible)
{
    m_bar.SetSizeLabel(QStringLiteral("  %1  ").arg(recording::SizeText(kib)), visible);
}

void RecordingControls::UpdatePlaybackControls()
{
    const std::optional<CaptureInfo> info = captureInfo();
    if (!info)
        return;
    // The thumb moves only if the bar is following, but the label below changes in either case.
    m_bar.MoveThumb(static_cast<int>(info->currentTime - info->recordStartTime));
    SetPositionText(info->currentTime, true);
    m_bar.UpdateStatus(false);
}

void RecordingControls::OnDateFormatChanged()
{
    if (!isRecording())
        SetPositionText(BKestorPtr().GetSessionTime(), m_positionShown);
}

// --- State changes

void RecordingControls::ShowInitialControls()
{
    // The starting look is fixed and does not ask the sensor; the update methods take over as
    // states change.
    for (const std::uint32_t shown : {kRecord, kPlay, kLoopOn})
        m_bar.SetButtonVisible(shown, true);
    for (const std::uint32_t hidden : {kSaveReplay, kInstantReplay, kReconnect, kPause, kLoopOff})
        m_bar.SetButtonVisible(hidden, false);
    m_bar.SetPositionLabel(QString(), false);
    m_bar.SetSizeLabel(QString(), false);
    m_bar.SetPositionTip(StringText(kPositionTip));
}

void RecordingControls::OnStateChanged(int oldState, int newState)
{
    // The old state is cleared before the new one is set up. Both use the same slider, labels and
    // title, so the other order would wipe out what the new state has just shown.
    if (oldState == BSensorStateMachine::kPlayback) {
        m_bar.SetTitleSuffix(QString());
        m_bar.SetSliderEnabled(false);
        // PlaceThumb is used because a drag may have left following off, and MoveThumb would then
        // do nothing.
        m_bar.PlaceThumb(0);
        SetPositionText(0, false);
        SetSizeText(0, false);
        m_bar.SetPositionTip(StringText(kPositionTip));
        // These helpers ask the sensor rather than newState, so the sensor must already report the
        // new state when this method is called.
        updateReplayButtons();
        updateRecordButtons();
    }
    if (oldState == BSensorStateMachine::kRecording) {
        m_recordingTimer->stop();
        m_bar.SetTitleSuffix(QString());
        m_bar.SetPositionLabel(QString(), false);
        m_bar.SetSizeLabel(QString(), false);
    }
    if (oldState == BSensorStateMachine::kLive) {
        m_liveTimer->stop();
        // Turned off whatever comes next; a new state that uses the slider enables it again below.
        m_bar.SetSliderEnabled(false);
    }
    if (newState == BSensorStateMachine::kLive) {
        updateReplayButtons();
        updateRecordButtons();
        if (preRecordBufferOn()) {
            const BLocalSettings& settings = BLocalSettings::GetInstance();
            m_bar.SetSliderEnabled(true);
            m_bar.SetFollowing(true);
            // Times 60 brings the interval to the slider's seconds: an interval of 30 gives 1800,
            // and so a page of 180.
            m_bar.SetSliderPage(settings.GetFifoInterval() * 60 / kSliderPages);
            // A provisional range with the thumb at its newest end, until a tick of the live timer
            // sets the real span.
            m_bar.SetSliderRange(0, 1);
            m_bar.PlaceThumb(1);
        }
        if (!m_liveTimer->isActive()) {
            m_liveTimer->start();
            // The label is written at once, as the first tick comes only after a full interval.
            const std::int64_t current = now();
            SetPositionText(current, true);
            m_bar.SetPositionTip(recording::ZoneNameAt(current));
        }
    }
    if (newState == BSensorStateMachine::kPlayback) {
        const std::optional<CaptureInfo> info = captureInfo();
        if (info) {
            m_bar.SetPositionTip(recording::ZoneNameAt(info->recordStartTime));
            m_bar.SetTitleSuffix(StringText(kPlaybackTitle) + (m_sensor.IsInstantReplay() ? StringText(kInstantReplayTitle)
                                                                                    : FileNamePart(info->recordingPath)));
            // Must be cleared before updateLoopButtons reads it.
            m_loop = false;
            updatePlayPauseButtons();
            updateLoopButtons();
            updateReplayButtons();
            updateRecordButtons();
            m_bar.SetFollowing(true);
            const int range = static_cast<int>(info->stopTime - info->recordStartTime);
            // A stop time before the start gives an empty range rather than a reversed one. The
            // page is at least 1: a range of 125 gives 12, while a range of 7 gives 0 and is
            // raised to 1.
            m_bar.SetSliderRange(0, std::max(range, 0));
            m_bar.SetSliderPage(std::max(range / kSliderPages, 1));
            m_bar.SetSliderEnabled(true);
            SetSizeText(info->sizeKB, true);
        }
    }
    if (newState == BSensorStateMachine::kRecording) {
        // Instant replay is shown only while live.
        updateReplayButtons();
        if (const std::optional<CaptureInfo> info = captureInfo())
            m_bar.SetTitleSuffix(StringText(kRecordingTitle) + FileNamePart(info->recordingPath));
        m_recordingTimer->start();
        // Runs one tick by hand, so that duration and size appear without waiting a second.
        OnTimer(kRecordingTimer);
    }
    // Reached for any pair of states, and last, so the status is built after the bar has been
    // changed.
    m_bar.UpdateStatus(false);
    m_bar.UpdateDeviceFinderWindow();
}

// --- Timers, the pulse and the slider

void RecordingControls::OnTimer(int timerId)
{
    if (timerId == kRecordingTimer) {
        if (const std::optional<CaptureInfo> info = captureInfo()) {
            SetPositionText(info->currentTime - info->recordStartTime, true);
            SetSizeText(info->sizeKB, true);
        }
    } else if (timerId == kLoopTimer) {
        // A QTimer repeats by default, so it is stopped here to rewind once for each start.
        m_loopTimer->stop();
        m_bar.PlaceThumb(0);
        m_sensor.Jump(0);
        if (const std::optional<CaptureInfo> info = captureInfo())
            SetPositionText(info->currentTime, true);
    } else if (timerId == kLiveTimer && m_bar.IsFollowing()) {
        // During a drag following is off and this branch is skipped. The range then stays still
        // under the user's thumb, and positions keep counting from m_dragBaseTime.
        const std::int64_t current = now();
        SetPositionText(current, true);
        const BKestorPtr session;
        if (preRecordBufferOn() && session) {
            // With the buffer starting at 4400 and the clock at 5000, the range is 0 to 600 and
            // the thumb goes to 600, the live end. A buffer time ahead of the clock gives 0.
            const int span = static_cast<int>(std::max<std::int64_t>(current - session->getFifoTime(), 0));
            m_bar.SetSliderRange(0, span);
            m_bar.MoveThumb(span);
        }
    }
}

void RecordingControls::OnPlaybackPulse(const CaptureInfo& info)
{
    // A pulse that comes outside play-back is dropped, so it cannot move the live slider.
    if (!isPlayback())
        return;
    // Following comes back once the slider is free. While the user drags it stays off, and neither
    // the thumb nor the label is pulled away by the pulse.
    if (!m_bar.IsSliderHeld())
        m_bar.SetFollowing(true);
    m_bar.MoveThumb(static_cast<int>(info.currentTime - info.recordStartTime));
    if (m_bar.IsFollowing())
        SetPositionText(info.currentTime, true);
    if (info.currentTime == info.stopTime) {
        if (m_loop) {
            // The rewind waits for one interval, so the end stays in view for a second before
            // OnTimer jumps to 0.
            m_loopTimer->start();
        } else {
            // Resting paused at the end is what lets play() see the two times equal and start
            // over.
            m_sensor.Pause(true);
            updatePlayPauseButtons();
            m_bar.UpdateStatus(false);
        }
    }
}

void RecordingControls::OnRecordingEnded(const CaptureInfo& info, const QString& recordingFile)
{
    if (info.lowDisk != 0)
        ShellPrompts::AskString(kLowDiskMessage, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
    m_dialogs.ShowInformation(info, recordingFile);
    // The recorder deletes them once the recording is complete; a folder that refuses the
    // deletion (made read-only meanwhile) keeps them, and only the user can clear them away.
    const QStringList left = recording::StreamFilesBeside(recordingFile, info.recordStartTime);
    // With no files left beside the recording the end passes without a further box.
    if (left.isEmpty())
        return;
    ShellPrompts::Request request;
    request.stringId = kStreamFilesLeftMessage;
    request.text = StringTable::Instance().Format(kStreamFilesLeftMessage, recordingFile,
                                                  QDir::toNativeSeparators(QFileInfo(recordingFile).absolutePath()),
                                                  left.join(QStringLiteral(", ")));
    request.icon = ShellPrompts::Icon::Information;
    ShellPrompts::Installed().Ask(request);
}

void RecordingControls::OnSliderTracking(int position)
{
    // Without play-back, or without capture information, the position is read as a place in the
    // live buffer.
    const std::optional<CaptureInfo> info = isPlayback() ? captureInfo() : std::nullopt;
    m_bar.SetFollowing(false);
    if (!info) {
        const BKestorPtr session;
        // Taken once, at the first move of a drag, because the buffer's start may move on while
        // the user drags. A base of 0 means that no drag is under way.
        if (m_dragBaseTime == 0 && session)
            m_dragBaseTime = session->getFifoTime();
        SetPositionText(m_dragBaseTime + position, true);
        return;
    }
    // Only the label follows the drag; the jump waits for OnSliderReleased.
    SetPositionText(info->recordStartTime + position, true);
}

void RecordingControls::OnSliderReleased(int position)
{
    const std::optional<CaptureInfo> info = isPlayback() ? captureInfo() : std::nullopt;
    if (!info) {
        if (m_replayGuard)
            return;
        const BKestorPtr session;
        if (m_dragBaseTime != 0 && session) {
            m_bar.SetFollowing(true);
            // Converts the position to the buffer's present start: a base of 4000, a position of
            // 100 and a start now at 4030 give 70. A position of 10 would give -20, which has
            // already left the buffer, so it becomes 0.
            const std::int64_t offset = m_dragBaseTime + position - session->getFifoTime();
            // Cleared before the replay begins, so that the next drag takes a base of its own.
            m_dragBaseTime = 0;
            instantReplay(static_cast<int>(std::max<std::int64_t>(offset, 0)));
        }
        return;
    }
    m_bar.SetFollowing(true);
    // Letting go where play-back already stands causes no jump.
    if (position != static_cast<int>(info->currentTime - info->recordStartTime)) {
        m_sensor.Jump(position);
        // Let go at the far end, play-back pauses there, since nothing follows.
        if (position == static_cast<int>(info->stopTime - info->recordStartTime)) {
            m_sensor.Pause(true);
            updatePlayPauseButtons();
        }
    }
    m_bar.UpdateStatus(false);
}
