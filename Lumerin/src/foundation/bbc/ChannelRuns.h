#pragma once
// Runs of neighbouring channels in a device's channel list, as every text of the console writes
// them ("1-3, 6"): ids of no channel the text shows are skipped and end a run, a run goes on
// while the next id's channel follows the run's last one, and separators stand between runs
// only. The device views and the SNMP traps both write their channel texts through this.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct ChannelRun {
    int first = 0;  // index of the run's first id in the list
    int last = 0;   // index of its last; every id between belongs to the run
};

// `shown`: the id names a channel the text shows; `follows`: the channel of `id` is the
// neighbour after the channel of `previous`. A negative count gives no runs.
std::vector<ChannelRun> FindChannelRuns(const std::uint32_t* ids, int count,
                                        const std::function<bool(std::uint32_t id)>& shown,
                                        const std::function<bool(std::uint32_t id, std::uint32_t previous)>& follows);

// The runs as one text: a run of one channel is its name, a longer one its first name, the run
// mark and its last name; `separator` between two runs.
template <class Text, class NameOf>
Text JoinChannelRuns(const std::vector<ChannelRun>& runs, const std::uint32_t* ids, const NameOf& nameOf,
                     const Text& runMark, const Text& separator)
{
    Text text;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r != 0)
            text += separator;
        text += nameOf(ids[runs[r].first]);
        if (runs[r].last != runs[r].first) {
            text += runMark;
            text += nameOf(ids[runs[r].last]);
        }
    }
    return text;
}
