#pragma once
// What the saved-view and display-capture tests share: the English language library (forms),
// a temporary data folder holding the settings store and its saved views, the scripted shell
// prompts, scripted file dialogs and messages of the UI helpers, and the help topics asked for.
#include "shell-start/ShellTestEnv.h"

#include "settings/BLocalSettings.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace viewstest {

// Answers are used up from the front. An empty queue gives no file name, just as a queued nullopt
// does, and the request is recorded either way.
class ScriptedUiPrompts : public UiPrompts {
public:
    std::optional<QString> AskSaveFileName(const SaveFileRequest& request) override
    {
        requests.push_back(request);
        // Stored at the same index as its request: true if an override cursor was set at the
        // moment of asking.
        waitCursorDuringDialog.push_back(QApplication::overrideCursor() != nullptr);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessage(const QString& text) override { messages.append(text); }

    std::deque<std::optional<QString>> answers;
    std::vector<SaveFileRequest> requests;
    std::vector<bool> waitCursorDuringDialog;
    QStringList messages;
};

// Root passes file permission checks, so results that depend on mode bits differ for it.
inline bool RunsAsRoot()
{
    return ::geteuid() == 0;
}

// A picture for review in the build folder.
inline void SavePicture(QWidget& widget, const char* name)
{
    widget.show();
    // Lets pending layout and paint events run before the widget is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-views-%1.png").arg(name))));
}

class ViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_language = std::make_unique<shelltest::EnglishLanguage>();
        ASSERT_TRUE(s_language->Loaded());
    }
    static void TearDownTestSuite() { s_language.reset(); }

    void SetUp() override
    {
        // Drops an instance left from earlier, so that the new paths apply to the next one.
        BLocalSettings::ReleaseInstance();
        BLocalSettings::UsePaths(env.Paths());
        auto prompts = std::make_unique<ScriptedUiPrompts>();
        // Ownership moves to UIUtilities below, so this plain pointer is good until tear-down puts
        // the previous prompts back.
        ui = prompts.get();
        m_previousPrompts = UIUtilities::SetPrompts(std::move(prompts));
        // The opener captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        m_previousOpener = UIUtilities::SetHelpOpener([this](int topic, const QUrl&) {
            helpTopics.push_back(topic);
            return true;
        });
    }
    void TearDown() override
    {
        UIUtilities::SetHelpOpener(std::move(m_previousOpener));
        UIUtilities::SetPrompts(std::move(m_previousPrompts));
        BLocalSettings::ReleaseInstance();
    }

    std::filesystem::path ViewsFolder(const char* type) const
    {
        return env.Paths().LocalSettingsFolder() / "SavedSpectrumViews" / type;
    }
    // A saved view file with the given mode bits.
    std::filesystem::path WriteView(const char* type, const QString& name, std::filesystem::perms mode =
                                                                                std::filesystem::perms(0644)) const
    {
        std::filesystem::create_directories(ViewsFolder(type));
        const std::filesystem::path file = ViewsFolder(type) / (name + QStringLiteral(".xml")).toStdString();
        QFile out(QString::fromStdString(file.string()));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<SpectrumViewSettings><OpenPlots/></SpectrumViewSettings>\n");
        out.close();
        // The mode is set last, because a read-only file could not be opened for writing by an
        // ordinary user.
        std::filesystem::permissions(file, mode);
        return file;
    }

    shelltest::ShellTestEnv env;
    ScriptedUiPrompts* ui = nullptr;
    std::vector<int> helpTopics;

private:
    static inline std::unique_ptr<shelltest::EnglishLanguage> s_language;
    std::unique_ptr<UiPrompts> m_previousPrompts;
    UIUtilities::HelpOpener m_previousOpener;
};

}  // namespace viewstest
