/*
 * Runs the real settings dialog over a settings store and a sensor that the test controls. SetUp
 * points the settings singleton at the test's own folders, builds the SNMP group on it and sets
 * the sensor live. A test then stores values and scripts the sensor, calls Open, finds controls by
 * their number and clicks them. What happened is read back from the settings, the settings file,
 * the prompts, the sensor's calls and the recorded sensor errors. The error handler given to the
 * dialog points into the fixture, so a dialog must not outlive its test.
 */
#pragma once
// What the settings dialog's tests share: the shell's test environment with scripted prompts,
// the English forms, a real settings store with the SNMP group in a temporary folder (its
// messages shown through the prompts, as the program does), a scripted state machine, a
// recording main window and scripted sensor error dialogs.
#include "common/TestRun.h"
#include "common/ScriptedSensorControl.h"
#include "common/XercesTestEnvironment.h"
#include "shell-start/ShellTestEnv.h"

#include "settings/BLocalSettings.h"
#include "settings/BSettingsContainerSNMP.h"
#include "settings/CSettings.h"
#include "settings/CSettingsBaseDlg.h"
#include "settings/SettingsFrame.h"
#include "ui/forms/FormLoader.h"
#include "ui/ports/BMessageBoxNotifier.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace settingstest {

// A click near the button's left end: a check or radio button stretched by its layout takes
// clicks on its box and text only.
inline void Click(QAbstractButton* button)
{
    // Only leaves this function when the button is missing; the calling test goes on.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Keeps the calls in the order they arrive, so a test can check which were made, how often and in
// what sequence.
class RecordingFrame : public SettingsFrame {
public:
    void BroadcastDateFormatChanged() override { calls << QStringLiteral("date format"); }
    void BroadcastWhitePlotChanged() override { calls << QStringLiteral("white plot"); }
    void ApplyAlertSettings() override { calls << QStringLiteral("alerts"); }
    QStringList calls;
};

class SettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once per suite, because the forms are the same for all its tests.
        s_language = std::make_unique<shelltest::EnglishLanguage>();
        ASSERT_TRUE(s_language->Loaded());
    }
    static void TearDownTestSuite() { s_language.reset(); }

    void SetUp() override
    {
        // Installed first, so that messages sent while the settings are set up already go to the
        // prompts.
        BMessageNotifier::Install(&m_notifier);
        BLocalSettings::UsePaths(env.Paths());
        BSettingsContainerSNMP::CreateInstance(BLocalSettings::GetInstance());
        sensor.state = testcommon::ScriptedSensorControl::kLive;
    }
    void TearDown() override
    {
        // Drops the singleton, so the next test makes a new one over its own folder and sees none
        // of the values stored here.
        BLocalSettings::ReleaseInstance();
        BMessageNotifier::Install(nullptr);
    }

    static BLocalSettings& Settings() { return BLocalSettings::GetInstance(); }
    static BSettingsContainerSNMP& Snmp() { return *BSettingsContainerSNMP::GetInstance(); }

    SettingsContext Context(bool rfid = false)
    {
        return SettingsContext{sensor, frame, rfid, [this](int code, bool local, const QString&, QWidget*) {
                                   sensorErrors.push_back({code, local});
                                   // Answers are used up in order, and when none are left the
                                   // answer is Cancel, so a failing start cannot be retried
                                   // forever. With {4} and two failures the first is retried and
                                   // the second cancelled.
                                   if (errorAnswers.empty()) {
                                       return 2;  // Cancel
                                   }
                                   const int answer = errorAnswers.front();
                                   errorAnswers.pop_front();
                                   return answer;
                               }};
    }
    // The program's pages.
    std::unique_ptr<CSettings> Open(bool rfid = false, const SettingsPageTable& table = SettingsPageTable::Program())
    {
        auto dialog = std::make_unique<CSettings>(table, Context(rfid));
        EXPECT_TRUE(dialog->HasForm());
        // Shown without exec, so the call returns at once and the test can drive the dialog from
        // the same thread.
        dialog->show();
        return dialog;
    }
    // Shows the page of that kind; null when it is not listed.
    static CSettingsBaseDlg* ShowPage(CSettings& dialog, SettingsPageKind kind)
    {
        QListWidget* list = dialog.IconList();
        for (int row = 0; row < list->count(); ++row) {
            if (dialog.KindAt(row) == kind) {
                list->setCurrentRow(row);
                // The dialog can turn the change of row down, for instance when the page being
                // left has edits and its question is cancelled. The current index then differs
                // from the row and the result is null, as for a page that is not listed.
                return dialog.CurrentIndex() == row ? dialog.CurrentPage() : nullptr;
            }
        }
        return nullptr;
    }
    template <typename T>
    static T* Control(const QWidget& page, int id)
    {
        T* control = page.findChild<T*>(FormLoader::ControlName(id));
        // Records a failure without stopping the test, so the id has to exist on the page before a
        // caller uses the pointer.
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    std::filesystem::path SettingsFile() const { return env.Path("data") / "LocalSettings" / BLocalSettings::kFileName; }
    QByteArray SettingsFileBytes() const
    {
        QFile file(QString::fromStdString(SettingsFile().string()));
        // A missing file and an empty one both give empty bytes; save once before comparing
        // contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The written file parses (xmllint).
    void ExpectWellFormedFile() const
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // Checked before xmllint is looked for, so a missing file is reported even where the tool
        // is not installed.
        ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
        TESTS_REQUIRE(!xmllint.isEmpty(), "xmllint is not installed");
        QProcess run;
        run.start(xmllint, {QStringLiteral("--noout"), QString::fromStdString(SettingsFile().string())});
        ASSERT_TRUE(run.waitForFinished());
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    static void Grab(QWidget& widget, const QString& name)
    {
        widget.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-settings-%1.png").arg(name)));
    }

    shelltest::ShellTestEnv env;
    testcommon::ScriptedSensorControl sensor;
    RecordingFrame frame;
    struct SensorError {
        int code;
        bool local;
        // Lets a test compare the whole list of errors in one expectation.
        bool operator==(const SensorError&) const = default;
    };
    std::vector<SensorError> sensorErrors;
    std::deque<int> errorAnswers;

    static inline std::unique_ptr<shelltest::EnglishLanguage> s_language;

private:
    BMessageBoxNotifier m_notifier{QStringLiteral("Lumerin")};
};

}  // namespace settingstest
