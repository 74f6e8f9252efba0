// The spectrum view's open (32780) and save (32781) commands through the shell's saved-view
// dialogs port: the dialogs run modal and the default view lands in the local settings.
#include "ViewsTestEnv.h"

#include "common/XercesTestEnvironment.h"
#include "savedviews/CSpectrumViewDialogs.h"
#include "savedviews/SavedViews.h"
#include "savedviews/SpectrumSavedViewDialogs.h"
#include "spectrum/ui/CSpectrumView.h"
#include "viewfile/SavedViewFormat.h"

#include "format/ValueText.h"
#include "ui/SaveFailureBox.h"

#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using viewstest::ViewsTest;
namespace fs = std::filesystem;

// Acts on the modal dialog of type T once it runs; a missing one is rejected so nothing hangs.
template <typename T>
void WhenModal(std::function<void(T&)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal)) {
            act(*dialog);
            return;
        }
        ADD_FAILURE() << "no such dialog runs";
        if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject();
        }
    });
}

template <typename T>
T* Find(const QDialog& dialog, int id)
{
    return dialog.findChild<T*>(FormLoader::ControlName(id));
}

QString DefaultView()
{
    return BLocalSettings::GetInstance().GetDefaultSpectrumView(0, BLocalSettings::kSensorTypeRfid);
}

TEST_F(ViewsTest, SpectrumViewSavesAndOpensViewsAndKeepsTheDefault)
{
    InstallSpectrumSavedViewDialogs();
    CSpectrumView view(env.Paths().DataFolder());
    // No saved view yet: the open command stops at 467.
    view.OnViewOpen();
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{467});

    WhenModal<CSpectrumViewSave>([](CSpectrumViewSave& dialog) {
        QTest::keyClicks(Find<QLineEdit>(dialog, 1013), QStringLiteral("Bench"));
        QTest::mouseClick(Find<QCheckBox>(dialog, 1015), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    view.SaveView();
    EXPECT_EQ(view.ViewName(), QStringLiteral("Bench"));
    EXPECT_EQ(DefaultView(), QStringLiteral("Bench"));
    // A view file without windows, as the loader reads it.
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(QString::fromStdString((ViewsFolder("RFID") / "Bench.xml").string()));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root.IsNamed("SpectrumViewSettings"));
    EXPECT_TRUE(root.GetChild("OpenPlots"));
    EXPECT_EQ(root.GetChildren("OpenPlots").GetCount(), 0);
    // The store was saved with it.
    BLocalSettings::ReleaseInstance();
    BLocalSettings::UsePaths(env.Paths());
    BLocalSettings::GetInstance().Load(QString(), true);
    EXPECT_EQ(DefaultView(), QStringLiteral("Bench"));

    WriteView("RFID", QStringLiteral("Office"));
    WhenModal<CSpectrumViewOpen>([](CSpectrumViewOpen& dialog) {
        auto* list = Find<QListWidget>(dialog, 1012);
        list->setCurrentRow(1);
        QTest::mouseClick(Find<QCheckBox>(dialog, 1015), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    view.OnViewOpen();
    EXPECT_EQ(view.ViewName(), QStringLiteral("Office"));
    EXPECT_EQ(DefaultView(), QStringLiteral("Office"));

    // Deleting the default view and cancelling still forgets it as the default.
    WhenModal<CSpectrumViewOpen>([this](CSpectrumViewOpen& dialog) {
        Find<QListWidget>(dialog, 1012)->setCurrentRow(1);
        env.prompts.answers = {ShellPrompts::Answer::Ok};
        QTest::mouseClick(Find<QPushButton>(dialog, 1017), Qt::LeftButton);
        dialog.reject();
    });
    view.OnViewOpen();
    EXPECT_FALSE(fs::exists(ViewsFolder("RFID") / "Office.xml"));
    EXPECT_EQ(view.ViewName(), QStringLiteral("Office"));
    EXPECT_EQ(DefaultView(), QString());
    SavedViewDialogs::Install(nullptr);
}

// Long names follow one rule: the save dialog, the file written, the caption's name, the default
// view and opening all use the name cut so that the path before ".xml" stays within 255
// characters; a save that cannot be written says so.
TEST_F(ViewsTest, LongViewNamesAreSavedOpenedAndMadeDefaultUnderTheSameCutName)
{
    InstallSpectrumSavedViewDialogs();
    CSpectrumView view(env.Paths().DataFolder());
    const qsizetype folderLength = QString::fromStdString(ViewsFolder("RFID").string()).size();
    for (const int length : {190, 230, 251, 260}) {
        const QString typed = QStringLiteral("Lab ") + QString(length - 4, QLatin1Char('x'));
        const qsizetype kept = std::min<qsizetype>(typed.size(), std::min<qsizetype>(255 - folderLength - 1, 251));
        const QString cut = typed.left(kept);
        WhenModal<CSpectrumViewSave>([typed](CSpectrumViewSave& dialog) {
            Find<QLineEdit>(dialog, 1013)->setText(typed);
            Find<QCheckBox>(dialog, 1015)->setChecked(true);
            QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
        });
        view.SaveView();
        EXPECT_TRUE(env.prompts.AskedIds().empty()) << length;
        EXPECT_EQ(view.ViewName(), cut) << length;
        EXPECT_TRUE(fs::exists(ViewsFolder("RFID") / (cut + QStringLiteral(".xml")).toStdString())) << length;
        EXPECT_EQ(DefaultView(), cut) << length;

        // The default view and the open dialog's entry find the file written.
        view.OnNewView();
        view.LoadDefaultView();
        EXPECT_EQ(view.ViewName(), cut) << length;
        WhenModal<CSpectrumViewOpen>([cut](CSpectrumViewOpen& dialog) {
            auto* list = Find<QListWidget>(dialog, 1012);
            const QList<QListWidgetItem*> entries = list->findItems(cut, Qt::MatchStartsWith);
            ASSERT_EQ(entries.size(), 1);
            list->setCurrentItem(entries.front());
            QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
        });
        view.OnViewOpen();
        EXPECT_EQ(view.ViewName(), cut) << length;
        EXPECT_TRUE(env.prompts.AskedIds().empty()) << length;
        fs::remove(ViewsFolder("RFID") / (cut + QStringLiteral(".xml")).toStdString());
    }

    // A name whose file cannot be written (a folder stands in its place) is refused aloud, with
    // the system's reason; asked to be the default view, it does not become one.
    fs::create_directories(ViewsFolder("RFID") / "Blocked.xml");
    const QString defaultBefore = DefaultView();
    WhenModal<CSpectrumViewSave>([](CSpectrumViewSave& dialog) {
        Find<QLineEdit>(dialog, 1013)->setText(QStringLiteral("Blocked"));
        Find<QCheckBox>(dialog, 1015)->setChecked(true);
        QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    view.SaveView();
    ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{savefailure::kBoxId});
    EXPECT_EQ(env.prompts.asked.front().text,
              SaveFailureText({QStringLiteral("The view \"Blocked\""),
                               QString::fromStdString((ViewsFolder("RFID") / "Blocked.xml").string()),
                               QString::fromLocal8Bit(std::strerror(EISDIR)), true, QString()}));
    EXPECT_NE(view.ViewName(), QStringLiteral("Blocked"));
    EXPECT_EQ(DefaultView(), defaultBefore);
    SavedViewDialogs::Install(nullptr);
}

// A view name that is a link to a file of the user's elsewhere: the save asks before replacing
// it, and then replaces the link itself; the file it led to stays as it was.
TEST_F(ViewsTest, SavingOverALinkAsksAndReplacesTheLinkNotTheFileItLeadsTo)
{
    InstallSpectrumSavedViewDialogs();
    CSpectrumView view(env.Paths().DataFolder());
    fs::create_directories(ViewsFolder("RFID"));
    const fs::path notes = env.Path("notes.txt");
    { std::ofstream(notes) << "the user's notes"; }
    const fs::path link = ViewsFolder("RFID") / "Linked.xml";
    fs::create_symlink(notes, link);
    for (const ShellPrompts::Answer answer : {ShellPrompts::Answer::No, ShellPrompts::Answer::Yes}) {
        env.prompts.asked.clear();
        env.prompts.answers = {answer};
        WhenModal<CSpectrumViewSave>([](CSpectrumViewSave& dialog) {
            Find<QLineEdit>(dialog, 1013)->setText(QStringLiteral("Linked"));
            QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
            if (dialog.isVisible())
                dialog.reject();
        });
        view.SaveView();
        EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{savedviews::kConfirmReplace});
        EXPECT_EQ(fs::is_symlink(link), answer == ShellPrompts::Answer::No);
    }
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's notes");
    EXPECT_EQ(view.ViewName(), QStringLiteral("Linked"));
    BXmlDocument saved;
    EXPECT_TRUE(saved.LoadFromFile(QString::fromStdString(link.string())));
    SavedViewDialogs::Install(nullptr);
}

// The port the spectrum view asks: the shell's spectrum dialogs, modal, and the views folder of
// the sensor type.
TEST_F(ViewsTest, SavedViewDialogsPortRunsTheSpectrumDialogs)
{
    InstallSpectrumSavedViewDialogs();
    SavedViewDialogs* port = SavedViewDialogs::Installed();
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->HasSavedViews());

    WhenModal<CSpectrumViewSave>([](CSpectrumViewSave& dialog) {
        QTest::keyClicks(Find<QLineEdit>(dialog, 1013), QStringLiteral("Bench"));
        QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    });
    const SavedViewDialogs::Result saved = port->Save(QString(), QStringLiteral("Lab"), nullptr);
    EXPECT_TRUE(saved.accepted);
    EXPECT_EQ(saved.name, QStringLiteral("Bench"));
    EXPECT_EQ(saved.defaultName, QStringLiteral("Lab"));
    EXPECT_EQ(port->SavedViewPath(QStringLiteral("Bench"), BSensorStateMachine::kSensorTypeRfid), ViewsFolder("RFID") / "Bench.xml");

    WriteView("RFID", QStringLiteral("Bench"));
    EXPECT_TRUE(port->HasSavedViews());
    WhenModal<CSpectrumViewOpen>([](CSpectrumViewOpen& dialog) {
        EXPECT_EQ(dialog.windowTitle(), LoadResString(520));
        dialog.reject();
    });
    const SavedViewDialogs::Result cancelled = port->Open(QStringLiteral("Bench"), QStringLiteral("Lab"), nullptr);
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.name.isEmpty());
    SavedViewDialogs::Install(nullptr);
}

}  // namespace
