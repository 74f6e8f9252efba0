// What the stand-in keeps of the commands and restarts it received stays bounded however long
// it serves: the latest ones, in order.
#include "Observations.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(StandInObservations, KeepTheLatestCommandsAndRestartsOnly) {
    brevind::Observations seen;
    const std::size_t sent = brevind::Observations::MOST_KEPT + 7;
    for (std::size_t i = 0; i < sent; ++i) {
        seen.command(brevind::ReceivedCommand{1, static_cast<std::uint16_t>(i), 8});
        seen.restart(static_cast<std::uint32_t>(i));
    }
    const std::vector<brevind::ReceivedCommand> commands = seen.commands();
    ASSERT_EQ(commands.size(), brevind::Observations::MOST_KEPT);
    EXPECT_EQ(commands.front().type, 7);
    EXPECT_EQ(commands.back().type, static_cast<std::uint16_t>(sent - 1));
    const std::vector<std::uint32_t> restarts = seen.restarts();
    ASSERT_EQ(restarts.size(), brevind::Observations::MOST_KEPT);
    EXPECT_EQ(restarts.front(), 7u);
    EXPECT_EQ(restarts.back(), sent - 1);
}
