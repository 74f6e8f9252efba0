/*
 * Keeps one tracking entry per active interferer and sends at most one alarm for it until a clear
 * resets or removes the entry. Each device record passes through OnInterfererUpdate to
 * ProcessInterferer, which tests it against a snapshot of the session's channel summaries and
 * interferers. PassesFilters and the alarm's BSS list depend on TakeSnapshot having run first, and
 * FreeSnapshot must follow before the next one can be taken. Settings reloads and session changes
 * clear the sent alarms and decide anew whether traps are enabled.
 */
#include "traps/BSnmpManager.h"

#include "support/ConsoleRegEntry.h"
#include "support/Trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::unique_ptr<BSnmpManager> g_manager;
bool g_createdBefore = false;

void Trace(const char* text) { BTraceLog(true, kTraceSnmp).Trace("%s", text); }

// The clamp keeps the search inside channelIds; a negative count becomes 0 and matches nothing.
bool Occupies(const NetworkDevice& device, std::uint32_t runtimeId)
{
    const int count = std::clamp(device.channelCount, 0, NetworkDevice::MAX_CHANNELS);
    return std::find(device.channelIds, device.channelIds + count, runtimeId) != device.channelIds + count;
}

// Drops the fraction towards zero, so -70.9 gives -70, and NaN gives 0. The clamp is done in
// double because float cannot hold 2147483647 exactly, and casting an out-of-range value is
// undefined.
int Truncated(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0));
}

}  // namespace

BSnmpManager& BSnmpManager::GetInstance(TrapContext& context, SnmpDataSource* session,
                                        std::unique_ptr<TrapSender> sender)
{
    // The arguments count only when no manager exists; otherwise they are ignored and the passed
    // sender is destroyed.
    if (!g_manager)
        g_manager = std::make_unique<BSnmpManager>(BSettingsContainerSNMP::CreateInstance(), context, session,
                                                   std::move(sender));
    return *g_manager;
}

BSnmpManager* BSnmpManager::GetExisting() { return g_manager.get(); }

void BSnmpManager::ReleaseInstance() { g_manager.reset(); }

BSnmpManager::BSnmpManager(BSettingsContainerSNMP& settings, TrapContext& context, SnmpDataSource* session,
                           std::unique_ptr<TrapSender> sender)
    : m_settings(settings), m_context(context), m_session(session), m_generator(std::move(sender))
{
    Trace("BSnmpManager Creation.\n");
    // The flag is not reset by ReleaseInstance, so a manager made after a release is traced here
    // too.
    if (g_createdBefore)
        Trace("Double BSnmpManager creation detected.");
    g_createdBefore = true;
    if (!m_generator)
        m_generator = std::make_unique<BSNMPTrapGenerator>(context, session);
    m_settings.SetTrapManager(this);
    // Nothing is tracked yet, so this sends no trap; it sets m_trapsEnabled and, if traps are on,
    // remembers the target for later comparison.
    ReloadSettings();
}

BSnmpManager::~BSnmpManager()
{
    for (interferAlarmTrackingInfo_tag& entry : m_tracking)
        if (entry.alarmSent)
            m_generator->SendAlarmCleared(Target(), entry);
    m_tracking.clear();
    FreeSnapshot();
    // Another manager may have registered with the same group since; its registration must
    // survive.
    if (m_settings.GetTrapManager() == this)
        m_settings.SetTrapManager(nullptr);
    Trace("BSnmpManager Released.\n");
}

std::string BSnmpManager::Target() const { return m_settings.GetTrapTarget().toStdString(); }

void BSnmpManager::ClearAlarms()
{
    for (interferAlarmTrackingInfo_tag& entry : m_tracking) {
        if (entry.alarmSent) {
            m_generator->SendAlarmCleared(Target(), entry);
            // Reset so that a later record can raise the alarm again; the entry itself stays
            // tracked.
            entry.alarmSent = false;
        }
    }
}

void BSnmpManager::OnInterfererUpdate(const Interferer* record)
{
    if (record == nullptr)
        return;
    const std::uint64_t id = record->uniqueId();
    auto entry = std::find_if(m_tracking.begin(), m_tracking.end(),
                              [id](const interferAlarmTrackingInfo_tag& e) { return e.interfererId == id; });
    if (entry == m_tracking.end()) {
        if (record->active == 0)
            return;
        interferAlarmTrackingInfo_tag created;
        created.interfererId = id;
        // Stored in the entry because the clear is built from the entry alone, without asking the
        // session.
        created.sessionStartTime = m_session != nullptr ? static_cast<std::int32_t>(m_session->GetStartTime()) : 0;
        entry = m_tracking.insert(m_tracking.end(), std::move(created));
    }
    if (record->active == 0) {
        // Depends on alarmSent alone, not on m_trapsEnabled, so a receiver that got the alarm also
        // gets its end. It must precede the erase, which destroys the entry.
        if (entry->alarmSent)
            m_generator->SendAlarmCleared(Target(), *entry);
        m_tracking.erase(entry);
        return;
    }
    ++entry->updateCount;
    if (m_trapsEnabled)
        ProcessInterferer(*entry, *record, false);
}

// With snapshotTaken the caller owns the snapshot and frees it, so one snapshot can serve many
// records; otherwise it is taken and freed here. An interferer that fails the filters keeps
// alarmSent false and is tested again on its next update.
void BSnmpManager::ProcessInterferer(interferAlarmTrackingInfo_tag& entry, const Interferer& record,
                                     bool snapshotTaken)
{
    if (entry.alarmSent)
        return;
    if (!snapshotTaken)
        TakeSnapshot();
    const bool pass = PassesFilters(entry, record);
    if (pass)
        entry.topBss = m_topBss;
    if (!snapshotTaken)
        FreeSnapshot();
    if (pass) {
        m_generator->SendInterfererAlarm(Target(), entry, record);
        // Set whether or not the trap got out, because the sender reports no result; a dropped
        // alarm is not retried on the next update.
        entry.alarmSent = true;
    }
}

void BSnmpManager::TakeSnapshot()
{
    // Without an open session the snapshot stays empty, and PassesFilters then rejects the record.
    if (m_session == nullptr || !m_session->IsSessionOpen() || m_snapshot.held)
        return;
    m_snapshot.held = true;
    if ((m_snapshot.summaryFeed = m_session->OpenChannelSummaries()))
        m_snapshot.summaryFeed->CopyAll(m_snapshot.summaries);
    if ((m_snapshot.interfererFeed = m_session->OpenInterferers()))
        m_snapshot.interfererFeed->CopyAll(m_snapshot.interferers);

    m_topBss.clear();
    std::vector<Bss> networks;
    if (std::unique_ptr<SnmpBssFeed> feed = m_session->OpenBss())
        feed->CopyAll(networks);
    for (const Bss& network : networks) {
        TopBssEntry top;
        top.power = network.getAvgPower();
        std::copy(std::begin(network.mac), std::end(network.mac), top.bssid.begin());
        top.uniqueId = network.uniqueId();
        // Strongest first; a tie keeps the earlier BSS ahead.
        const auto before = std::find_if(m_topBss.begin(), m_topBss.end(),
                                         [&](const TopBssEntry& e) { return e.power < top.power; });
        m_topBss.insert(before, top);
        // Trimmed after each insertion, so the list never grows past the limit by more than one,
        // and a BSS weaker than a full list falls off at once.
        if (m_topBss.size() > kMaxTopBss)
            m_topBss.resize(kMaxTopBss);
    }
}

void BSnmpManager::FreeSnapshot()
{
    m_snapshot = Snapshot();
}

// Reads the leading digits of the channel's name: "36" and "36x" both give 36. An unknown channel,
// a name without leading digits or a number too large for int gives -1.
int BSnmpManager::ChannelNumber(std::uint32_t runtimeId)
{
    const std::optional<std::string> name = m_context.GetChannelLeastName(runtimeId);
    int number = -1;
    if (!name || std::from_chars(name->data(), name->data() + name->size(), number).ec != std::errc())
        return -1;
    return number;
}

bool BSnmpManager::PassesFilters(interferAlarmTrackingInfo_tag& entry, const Interferer& record)
{
    if (!m_snapshot.summaryFeed)
        return false;
    const bool apFilter = m_context.GetSensorType() == kSensorTypeWifi && m_settings.GetApFilterSwitch();
    // The flags are stored with the entry because BuildInterfererAlarmBindings uses them to choose
    // which filter values go into the trap.
    entry.apFilterApplied = apFilter;
    entry.utilizationFilterApplied = m_settings.GetChannelUtilFilterSwitch();
    entry.powerFilterApplied = m_settings.GetPowerFilterSwitch();
    const auto onRecordAndMonitored = [&](std::uint32_t id) {
        return Occupies(record, id) && m_context.IsMonitoredChannel(id);
    };

    if (apFilter) {
        if (record.channelCount == 0)
            return false;
        // The summary's channelNumber is used as a runtime id, whereas the entry's channelNumber
        // receives the number read from that channel's name.
        const auto match = std::find_if(m_snapshot.summaries.begin(), m_snapshot.summaries.end(),
                                        [&](const ChannelSummary& s) {
                                            return s.inNetworkApCount != 0 && onRecordAndMonitored(
                                                static_cast<std::uint32_t>(s.channelNumber));
                                        });
        if (match == m_snapshot.summaries.end())
            return false;
        entry.channelNumber = ChannelNumber(static_cast<std::uint32_t>(match->channelNumber));
    }

    if (entry.utilizationFilterApplied) {
        if (record.channelCount == 0)
            return false;
        const int threshold = m_settings.GetChannelUtilPct();
        bool matched = false;
        for (const Interferer& other : m_snapshot.interferers) {
            // The comparison is strict and written so that NaN fails: with a threshold of 10, 10.0
            // is skipped, while 10.5 counts and is reported as 10.
            if (other.active == 0 || other.hasLevel16 == 0 || !(other.level16 > static_cast<float>(threshold)))
                continue;
            const int count = std::clamp(record.channelCount, 0, NetworkDevice::MAX_CHANNELS);
            for (int i = 0; i < count; ++i) {
                const std::uint32_t id = record.channelIds[i];
                if (Occupies(other, id) && m_context.IsMonitoredChannel(id)) {
                    // The loops run on after a match, so the last matching pair supplies both
                    // values, replacing a channel number set by the AP filter.
                    matched = true;
                    entry.channelNumber = ChannelNumber(id);
                    entry.utilization = Truncated(other.level16);
                }
            }
        }
        if (!matched)
            return false;
    }

    if (entry.powerFilterApplied) {
        if (record.channelCount == 0)
            return false;
        const float absolute = static_cast<float>(m_settings.GetPowerAbsolute());
        const float delta = static_cast<float>(m_settings.GetPowerDeltaDB());
        const auto match = std::find_if(
            m_snapshot.summaries.begin(), m_snapshot.summaries.end(), [&](const ChannelSummary& s) {
                if (apFilter && s.inNetworkApCount == 0)
                    return false;
                if (!onRecordAndMonitored(static_cast<std::uint32_t>(s.channelNumber)))
                    return false;
                // With the defaults -70 and 16, interference at -65 passes outright. At -80 it
                // passes only near a network: an AP at -70 is 10 dB above it and passes, one at
                // -60 is 20 dB above and does not.
                return s.maxInterferencePower > absolute ||
                       (s.inNetworkApCount > 0 && s.inNetworkApPower - s.maxInterferencePower < delta);
            });
        if (match == m_snapshot.summaries.end())
            return false;
        entry.power = Truncated(match->maxInterferencePower);
    }
    return true;
}

void BSnmpManager::OnSessionRunning(bool running)
{
    // Must come before the list is emptied, or the sent alarms would never be cleared.
    ClearAlarms();
    m_tracking.clear();
    SetTrapsEnabled(running && m_settings.IsSendTraps());
}

void BSnmpManager::ReloadSettings()
{
    if (!m_settings.IsSendTraps()) {
        ClearAlarms();
        SetTrapsEnabled(false);
        return;
    }
    SetTrapsEnabled(true);
    const std::string target = Target();
    // With an unchanged target nothing is resent here; alarms cleared by switching traps off
    // return with the interferers' next updates.
    if (target != m_lastTrapTarget) {
        ClearAlarms();  // to the new target, as the Part's managers expect
        m_lastTrapTarget = target;
        ResendActiveAlarms();
    }
}

// Relies on ClearAlarms having run, since ProcessInterferer skips entries still marked as sent.
// Only interferers already tracked are considered; no entries are added.
void BSnmpManager::ResendActiveAlarms()
{
    if (m_session == nullptr || !m_session->IsSessionOpen())
        return;
    TakeSnapshot();
    std::vector<Interferer> all;
    if (std::unique_ptr<SnmpInterfererFeed> feed = m_session->OpenInterferers())
        feed->CopyAll(all);
    for (const Interferer& record : all) {
        const std::uint64_t id = record.uniqueId();
        for (interferAlarmTrackingInfo_tag& entry : m_tracking)
            if (entry.interfererId == id)
                ProcessInterferer(entry, record, true);
    }
    FreeSnapshot();
}

void BSnmpManager::SetTrapsEnabled(bool on)
{
    if (!on) {
        m_trapsEnabled = false;
        return;
    }
    // The sensor state is read only at this moment, so a change of state takes effect at the next
    // OnSessionRunning or ReloadSettings.
    switch (m_context.GetSensorState()) {
    case sensor_state::PLAYBACK: {
        std::uint32_t value = 0;  // absent counts as 0
        BConsoleRegEntry_CU().GetDWord(QLatin1StringView(regvalue::kTrapsDuringQrdPlay), value);
        m_trapsEnabled = value > 0;
        break;
    }
    case sensor_state::LIVE:
    case sensor_state::RECORDING:
        m_trapsEnabled = true;
        break;
    default:
        m_trapsEnabled = false;
        break;
    }
}
