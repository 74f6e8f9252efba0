#pragma once
// Windows copied through the transfer file and pasted into an empty list on a Wi-Fi sensor come
// back as the same windows with the same settings.

#include "graphs-settings/GraphSettingsTestSupport.h"

#include "session/BSensorStateMachine.h"
#include "view/GraphTransfer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace graphtest {

inline void ExpectCopyAndPasteKeep(const TestWindowList& source, TestWindowList& target)
{
    QTemporaryDir folder;
    const int wifi = BSensorStateMachine::kSensorTypeWifi;
    const QByteArray block = graphtransfer::CopyWindows(source, wifi, folder.path().toStdString());
    ASSERT_FALSE(block.isEmpty());
    ASSERT_TRUE(graphtransfer::PasteWindows(target, block, wifi, folder.path().toStdString()).done);
    ASSERT_EQ(target.Commands(), source.Commands());
    for (std::size_t i = 0; i < source.windows.size(); ++i)
        EXPECT_EQ(ViewBytes(*target.windows[i].settings), ViewBytes(*source.windows[i].settings)) << i;
}

}  // namespace graphtest
