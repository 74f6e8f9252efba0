/*
 * Makes data files by running the catalogue's Python script with the path and items as separate
 * arguments, and gives the folder where the build puts the shipped data.
 */
#include "halvick-core/DataFixtures.h"

#include "common/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvick::test {

void makeDataFile(const QString& path, const QStringList& items)
{
    std::vector<std::string> line{PYTHON3_EXECUTABLE, PROJECT_SOURCE_DIR "/Halvick/data/make_data_file.py", "items",
                                  path.toStdString()};
    for (const QString& item : items)
        line.push_back(item.toStdString());
    const testcommon::ProgramRun script = testcommon::RunProgram(line);
    // ASSERT leaves only this function, so the calling test runs on.
    ASSERT_EQ(script.status, 0) << script.errors;
}

QString shippedDataFolder()
{
    return QStringLiteral(TEST_BINARY_DIR "/bin");
}

} // namespace halvick::test
