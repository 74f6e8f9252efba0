/*
 * Owns the bands, channels, plans and groups and finds them by id, runtime id, name or frequency.
 * Init fills the lists through the loader and the Add methods; each Add method puts a definition
 * in an owning list and in a hash keyed by its id text. The monitored lists only borrow from the
 * owning ones. Clear empties everything and raises the generation, so that handles holding
 * pointers know to search again. Choices of plans and bands live in the settings, in a block
 * picked by the current session. One program-wide instance is made on demand by GetInstance.
 */
#include "bbc/BBCManager.h"

#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCSessionSource.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "support/Trace.h"

#include <Kestor/Kestor.h>

#include <optional>

namespace {

// State kept outside the manager, so that the paths and the slave flag can be installed before an
// instance exists.
struct ProgramManager {
    std::unique_ptr<BBCManager> instance;
    // Stays true after ReleaseInstance, so an instance made after a release is traced as a double
    // creation too.
    bool createdBefore = false;
    std::optional<std::filesystem::path> definitionsFolder;
    std::function<bool()> isSlaveSession;
};

ProgramManager& program()
{
    // A function-local static is built at the first call, so it is ready however early another
    // part of the program asks.
    static ProgramManager slot;
    return slot;
}

template <typename Definition>
Definition* lookUp(const QHash<QString, Definition*>& index, const QString& text)
{
    // The explicit nullptr makes a missing key read as not found, without adding an entry to the
    // index.
    return index.value(text, nullptr);
}

template <typename Definition>
void deleteAll(BBCPointerList<Definition>& list)
{
    for (Definition* definition : list)
        delete definition;
    // Without this the list would keep pointers to the definitions just deleted.
    list.clear();
}

}  // namespace

BBCManager::BBCManager(BBCSettings& settings, const BBCSessionSource& session, std::function<bool()> isSlaveSession,
                       std::filesystem::path definitionsFile)
    : m_settings(settings), m_session(session), m_isSlaveSession(std::move(isSlaveSession)),
      m_definitionsFile(std::move(definitionsFile))
{
    // The fallback band is a member and does not pass through AddBand, so it is given its session
    // here.
    m_fallbackBand.UseSession(m_session);
    m_settings.AttachManager(this);
}

BBCManager::~BBCManager()
{
    // Detached first, so that the settings no longer refer to a manager whose definitions are
    // being deleted.
    m_settings.AttachManager(nullptr);
    Clear();
    BTraceLog(true, kTraceDefinitions).Trace("BBCManager RELEASED.\n");
}

BBCManager* BBCManager::GetInstance()
{
    ProgramManager& slot = program();
    if (!slot.instance) {
        BTraceLog trace(true, kTraceDefinitions);
        trace.Trace("BBCManager CREATION.\n");
        if (slot.createdBefore)
            trace.Trace("DOUBLE BBCManager CREATION detected.\n");
        slot.createdBefore = true;
        // A folder given through UsePaths wins over the running program's own paths. With neither,
        // the folder stays empty and the definitions file is named without a directory.
        std::filesystem::path folder;
        if (slot.definitionsFolder) {
            folder = *slot.definitionsFolder;
        } else if (const std::optional<AppPaths> paths = AppPaths::ForRunningProgram()) {
            folder = paths->DefinitionsFolder();
        }
        // The slave flag is read through the slot, so the state machine may install it later.
        auto readSlave = [] { return program().isSlaveSession && program().isSlaveSession(); };
        slot.instance = std::make_unique<BBCManager>(BBCSettings::CreateInstance(BLocalSettings::GetInstance()),
                                                     BBCSessionSource::Holder(), readSlave,
                                                     folder / kDefinitionsFileName);
    }
    return slot.instance.get();
}

void BBCManager::ReleaseInstance()
{
    program().instance.reset();
    // The folder went with the manager: one made later waits for its own paths.
    program().definitionsFolder.reset();
}

// The folder is read only when GetInstance creates the manager, so a call made after that does not
// affect the existing instance.
void BBCManager::UsePaths(const AppPaths& paths)
{
    program().definitionsFolder = paths.DefinitionsFolder();
}

void BBCManager::UseSlaveSessionFlag(std::function<bool()> isSlaveSession)
{
    program().isSlaveSession = std::move(isSlaveSession);
}

// Loads once: further calls return true without reading the file. After a failure the flag stays
// false and the next call tries again; after Clear, Init loads everything afresh.
bool BBCManager::Init()
{
    if (m_initialised)
        return true;
    m_initialised = LoadDefinitions();
    BTraceLog(true, kTraceDefinitions).Trace("BBCManager init manager: %d\n", m_initialised ? 1 : 0);
    return m_initialised;
}

void BBCManager::Clear()
{
    // Handles such as BBCExtendedChannelWrpr compare this number with the one they stored, and
    // look their subject up again when it differs. Without the step they would keep using deleted
    // definitions.
    ++m_generation;
    // The indexes hold plain pointers into the owning lists, so they are emptied before the
    // definitions are deleted.
    m_channelByRuntimeId.clear();
    m_bandByRuntimeId.clear();
    m_bandById.clear();
    m_channelById.clear();
    m_planById.clear();
    m_groupById.clear();
    // Borrowed lists first: they point into what is deleted next.
    m_monitoredBands.clear();
    m_monitoredChannels.clear();
    m_monitoredGroups.clear();
    deleteAll(m_groups);
    deleteAll(m_plans);
    deleteAll(m_channels);
    deleteAll(m_bands);
    m_sensorRanges.clear();
    m_sessionBands.clear();
    m_sessionChannels.clear();
    // Lets the next Init load again, and makes the lookups that test the flag answer null until
    // then.
    m_initialised = false;
}

// Takes ownership: the index gets the raw pointer while band still holds it, then release hands it
// to the list that Clear deletes from. With two bands of one id, the hash keeps the later one,
// while the list keeps and later deletes both.
bool BBCManager::AddBand(std::unique_ptr<BBCBand> band)
{
    if (!band)
        return false;
    band->UseSession(m_session);
    m_bandById.insert(band->GetId().Text(), band.get());
    m_bands.push_back(band.release());
    return true;
}

// Works as AddBand does, but no session is attached to a channel.
bool BBCManager::AddChannel(std::unique_ptr<BBCChannel> channel)
{
    if (!channel)
        return false;
    m_channelById.insert(channel->GetId().Text(), channel.get());
    m_channels.push_back(channel.release());
    return true;
}

bool BBCManager::AddChannelPlan(std::unique_ptr<BBCChannelPlan> plan)
{
    if (!plan)
        return false;
    m_planById.insert(plan->GetId().Text(), plan.get());
    m_plans.push_back(plan.release());
    return true;
}

bool BBCManager::AddChannelGroup(std::unique_ptr<BBCChannelGroup> group)
{
    if (!group)
        return false;
    m_groupById.insert(group->GetId().Text(), group.get());
    m_groups.push_back(group.release());
    return true;
}

bool BBCManager::AddChannelToPlan(const QString& planIdText, const QString& channelIdText)
{
    BBCChannelizationID planId;
    BBCChannelizationID channelId;
    // Both texts must parse before anything is changed. Parsing also brings the plan id to its
    // lower-case form, so an upper-case text finds the plan as well.
    if (!planId.Parse(planIdText) || !channelId.Parse(channelIdText))
        return false;
    BBCChannelPlan* plan = GetChannelPlan(planId);
    if (!plan)
        return false;
    // Appended without checking that the channel exists or is already listed; such an id is simply
    // not resolved later.
    plan->GetChannelIds().Append(channelId);
    return true;
}

bool BBCManager::AddBandToPlan(const QString& planIdText, const QString& bandIdText)
{
    BBCChannelizationID planId;
    BBCChannelizationID bandId;
    if (!planId.Parse(planIdText) || !bandId.Parse(bandIdText))
        return false;
    BBCChannelPlan* plan = GetChannelPlan(planId);
    if (!plan)
        return false;
    plan->GetBandIds().Append(bandId);
    return true;
}

bool BBCManager::AddPlanBandIds(const BBCChannelizationID& planId, BBCChannelIDList& list) const
{
    const BBCChannelPlan* plan = GetChannelPlan(planId);
    if (!plan)
        return false;
    // AddAll skips ids already present, so a band needed by two plans is collected once.
    list.AddAll(plan->GetBandIds());
    return true;
}

void BBCManager::AddDefaultPlan(const QString& planIdText)
{
    // AddUnique keeps this list from growing when the definitions are loaded again.
    m_settings.DefaultPlans().AddUnique(planIdText);
}

// The text is compared as a hash key, not parsed, so it must be in the canonical lower-case form.
// GetBand meets this by passing the id's own text. Until Init has finished, the answer is null.
BBCBand* BBCManager::FindBand(const QString& idText) const
{
    if (!m_initialised || m_bands.empty())
        return nullptr;
    return lookUp(m_bandById, idText);
}

BBCBand* BBCManager::GetBand(const BBCChannelizationID& id) const
{
    return FindBand(id.Text());
}

BBCChannel* BBCManager::FindChannel(const QString& idText) const
{
    // Not tied to the initialised flag: the loader's groups look channels up while loading.
    if (m_channels.empty())
        return nullptr;
    return lookUp(m_channelById, idText);
}

BBCChannel* BBCManager::GetChannel(const BBCChannelizationID& id) const
{
    return FindChannel(id.Text());
}

// Does not test the initialised flag, because the loader looks plans up while it is still adding
// channels and bands to them.
BBCChannelPlan* BBCManager::FindChannelPlan(const QString& idText) const
{
    if (m_plans.empty())
        return nullptr;
    return lookUp(m_planById, idText);
}

BBCChannelPlan* BBCManager::GetChannelPlan(const BBCChannelizationID& id) const
{
    return FindChannelPlan(id.Text());
}

BBCChannelGroup* BBCManager::FindChannelGroup(const QString& idText) const
{
    if (!m_initialised || m_groups.empty())
        return nullptr;
    return lookUp(m_groupById, idText);
}

BBCChannelGroup* BBCManager::GetChannelGroup(const BBCChannelizationID& id) const
{
    return FindChannelGroup(id.Text());
}

BBCChannel* BBCManager::FindNearestChannel(std::int64_t frequency, bool monitoredOnly) const
{
    if (!m_initialised)
        return nullptr;
    BBCChannel* best = nullptr;
    std::int64_t bestDistance = 0;
    for (BBCChannel* channel : monitoredOnly ? m_monitoredChannels : m_channels) {
        const std::int64_t distance = channel->GetRFRange().DistanceFromCenter(frequency);
        // The strict comparison keeps the earlier channel on a tie: distances 5, 3, 3 give the
        // second channel. The test on best accepts the first channel whatever its distance, so the
        // starting 0 is not taken for a result.
        if (!best || distance < bestDistance) {
            best = channel;
            bestDistance = distance;
        }
    }
    return best;
}

BBCChannel* BBCManager::GetChannelByRuntimeId(std::uint16_t runtimeId) const
{
    if (!m_initialised)
        return nullptr;
    const auto found = m_channelByRuntimeId.find(runtimeId);
    return found == m_channelByRuntimeId.end() ? nullptr : found->second;
}

BBCBand* BBCManager::GetBandByRuntimeId(std::uint16_t runtimeId) const
{
    if (!m_initialised)
        return nullptr;
    const auto found = m_bandByRuntimeId.find(runtimeId);
    return found == m_bandByRuntimeId.end() ? nullptr : found->second;
}

// On failure id keeps the value the caller gave it.
bool BBCManager::GetChannelIdByRuntimeId(std::uint16_t runtimeId, BBCChannelizationID& id) const
{
    const BBCChannel* channel = GetChannelByRuntimeId(runtimeId);
    if (!channel)
        return false;
    id = channel->GetId();
    return true;
}

bool BBCManager::GetBandRuntimeId(const BBCChannelizationID& id, std::int32_t& runtimeId) const
{
    const BBCBand* band = GetBand(id);
    return band && band->GetRuntimeId(runtimeId);
}

bool BBCManager::GetRuntimeId(const BBCChannelizationID& id, std::int32_t& runtimeId) const
{
    // A channel is preferred to a band with the same id, and its answer is final even when it
    // reports no runtime id.
    if (const BBCChannel* channel = GetChannel(id))
        return channel->GetRuntimeId(runtimeId);
    if (const BBCBand* band = GetBand(id))
        return band->GetRuntimeId(runtimeId);
    // For an unknown id the output is still written: the first session band's id, or kNoRuntimeId
    // without session bands. The caller must therefore go by the return value to know whether the
    // id was found.
    runtimeId = m_sessionBands.empty() ? kNoRuntimeId : m_sessionBands.front().getId();
    return false;
}

bool BBCManager::IsMonitored(const BBCChannelizationID& id) const
{
    if (!m_initialised)
        return false;
    // Channels and bands are both searched, so the caller need not know which kind the id names.
    for (const BBCChannel* channel : m_monitoredChannels) {
        if (channel->GetId() == id)
            return true;
    }
    for (const BBCBand* band : m_monitoredBands) {
        if (band->GetId() == id)
            return true;
    }
    return false;
}

BBCChannel* BBCManager::GetMonitoredChannelByName(const QString& name) const
{
    if (!m_initialised)
        return nullptr;
    // The comparison is exact and case-sensitive, and the first match in list order wins.
    for (BBCChannel* channel : m_monitoredChannels) {
        if (channel->GetName() == name)
            return channel;
    }
    return nullptr;
}

BBCBand* BBCManager::GetMonitoredBandByName(const QString& name) const
{
    if (!m_initialised)
        return nullptr;
    for (BBCBand* band : m_monitoredBands) {
        if (band->GetName() == name)
            return band;
    }
    return nullptr;
}

BBCBand* BBCManager::GetMonitoredBandByFrequency(std::int64_t frequency) const
{
    // Where monitored bands overlap, the first in list order is returned. The initialised flag is
    // not tested, but Clear empties this list, so nothing is found after it.
    for (BBCBand* band : m_monitoredBands) {
        if (band->GetRFRange().Contains(frequency))
            return band;
    }
    return nullptr;
}

QStringList BBCManager::AddMonitoredNameConstraints() const
{
    QStringList names;
    if (!m_initialised)
        return names;
    for (const BBCBand* band : m_monitoredBands) {
        // Each band name is followed by the channels lying within that band, then comes the next
        // band. A channel inside two overlapping bands is therefore named twice, and one outside
        // all monitored bands is left out.
        names.append(band->GetName());
        for (const BBCChannel* channel : m_monitoredChannels) {
            if (channel->GetRFRange().IsWithin(band->GetRFRange()))
                names.append(channel->GetName());
        }
    }
    return names;
}

QStringList BBCManager::AddMonitoredBandConstraints() const
{
    QStringList names;
    if (!m_initialised)
        return names;
    for (const BBCBand* band : m_monitoredBands)
        names.append(band->GetName());
    return names;
}

bool BBCManager::IsRunningWithLBR() const
{
    constexpr std::int64_t kLowBandStartHz = 902'000'000;
    constexpr std::int64_t kLowBandEndHz = 928'000'000;
    if (!m_initialised)
        return false;
    for (const kestor::RfRange& range : m_sensorRanges) {
        // One sensor range has to cover the whole 902 to 928 MHz. A range of 850 to 930 MHz
        // qualifies, but 902 to 915 and 915 to 928 MHz together do not, since each range is tested
        // alone.
        if (range.lowHz <= kLowBandStartHz && range.highHz >= kLowBandEndHz)
            return true;
    }
    return false;
}

Kestor* BBCManager::openSession() const
{
    return m_session.OpenSession();
}

BBCSettings::Block BBCManager::currentBlock() const
{
    Kestor* session = openSession();
    // Without a session the Rfid block is used, so the selections can be read and changed before
    // one is open.
    return session && session->isWifiSupported() ? BBCSettings::Block::Wifi : BBCSettings::Block::Rfid;
}

bool BBCManager::GetBandsFollowChannelPlan() const
{
    // Without a session the answer is true whatever the settings hold.
    if (!openSession())
        return true;
    return m_settings.GetBandsFollowChannelPlan(currentBlock());
}

void BBCManager::SetBandsFollowChannelPlan(bool follow)
{
    // Without a session the new value is dropped rather than stored in the default block.
    if (!openSession())
        return;
    m_settings.SetBandsFollowChannelPlan(currentBlock(), follow);
}

BBCChannelIDList& BBCManager::GetSelectedChannelPlanIds()
{
    // The reference leads into the settings, so changes through it are changes to the stored
    // selection. The block is chosen at the time of the call; a reference kept from before a
    // session opened may belong to the other block.
    return m_settings.SelectedPlans(currentBlock());
}

BBCChannelIDList& BBCManager::GetSelectedBandIds()
{
    return m_settings.SelectedBands(currentBlock());
}

bool BBCManager::CollectNeededBandIds(BBCChannelIDList& list) const
{
    if (!m_initialised)
        return false;
    // Adds to what the caller's list already holds. A selected plan id without a plan contributes
    // nothing, and the result stays true.
    for (const BBCChannelizationID& planId : m_settings.SelectedPlans(currentBlock()))
        AddPlanBandIds(planId, list);
    // The filter gets the whole list, including entries the caller had put there before the call.
    FilterSupportedBands(list);
    return true;
}

bool BBCManager::CollectSelectedChannelIds(BBCChannelIDList& list) const
{
    if (!m_initialised)
        return false;
    for (const BBCChannelizationID& planId : m_settings.SelectedPlans(currentBlock())) {
        if (const BBCChannelPlan* plan = GetChannelPlan(planId))
            list.AddAll(plan->GetChannelIds());
    }
    return true;
}

bool BBCManager::SetNewCustomChannelPlanChannels(const QString& planIdText, const BBCChannelIDList& channelIds)
{
    BTraceLog(true, kTraceDefinitions)
        .Trace("BBCManager SetNewCustomChannelPlanChannels plan id %s.\n", qUtf8Printable(planIdText));
    // Only a null text is refused here; an empty one goes on to the lookup. That lookup compares
    // the text as it is, so it must be in canonical form.
    if (planIdText.isNull())
        return false;
    BBCChannelPlan* plan = FindChannelPlan(planIdText);
    if (!plan)
        return false;
    // The live plan changes at once, and the record below carries the same list into the next
    // load, where applyCustomPlans puts it back. Updating only one of them would let the plan and
    // the settings differ.
    plan->GetChannelIds() = channelIds;
    bool recorded = false;
    // There is no early exit, so if several records name this plan they all receive the new list.
    for (BBCSettings::CustomPlanRecord& record : m_settings.CustomPlans()) {
        if (record.planId == plan->GetId()) {
            record.channelIds = channelIds;
            recorded = true;
        }
    }
    // The first customisation of a plan has no record yet, so one is added.
    if (!recorded)
        m_settings.CustomPlans().push_back({plan->GetId(), channelIds});
    plan->DumpChannels();
    return true;
}

bool BBCManager::HandleKestorShutdown()
{
    // Traces the call and reports success; definitions and monitored lists stay as they are.
    BTraceLog(true, kTraceDefinitions).Trace("BBCManager::HandleKestorShutdown() called.\n");
    return true;
}
