#pragma once
// What the help tests share: the installed pages beside the test programs, the messages the
// UI helpers show, and the real help opener (the window), closed after each test.
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"
#include "ui/help/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace helptest {

class MessageRecorder : public UiPrompts {
public:
    std::optional<QString> AskSaveFileName(const SaveFileRequest&) override { return std::nullopt; }
    void ShowMessage(const QString& text) override { messages.append(text); }
    QStringList messages;
};

inline QString InstalledFolder()
{
    return QStringLiteral(TEST_BINARY_DIR "/bin/help");
}

inline QUrl InstalledPage(const QString& name)
{
    return QUrl::fromLocalFile(QDir(InstalledFolder()).filePath(name));
}

// The file name of the page the help window shows; empty without a window.
inline QString ShownPage()
{
    HelpWindow* window = HelpWindow::Current();
    return window != nullptr ? QFileInfo(window->Page().toLocalFile()).fileName() : QString();
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto prompts = std::make_unique<MessageRecorder>();
        ui = prompts.get();
        m_previousPrompts = UIUtilities::SetPrompts(std::move(prompts));
    }
    void TearDown() override
    {
        HelpWindow::CloseCurrent();
        UIUtilities::SetPrompts(std::move(m_previousPrompts));
    }

    MessageRecorder* ui = nullptr;

private:
    std::unique_ptr<UiPrompts> m_previousPrompts;
};

}  // namespace helptest
