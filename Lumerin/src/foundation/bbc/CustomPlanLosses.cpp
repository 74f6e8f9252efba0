/*
 * Compares the custom plan records in the settings with the plans and channels the manager knows,
 * then words the differences for the user. FindCustomPlanLosses yields one entry for each plan
 * that loses something, and DescribeCustomPlanLosses picks the wording of an entry by whether its
 * planName is empty. The set of plans already told belongs to the caller; nothing here adds to it.
 */
#include "bbc/CustomPlanLosses.h"

#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "bbc/BBCSettings.h"
#include "format/ValueText.h"

namespace {

constexpr int kLossesIntroString = 3160;
constexpr int kUnknownPlanString = 3161;    // %1 plan id, %2 channel id count
constexpr int kUnknownIdsString = 3162;     // %1 plan name, %2 ids naming no channel, %3 all its ids
constexpr int kMorePlansString = 3163;      // %1 further plans
// A settings file may hold any number of plans; the message stays readable.
constexpr std::size_t kPlansNamed = 8;

QString count(std::size_t value)
{
    return QString::number(static_cast<qulonglong>(value));
}

}  // namespace

std::vector<CustomPlanLoss> FindCustomPlanLosses(const BBCSettings& settings, const BBCManager& manager,
                                                 const QSet<QString>& alreadyTold)
{
    std::vector<CustomPlanLoss> losses;
    QSet<QString> seen;
    const std::vector<BBCSettings::CustomPlanRecord>& records = settings.CustomPlans();
    for (const BBCSettings::CustomPlanRecord& first : records) {
        const QString idText = first.planId.GetString();
        if (alreadyTold.contains(idText) || seen.contains(idText))
            continue;
        // Marked before the check, so a plan without losses is not examined again at its next
        // record. The lookup below cannot return null, since `first` itself carries this id.
        seen.insert(idText);
        // Each sensor type's block carries the plans again: the last record is the plan's list.
        const BBCSettings::CustomPlanRecord& record = *settings.LastCustomPlan(first.planId);
        CustomPlanLoss loss{idText, QString(), record.channelIds.size(), 0};
        const BBCChannelPlan* plan = manager.GetChannelPlan(record.planId);
        if (plan) {
            loss.planName = plan->GetName();
            for (const BBCChannelizationID& id : record.channelIds) {
                if (!manager.GetChannel(id))
                    ++loss.unknownIds;
            }
            // An unknown plan skips this test and is reported even when it lists no ids.
            if (loss.unknownIds == 0)
                continue;
        }
        losses.push_back(std::move(loss));
    }
    return losses;
}

QString DescribeCustomPlanLosses(const std::vector<CustomPlanLoss>& losses)
{
    if (losses.empty())
        return {};
    QString text = FormatResourceMessage(kLossesIntroString);
    for (std::size_t i = 0; i < losses.size() && i < kPlansNamed; ++i) {
        const CustomPlanLoss& loss = losses[i];
        text += QStringLiteral("\n\n");
        text += loss.planName.isEmpty()
                    ? FormatResourceMessage(kUnknownPlanString, loss.planIdText, count(loss.listedIds))
                    : FormatResourceMessage(kUnknownIdsString, loss.planName, count(loss.unknownIds),
                                            count(loss.listedIds));
    }
    // Ten losses name eight plans and add one line that counts the other 2.
    if (losses.size() > kPlansNamed)
        text += QStringLiteral("\n\n") + FormatResourceMessage(kMorePlansString, count(losses.size() - kPlansNamed));
    return text;
}
