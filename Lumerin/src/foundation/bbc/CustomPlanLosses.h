#pragma once
// What the user's custom plans lose when they are applied to the definitions: a plan the
// console does not know is left out (and with it all its channel ids), and ids that name no
// channel are never monitored. The user is told once, in one message, plan by plan.

#include <QSet>
#include <QString>

#include <cstddef>
#include <vector>

class BBCManager;
class BBCSettings;

struct CustomPlanLoss {
    QString planIdText;
    QString planName;               // empty when the console has no plan of that id
    std::size_t listedIds = 0;      // the plan's channel ids as read
    std::size_t unknownIds = 0;     // of those, the ids that name no channel
};

// The losses of the last record of every plan, in the order the plans were first read,
// leaving out the plans in `alreadyTold`.
std::vector<CustomPlanLoss> FindCustomPlanLosses(const BBCSettings& settings, const BBCManager& manager,
                                                 const QSet<QString>& alreadyTold);

// The message that names each plan and what it loses; empty for no losses.
QString DescribeCustomPlanLosses(const std::vector<CustomPlanLoss>& losses);
