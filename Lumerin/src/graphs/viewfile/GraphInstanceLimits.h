#pragma once
// How many power-vs-frequency (3) and power-vs-time (1) streams may be open in the whole
// program, and the copy check of a window. The windows count themselves in when their stream
// opens and out when it closes; the view asks before adding or copying a window. Each check
// answers the message the view shows, 0 when allowed. GUI thread only.

#include <cstdint>
#include <span>

class GraphInstanceLimits {
public:
    // 0 while the command's kind is below its limit (and for kinds without one), else the
    // kind's message.
    static int CheckInstanceLimit(std::uint32_t command);
    // Adds delta to the kind's count (not below 0); nothing for kinds without a limit.
    static void AdjustInstanceCount(std::uint32_t command, int delta);
    static int GetInstanceCount(std::uint32_t command);

    struct CopyCheck {
        bool allowed = false;
        int messageId = 0;
    };
    // Whether a window may be copied into a view of windowCount windows: a full view refuses
    // with its message; otherwise the first row of the graph-type table whose command is among
    // the window's kind chain (the commands of its class and of its bases) decides through its
    // limit. A chain no row knows is not copied.
    static CopyCheck CanCopyWindow(std::span<const std::uint32_t> kindChain, int windowCount);
};
