/*
 * Scans the id list once and extends each run greedily, comparing the next id with the run's
 * current last one.
 */
#include "bbc/ChannelRuns.h"

std::vector<ChannelRun> FindChannelRuns(const std::uint32_t* ids, int count,
                                        const std::function<bool(std::uint32_t id)>& shown,
                                        const std::function<bool(std::uint32_t id, std::uint32_t previous)>& follows)
{
    std::vector<ChannelRun> runs;
    int i = 0;
    while (i < count) {
        if (!shown(ids[i])) {
            ++i;
            continue;
        }
        ChannelRun run{i, i};
        // If follows means "one higher", ids 1, 2, 3, 6 give {0, 2} and {3, 3}.
        while (run.last + 1 < count && shown(ids[run.last + 1]) && follows(ids[run.last + 1], ids[run.last]))
            ++run.last;
        runs.push_back(run);
        i = run.last + 1;
    }
    return runs;
}
