// Loading the definitions: bands and channels from the definitions file, then the built-in
// plans (with the user's custom channel lists applied) and groups.

#include "bbc/BBCBuiltInTables.h"
#include "bbc/BBCChannelGroup.h"
#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "bbc/CustomPlanLosses.h"
#include "ports/BMessageNotifier.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"

namespace {

// Index in the string table of the message shown when the definitions file cannot be loaded.
constexpr int kDefinitionsNotLoadedString = 730;
// Upper limit on the numbers taken from one built-in group row.
constexpr std::size_t kMaxGroupNumbers = 16;

struct Frequencies {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// A missing frequency reads as 0, so the bandwidth test rejects the entry.
Frequencies readFrequencies(const BXmlElement& element)
{
    Frequencies f;
    element.ReadInt64(f.start, "StartFreqHz");
    element.ReadInt64(f.end, "EndFreqHz");
    return f;
}

// End above start, with a width that fits in 64 bits.
bool hasPositiveWidth(const Frequencies& f)
{
    std::int64_t width = 0;
    // The first test alone is not enough: a start of -1 with an end of the largest 64-bit value is
    // in order, but its width overflows, so the entry is rejected. The sum is checked by the
    // builtin because signed overflow is undefined.
    return f.end > f.start && !__builtin_sub_overflow(f.end, f.start, &width);
}

QString readText(const BXmlElement& element, const char* name)
{
    QString text;
    element.ReadString(text, name);
    return text;
}

}  // namespace

// Runs under Init, which sets the initialised flag from the result. The order matters: plans must
// exist before the custom lists can replace their channels, and channels must exist before groups
// look them up. Nothing is cleared here, so the lists are expected to be empty on entry.
bool BBCManager::LoadDefinitions()
{
    BTraceLog trace(true, kTraceDefinitions);
    trace.Trace("BBCManager Loading Application Definitions.\n");
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(QString::fromStdU16String(m_definitionsFile.u16string()));
    // Leaves before anything has been added, so Init stays uninitialised and a later call can try
    // again.
    if (!root) {
        trace.Trace("BBCManager could not load band and channel definitions.\n");
        BMessageNotifier::Show(StringTable::Instance().Text(kDefinitionsNotLoadedString),
                               BMessageNotifier::Icon::Stop);
        return false;
    }
    loadBands(root);
    loadChannels(root);
    buildPlans();
    applyCustomPlans();
    for (const QString& planId : bbcbuiltin::DefaultPlanIds())
        AddDefaultPlan(planId);
    buildGroups();
    return true;
}

void BBCManager::loadBands(const BXmlElement& root)
{
    BTraceLog trace(true, kTraceDefinitions);
    const BXmlNodeList bands = root.GetChildren("BandDefinitions");
    for (int i = 0; i < bands.GetCount(); ++i) {
        const BXmlElement element = bands.GetItem(i);
        const QString id = readText(element, "BandID");
        const QString name = readText(element, "BandName");
        const Frequencies f = readFrequencies(element);
        // A rejected entry is traced and skipped, and the rest of the file still loads.
        if (id.isEmpty()) {
            trace.Trace("BBCManager encountered an empty Band ID in definition file.\n");
            continue;
        }
        if (!hasPositiveWidth(f)) {
            trace.Trace("BBCManager encountered an empty or negative bandwidth in definitions file.\n");
            continue;
        }
        AddBand(std::make_unique<BBCBand>(id, name, f.start, f.end));
    }
}

void BBCManager::loadChannels(const BXmlElement& root)
{
    BTraceLog trace(true, kTraceDefinitions);
    const BXmlNodeList fileGroups = root.GetChildren("ChannelDefinitions");
    for (int g = 0; g < fileGroups.GetCount(); ++g) {
        // All children are fetched and filtered by name below, so position also counts elements
        // that are not channels.
        const BXmlNodeList elements = fileGroups.GetItem(g).GetChildren(nullptr);
        // A channel without its own previous channel follows the one before it in the group,
        // even when that one was rejected.
        QString lastChannelId;
        for (int position = 0; position < elements.GetCount(); ++position) {
            const BXmlElement element = elements.GetItem(position);
            if (element.GetName().compare(QLatin1String("Channel"), Qt::CaseInsensitive) != 0)
                continue;
            const QString name = readText(element, "ChannelName");
            const QString id = readText(element, "ChannelID");
            const QString leastName = readText(element, "LeastName");
            const Frequencies f = readFrequencies(element);
            QString previousId = readText(element, "PreviousChannelID");
            if (previousId.isEmpty())
                previousId = lastChannelId;
            // Set before the checks, which is what lets a rejected channel still serve as a
            // predecessor. With ids A, B, C and B rejected for its width, C still gets B as its
            // previous channel.
            lastChannelId = id;
            if (id.isEmpty()) {
                trace.Trace("BBCManager encountered an empty Channel ID in definition file.\n");
                continue;
            }
            if (!hasPositiveWidth(f)) {
                trace.Trace("BBCManager encountered an empty or negative Channel bandwidth in definitions file.\n");
                continue;
            }
            if (name.isEmpty()) {
                trace.Trace("BBCManager encountered an empty Channel name in definitions file.\n");
                continue;
            }
            // nullopt goes only to a channel that is the very first child of its group; later ones
            // carry the text chosen above.
            const std::optional<QString> previous = position == 0 ? std::nullopt : std::optional<QString>(previousId);
            AddChannel(std::make_unique<BBCChannel>(id, name, leastName, f.start, f.end, previous));
        }
    }
}

void BBCManager::buildPlans()
{
    for (const bbcbuiltin::PlanRow& row : bbcbuiltin::Plans()) {
        // The first band goes in through the constructor, and a row without bands passes a null
        // text, which adds none.
        const QString firstBand = row.bandIdTexts.empty() ? QString() : row.bandIdTexts.front();
        // The plan has to be registered before its channels are added, because AddChannelToPlan
        // finds it by id in the manager's index.
        AddChannelPlan(std::make_unique<BBCChannelPlan>(*this, row.idText, row.name, firstBand, 0, 0, row.userEditable));
        for (const bbcbuiltin::ChannelSelection& selection : row.channels) {
            for (int number : selection.numbers) {
                // A number that its slice does not hold is left out of the plan without a trace.
                if (const bbcbuiltin::ChannelRow* channel = bbcbuiltin::FindInSlice(selection.slice, number))
                    AddChannelToPlan(row.idText, channel->idText);
            }
        }
        // Starts at 1 because the constructor took the front band; AddBandToPlan appends without a
        // duplicate check, so starting at 0 would list that band twice.
        for (std::size_t band = 1; band < row.bandIdTexts.size(); ++band)
            AddBandToPlan(row.idText, row.bandIdTexts[band]);
    }
}

// Puts the user's saved channel lists onto the plans that buildPlans has just made. The records
// themselves are only read here.
void BBCManager::applyCustomPlans()
{
    BTraceLog trace(true, kTraceDefinitions);
    tellCustomPlanLosses();
    const std::vector<BBCSettings::CustomPlanRecord>& records = m_settings.CustomPlans();
    trace.Trace("temporary custom channel plan settings currently contains %d items\n",
                static_cast<int>(records.size()));
    for (const BBCSettings::CustomPlanRecord& record : records) {
        BBCChannelPlan* plan = GetChannelPlan(record.planId);
        // A record whose plan does not exist is passed over but stays in the settings.
        if (!plan)
            continue;
        // Replaces the built-in channels rather than adding to them. Ids unknown to the manager
        // are stored too; the loop below only traces the known ones.
        plan->GetChannelIds() = record.channelIds;
        trace.Trace("Setting channels info onto custom plan %s\n", qUtf8Printable(plan->GetName()));
        for (const BBCChannelizationID& id : record.channelIds) {
            if (const BBCChannel* channel = GetChannel(id))
                trace.Trace("... Custom channel plan channel being added is %s\n", qUtf8Printable(channel->GetName()));
        }
    }
}

void BBCManager::tellCustomPlanLosses()
{
    // The definitions are rebuilt at every set-up of monitoring and the records re-read around
    // play-back: a plan's loss is told the first time only.
    const std::vector<CustomPlanLoss> losses = FindCustomPlanLosses(m_settings, *this, m_toldPlanLosses);
    if (losses.empty())
        return;
    for (const CustomPlanLoss& loss : losses) {
        // Remembered in the manager and passed to the next search, which is how a plan told once
        // is kept from being told again.
        m_toldPlanLosses.insert(loss.planIdText);
        // An empty plan name marks a record without a plan, and then all its ids count as unused.
        // With 12 listed and 3 unknown ids the trace says 3 of 12 for an existing plan, and 12 of
        // 12 with the suffix for a missing one.
        BTraceLog(true, kTraceDefinitions)
            .Trace("Custom plan %s: %d of its %d channel ids unused%s\n", qUtf8Printable(loss.planIdText),
                   static_cast<int>(loss.planName.isEmpty() ? loss.listedIds : loss.unknownIds),
                   static_cast<int>(loss.listedIds), loss.planName.isEmpty() ? " (no such plan)" : "");
    }
    // One message covers all the new losses, so the user is not shown one box per plan.
    BMessageNotifier::Show(DescribeCustomPlanLosses(losses), BMessageNotifier::Icon::Exclamation);
}

void BBCManager::buildGroups()
{
    BTraceLog trace(true, kTraceDefinitions);
    for (const bbcbuiltin::GroupRow& row : bbcbuiltin::Groups()) {
        auto group = std::make_unique<BBCChannelGroup>(*this, row.name, row.idText);
        trace.Trace("Assembling channel-group %s.\n", qUtf8Printable(row.name));
        // A zero ends the row early: 1, 6, 11, 0, 36 gives three numbers, and 36 is not reached.
        // Without a zero the loop ends at the row's length or at the limit of 16, whichever comes
        // first.
        for (std::size_t i = 0; i < row.numbers.size() && i < kMaxGroupNumbers && row.numbers[i] != 0; ++i) {
            const bbcbuiltin::ChannelRow* channel = bbcbuiltin::FindInSlice(row.slice, row.numbers[i]);
            // An unknown number is skipped and the row goes on, unlike a zero, which ends it.
            if (!channel)
                continue;
            group->AddChannel(channel->idText);
            trace.Trace("...adding to channel-group %s the channel %s.\n", qUtf8Printable(row.name),
                        qUtf8Printable(channel->name));
        }
        // Ownership passes to the manager only after the group has been filled.
        AddChannelGroup(std::move(group));
    }
}
