// The program itself, started as a child process.
#include "common/ProgramRun.h"

#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Program, MissingDataFileEndsWithItsMessage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The user's pointer file names a data file that is not there.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data/Halvick")));
    QFile pointer(home.filePath(QStringLiteral("data/Halvick/defdat32.hvkd")));
    ASSERT_TRUE(pointer.open(QIODevice::WriteOnly));
    pointer.write("missing.hvd\n");
    pointer.close();

    const testcommon::ProgramRun program = testcommon::RunProgram(
        {HALVICK_PATH}, {.environment = {"XDG_DATA_HOME=" + home.filePath(QStringLiteral("data")).toStdString(),
                                         "QT_QPA_PLATFORM=offscreen"}});
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.status, 1) << program.errors;
    EXPECT_NE(program.errors.find("missing.hvd\" does not exist"), std::string::npos) << program.errors;
}

} // namespace
