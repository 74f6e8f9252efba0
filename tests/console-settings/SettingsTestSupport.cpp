/*
 * Lets the settings tests read, write and list files and run xmllint, where a failed write is a
 * test failure but a failed read just gives no bytes.
 */
#include "SettingsTestSupport.h"

#include <QDir>
#include <QFile>

#include "common/ProgramRun.h"
#include "common/XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    // A missing file therefore looks the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

int RunXmllint(const QStringList& arguments)
{
    std::vector<std::string> texts{"xmllint"};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    return testcommon::RunProgram(texts).status;
}

QStringList FilesIn(const QString& folder)
{
    // Hidden brings in names starting with a dot, and System brings in links whose target is
    // missing.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
