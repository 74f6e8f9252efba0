/*
 * Runs xmllint as a child process and turns what it prints into Qt strings, so the tests check
 * saved XML with a second parser.
 */
#include "AlertTestSupport.h"

#include "common/ProgramRun.h"
#include "common/XercesTestEnvironment.h"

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
    // A failed query gives empty text, which toInt() makes 0, so the list comes back empty.
    const int count = XPath(file, QStringLiteral("count(%1/*)").arg(path)).toInt();
    for (int i = 1; i <= count; ++i)
        names << XPath(file, QStringLiteral("name(%1/*[%2])").arg(path).arg(i));
    return names;
}

