#pragma once
// What every shell test needs: its own configuration, data and installation files (never the
// user's), a scripted prompts port, and the trace log as text.
#include "app/CLumerinApp.h"
#include "common/ScriptedPrompts.h"
#include "language/LanguageLibrary.h"

#include "support/AppPaths.h"
#include "support/ConsoleRegEntry.h"

#include <Sarn/LocaleFileSelector.h>

#include <QByteArray>
#include <QSize>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {

using ScriptedPrompts = testcommon::ScriptedPrompts;

class ShellTestEnv {
public:
    ShellTestEnv()
    {
        for (const char* name : kVariables) {
            m_saved.push_back(qgetenv(name));
            m_had.push_back(qEnvironmentVariableIsSet(name));
        }
        qputenv("XDG_CONFIG_HOME", Path("config").c_str());
        qputenv("XDG_DATA_HOME", Path("xdg-data").c_str());
        qputenv("HOME", Path("home").c_str());
        qputenv("LUMERIN_INSTALLATION_INI", Path("install/Lumerin.ini").c_str());
        for (const char* folder : {"config", "xdg-data", "home", "install", "data"}) {
            std::filesystem::create_directories(Path(folder));
        }
        // Start-ups in tests do not wait for the splash.
        BConsoleRegEntry_CU().SetDWord(regvalue::kSkipSplash, 1);
        ShellPrompts::Install(&prompts);
    }
    ~ShellTestEnv()
    {
        ShellPrompts::Install(nullptr);
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (m_had[i]) {
                qputenv(kVariables[i], m_saved[i]);
            } else {
                qunsetenv(kVariables[i]);
            }
        }
    }

    std::filesystem::path Path(const std::string& relative) const
    {
        return std::filesystem::path(m_dir.path().toStdString()) / relative;
    }
    // The program folder is the build's (language library, definitions); the data folder ours.
    AppPaths Paths() const { return AppPaths::ForFolders(LANGUAGE_FOLDER, Path("data")); }
    // A console on these folders and a 1280x800 screen, with the session library the test installs.
    CLumerinApp::Options AppOptions() const
    {
        CLumerinApp::Options options;
        options.paths = Paths();
        options.installSessionLibrary = false;
        options.screenSize = QSize(1280, 800);
        return options;
    }

    // A UTF-16 file (the trace log) as UTF-8.
    static std::string ReadUtf16(const std::filesystem::path& file)
    {
        QFile in(QString::fromStdString(file.string()));
        if (!in.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = in.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
            .toStdString();
    }
    std::string Trace() const { return ReadUtf16(Path("data/logs/QVConsole.txt")); }

    ScriptedPrompts prompts;

private:
    static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME",
                                                 "LUMERIN_INSTALLATION_INI", "LANG", "LC_ALL", "LC_MESSAGES"};
    QTemporaryDir m_dir;
    std::vector<QByteArray> m_saved;
    std::vector<bool> m_had;
};

// The build's English language library as the current language, for tests that build forms
// without starting the console.
class EnglishLanguage {
public:
    EnglishLanguage()
    {
        qputenv("LANG", "en_US.UTF-8");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        const LocaleFileSelector selector;
        m_library = LanguageLibrary::Load(LANGUAGE_FOLDER, selector);
        LanguageLibrary::SetCurrent(m_library.get());
    }
    ~EnglishLanguage() { LanguageLibrary::SetCurrent(nullptr); }
    EnglishLanguage(const EnglishLanguage&) = delete;
    EnglishLanguage& operator=(const EnglishLanguage&) = delete;

    bool Loaded() const { return m_library != nullptr; }

private:
    std::unique_ptr<LanguageLibrary> m_library;
};

}  // namespace shelltest
