// The main window's session-start controller: running changes, the Wi-Fi adapter message and
// the predefined views of a new sensor type, over temporary folders.
#include "common/ScriptedSensorControl.h"
#include "session/SessionStartController.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// One test drives a SessionStartController through two running changes, a Wi-Fi adapter message
// and a change to a new sensor type. The hooks all write to one list, so the order in which the
// controller calls them is checked as well as their arguments. The settings are pointed at
// temporary folders before the controller is built, and the predefined view is written there
// first, because the last step copies it and makes it a default.
TEST(SessionStartController, RunningChangesSnmpAndViewsOfANewSensorType)
{
    QTemporaryDir program;
    QTemporaryDir data;
    const std::filesystem::path programFolder = program.path().toStdString();
    const std::filesystem::path dataFolder = data.path().toStdString();
    BLocalSettings::UsePaths(AppPaths::ForFolders(programFolder, dataFolder));
    std::filesystem::create_directories(programFolder / "Predefined");
    // The number in the name is one above the view's index: Office.2 becomes default view 1, the
    // index asked for at the end.
    std::ofstream(programFolder / "Predefined" / "Office.2.dsv.rfid") << "<view/>";

    QMainWindow frame;
    auto* bar = new CXTPColoredStatusBar(&frame);
    frame.setStatusBar(bar);
    testcommon::ScriptedSensorControl sensor;
    QStringList heard;
    SessionStartController::Hooks hooks;
    hooks.showMessage = [&](int id) { heard << QStringLiteral("message %1").arg(id); };
    hooks.showControlPanel = [&] { heard << QStringLiteral("panel"); };
    hooks.setSnmpActive = [&](bool on) { heard << QStringLiteral("snmp %1").arg(on); };
    hooks.programFolder = programFolder;
    hooks.dataFolder = dataFolder;
    SessionStartController controller(frame, *bar, sensor, false, hooks);

    controller.OnRunningChanged(false);
    controller.OnRunningChanged(true);
    // One comparison covers both calls, so an extra, missing or reordered hook call fails it.
    EXPECT_EQ(heard, (QStringList{"message 423", "snmp 0", "panel", "snmp 1"}));

    controller.OnWifiAdapterChanged();
    // A pane index of -1 means that the bar has no such pane.
    EXPECT_EQ(controller.Panes().PaneOf(kIndicatorWifi), -1);
    EXPECT_GE(controller.Panes().PaneOf(kIndicatorState), 0);

    // No session: the key is RFID.
    controller.OnSensorTypeChanged(2);
    EXPECT_TRUE(std::filesystem::exists(dataFolder / "LocalSettings" / "SavedSpectrumViews" / "RFID" / "Office.xml"));
    EXPECT_EQ(BLocalSettings::GetInstance().GetDefaultSpectrumView(1, BLocalSettings::kSensorTypeRfid), QStringLiteral("Office"));
    // The settings object is shared by the process, so it is released while its temporary folders
    // still exist. They are removed when the test body ends.
    BLocalSettings::ReleaseInstance();
}

}  // namespace
