#include "AlertTestSupport.h"

#include <gtest/gtest.h>
#include "common/XercesTestEnvironment.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

QString XPath(const QString& file, const QString& expression)
{
    std::vector<std::string> texts{"xmllint", "--xpath", expression.toStdString(), file.toStdString()};
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "xmllint", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0)
        return QString();
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QString();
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
