/*
 * Keeps one program-wide table of limited graph kinds, and answers from it whether another window
 * of a kind may open. The checks only read the counts; AdjustInstanceCount alone changes them, so
 * callers must pair their increments and decrements.
 */
#include "viewfile/GraphInstanceLimits.h"

#include "ports/GraphTypeTable.h"
#include "viewfile/SavedViewFormat.h"

#include <algorithm>
#include <array>

namespace {

struct Limit {
    std::uint32_t command;
    int limit;
    int messageId;
    int count;
};

// Counts of the whole program, starting at 0.
std::array<Limit, 2>& limits()
{
    static std::array<Limit, 2> table = {{
        {graphcommand::kPowerVsTime, 1, savedview::kPowerVsTimeLimitMessage, 0},
        {graphcommand::kPowerVsFrequency, 3, savedview::kPowerVsFrequencyLimitMessage, 0},
    }};
    return table;
}

Limit* limitOf(std::uint32_t command)
{
    for (Limit& row : limits()) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

}  // namespace

int GraphInstanceLimits::CheckInstanceLimit(std::uint32_t command)
{
    const Limit* row = limitOf(command);
    // With a limit of 3, a count of 2 gives 0 and a count of 3 gives the kind's message.
    return row == nullptr || row->count < row->limit ? 0 : row->messageId;
}

void GraphInstanceLimits::AdjustInstanceCount(std::uint32_t command, int delta)
{
    // A surplus decrement at 0 stays at 0 rather than granting an extra window later.
    if (Limit* row = limitOf(command))
        row->count = std::max(0, row->count + delta);
}

int GraphInstanceLimits::GetInstanceCount(std::uint32_t command)
{
    const Limit* row = limitOf(command);
    return row == nullptr ? 0 : row->count;
}

GraphInstanceLimits::CopyCheck GraphInstanceLimits::CanCopyWindow(std::span<const std::uint32_t> kindChain,
                                                                  int windowCount)
{
    if (windowCount >= savedview::kMaxWindows)
        return {false, savedview::kViewFullMessage};
    for (const GraphTypeEntry& row : GraphTypeTable()) {
        if (std::find(kindChain.begin(), kindChain.end(), row.commandId) == kindChain.end())
            continue;
        const int messageId = CheckInstanceLimit(row.commandId);
        // The first matching row settles it; later rows are not consulted.
        return {messageId == 0, messageId};
    }
    // The default refuses with message 0, so there is no text to show.
    return {};
}
