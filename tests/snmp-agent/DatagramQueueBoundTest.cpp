// The transport's receive queue holds a bounded number of bytes, so that a flood faster than
// the agent cannot grow it without end.

#include "engine/SnmpDatagramQueue.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

SnmpDatagram OfSize(std::size_t bytes)
{
    SnmpDatagram datagram;
    datagram.bytes.assign(bytes, 0x30);
    return datagram;
}

TEST(SnmpDatagramQueueBound, AFullQueueDropsNewDatagramsUntilOneIsTaken)
{
    SnmpDatagramQueue queue;
    constexpr std::size_t largest = 65507;
    std::size_t held = 0;
    while (queue.Push(OfSize(largest)))
        held += largest;
    EXPECT_LE(held, SnmpDatagramQueue::kMaxQueuedBytes);
    EXPECT_GT(held + largest, SnmpDatagramQueue::kMaxQueuedBytes);
    EXPECT_EQ(queue.size(), held / largest);
    // Room for small datagrams is room.
    const std::size_t room = SnmpDatagramQueue::kMaxQueuedBytes - held;
    EXPECT_TRUE(queue.Push(OfSize(room)));
    EXPECT_FALSE(queue.Push(OfSize(1)));
    ASSERT_TRUE(queue.Pop(0ms));
    EXPECT_TRUE(queue.Push(OfSize(largest)));
    EXPECT_FALSE(queue.Push(OfSize(1)));
}

}  // namespace
