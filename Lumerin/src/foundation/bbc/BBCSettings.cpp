#include "bbc/BBCSettings.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "settings/GroupRegistration.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"

namespace {

constexpr const char* kBlockNames[] = {"WIFI", "RFID"};
// A plan's ids traced by text up to about this many units; the rest only counted.
constexpr qsizetype kTracedIdUnits = 2000;

// Every element child's text counts, whatever the child's name.
template <typename Visit>
void forEachChild(const BXmlElement& parent, const char* name, Visit visit)
{
    const BXmlNodeList children = parent.GetChildren(name);
    for (int i = 0; i < children.GetCount(); ++i)
        visit(children.GetItem(i));
}

}  // namespace

BBCSettings::BBCSettings()
{
    SetName(QStringLiteral("ChannelSettings"));
}

BBCSettings::~BBCSettings() = default;

BBCSettings& BBCSettings::CreateInstance(BLocalSettings& store)
{
    return RegisteredGroup<BBCSettings>(store, &BLocalSettings::GetBandChannelSettings,
                                        &BLocalSettings::SetBandChannelSettings);
}

BBCSettings* BBCSettings::GetInstance(const BLocalSettings& store)
{
    return dynamic_cast<BBCSettings*>(store.GetBandChannelSettings());
}

const BBCSettings::CustomPlanRecord* BBCSettings::LastCustomPlan(const BBCChannelizationID& planId) const
{
    for (auto record = m_customPlans.rbegin(); record != m_customPlans.rend(); ++record) {
        if (record->planId == planId)
            return &*record;
    }
    return nullptr;
}

bool BBCSettings::Read(const BXmlElement& root)
{
    BTraceLog(true, kTraceDefinitions).Trace("BBCManager Reading Config.\n");
    const BXmlElement settings = root.GetChild("ChannelSettings");
    if (!settings)
        return true;
    bool anyBlock = false;
    for (Block block : {Block::Wifi, Block::Rfid}) {
        const BXmlElement element = settings.GetChild(kBlockNames[index(block)]);
        if (!element)
            continue;
        anyBlock = true;
        readBlock(element, block);
        m_bandsFollowPlans[index(block)] = true;
        element.ReadBool(m_bandsFollowPlans[index(block)], "BandsFollowChannelPlan");
    }
    if (!anyBlock) {
        // The layout without type blocks serves both sensor types.
        for (Block block : {Block::Wifi, Block::Rfid}) {
            readBlock(settings, block);
            m_bandsFollowPlans[index(block)] = true;
            settings.ReadBool(m_bandsFollowPlans[index(block)], "BandsFollowChannelPlan");
        }
    }
    return true;
}

void BBCSettings::readBlock(const BXmlElement& block, Block into)
{
    BBCChannelIDList& plans = m_selectedPlans[index(into)];
    plans.clear();
    // Appended, then freed of repeats in one go: a file may list any number of ids.
    forEachChild(block, "SelectedPlans",
                 [&](const BXmlElement& plan) { plans.Append(BBCChannelizationID(QStringView(plan.GetText()))); });
    plans.RemoveDuplicates();
    BBCChannelIDList& bands = m_selectedBands[index(into)];
    bands.clear();
    forEachChild(block, "SelectedBands",
                 [&](const BXmlElement& band) { bands.Append(BBCChannelizationID(QStringView(band.GetText()))); });
    bands.RemoveDuplicates();

    BTraceLog trace(true, kTraceDefinitions);
    forEachChild(block, "CustomChannelPlans", [&](const BXmlElement& plan) {
        QString planIdText;
        plan.ReadString(planIdText, "PlanID");
        trace.Trace("Reading custom plan info, plan  ID is %s\n", qUtf8Printable(planIdText));
        CustomPlanRecord record;
        record.planId = BBCChannelizationID(QStringView(planIdText));
        // The plan's ids make one trace line with their count: a line per id (a plan may list
        // any number) held start-up for as long as the log took to write them.
        int count = 0;
        QString listed;
        forEachChild(plan, "ChannelIDs", [&](const BXmlElement& channel) {
            const QString text = channel.GetText();
            record.channelIds.Append(BBCChannelizationID(QStringView(text)));
            ++count;
            if (listed.size() < kTracedIdUnits)
                listed += (listed.isEmpty() ? QString() : QStringLiteral(", ")) + text;
            else if (!listed.endsWith(QStringLiteral(", ...")))
                listed += QStringLiteral(", ...");
        });
        trace.Trace("... Reading channels for custom plan, %d channel IDs: %s\n", count, qUtf8Printable(listed));
        record.channelIds.RemoveDuplicates();
        m_customPlans.push_back(std::move(record));
    });
}

bool BBCSettings::Write(BXmlDocument& document)
{
    BTraceLog(true, kTraceDefinitions).Trace("BBCSettings writing config.\n");
    document.BeginElement("ChannelSettings");
    for (Block block : {Block::Wifi, Block::Rfid})
        writeBlock(document, block);
    document.EndElement("ChannelSettings");
    return true;
}

void BBCSettings::writeBlock(BXmlDocument& document, Block block) const
{
    const char* name = kBlockNames[index(block)];
    document.BeginElement(name);
    document.BeginElement("SelectedPlans");
    for (const BBCChannelizationID& id : m_selectedPlans[index(block)])
        document.WriteString(id.GetString(), "channel_plan");
    document.EndElement("SelectedPlans");
    document.BeginElement("SelectedBands");
    for (const BBCChannelizationID& id : m_selectedBands[index(block)])
        document.WriteString(id.GetString(), "band");
    document.EndElement("SelectedBands");
    document.WriteBool(m_bandsFollowPlans[index(block)], "BandsFollowChannelPlan");
    document.BeginElement("CustomChannelPlans");
    writeCustomPlans(document);
    document.EndElement("CustomChannelPlans");
    document.EndElement(name);
}

void BBCSettings::writeCustomPlans(BXmlDocument& document) const
{
    // A plan's list comes from its last record, not from the plan: while a recording's own
    // settings are in force the plans hold the recording's lists, never the user's.
    if (m_manager && !m_manager->GetChannelPlanList().empty()) {
        for (const BBCChannelPlan* plan : m_manager->GetChannelPlanList()) {
            if (!plan->IsUserEditable())
                continue;
            const CustomPlanRecord* record = LastCustomPlan(plan->GetId());
            writeCustomPlan(document, plan->GetId(), plan->GetName(),
                            record ? record->channelIds : plan->GetChannelIds());
        }
        return;
    }
    // Without loaded plans (the definitions file could not be read) the records are kept as
    // they are, each plan once, so that saving does not lose the user's lists.
    BBCChannelIDList written;
    for (const CustomPlanRecord& record : m_customPlans) {
        if (written.AddUnique(record.planId))
            writeCustomPlan(document, record.planId, record.planId.GetString(),
                            LastCustomPlan(record.planId)->channelIds);
    }
}

void BBCSettings::writeCustomPlan(BXmlDocument& document, const BBCChannelizationID& planId, const QString& planName,
                                  const BBCChannelIDList& channelIds) const
{
    BTraceLog trace(true, kTraceDefinitions);
    document.BeginElement("Plan");
    document.WriteString(planId.GetString(), "PlanID");
    trace.Trace("Writing LocalSettings Custom plan %s\n", qUtf8Printable(planName));
    document.BeginElement("ChannelIDs");
    for (const BBCChannelizationID& id : channelIds) {
        document.WriteString(id.GetString(), "ID");
        const BBCChannel* channel = m_manager ? m_manager->GetChannel(id) : nullptr;
        if (channel)
            trace.Trace("... Writing LocalSettings custom channel %s\n", qUtf8Printable(channel->GetName()));
    }
    document.EndElement("ChannelIDs");
    document.EndElement("Plan");
}
