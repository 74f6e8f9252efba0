#include "halvick-core/DataFixtures.h"
#include <QProcess>
#include <gtest/gtest.h>

namespace halvick::test {

void makeDataFile(const QString& path, const QStringList& items)
{
    QProcess script;
    script.start(QStringLiteral(PYTHON3_EXECUTABLE),
                 QStringList{QStringLiteral(PROJECT_SOURCE_DIR "/Halvick/data/make_data_file.py"),
                             QStringLiteral("items"), path} + items);
    ASSERT_TRUE(script.waitForFinished(30000)) << script.errorString().toStdString();
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

QString shippedDataFolder()
{
    return QStringLiteral(TEST_BINARY_DIR "/bin");
}

} // namespace halvick::test
