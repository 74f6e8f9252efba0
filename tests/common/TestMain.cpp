// Test main for areas without widgets.
#include "common/TestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testcommon::ProgramFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    return testcommon::RunAllTestsReportingSkips();
}
