#include "AlertTestSupport.h"

#include "common/ProgramRun.h"
#include "common/XercesTestEnvironment.h"
#include "xml/BXmlDocument.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

QString XPath(const QString& file, const QString& expression)
{
    const testcommon::ProgramRun run =
        testcommon::RunProgram({"xmllint", "--xpath", expression.toStdString(), file.toStdString()});
    if (run.status != 0)
        return QString();
    std::string output = run.output;
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return QString::fromStdString(output);
}

QStringList ChildNames(const QString& file, const QString& path)
{
    QStringList names;
    const int count = XPath(file, QStringLiteral("count(%1/*)").arg(path)).toInt();
    for (int i = 1; i <= count; ++i)
        names << XPath(file, QStringLiteral("name(%1/*[%2])").arg(path).arg(i));
    return names;
}

bool WriteGroup(BSettingsContainer& group, const QString& path)
{
    BXmlDocument document("LocalSettings");
    return group.Write(document) && document.SaveToFile(path);
}

void ReadGroup(BSettingsContainer& group, const QString& path, const QByteArray& body)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>" + body + "</LocalSettings>\n");
    out.close();
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(path);
    ASSERT_TRUE(root);
    EXPECT_TRUE(group.Read(root));
}
