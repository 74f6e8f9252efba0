// The program itself, started as a child process.
#include <QProcess>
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

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HALVICK_PATH), {});
    ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("missing.hvd\" does not exist"))) << errors.toStdString();
}

} // namespace
