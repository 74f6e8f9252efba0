// Test main for GUI areas: real widgets on the offscreen platform, no display needed.
#include "common/TestRun.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Before Qt reads the environment: every folder Qt or the console looks at is the program's own.
    testcommon::ProgramFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt takes the locale from the environment; numbers in texts and files stay in C's.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return testcommon::RunAllTestsReportingSkips();
}
