/*
 * Loads the built language library and checks what the console takes from it: the library chosen
 * for a locale, its strings, its forms, and its menu and tool bar definitions. The loaded library
 * supplies the paths that FormLoader and CommandBars then read. Each test creates a ShellTestEnv
 * first, because the loading helper changes the locale variables and the environment's destructor
 * puts them back.
 */
#include "shell-start/ShellTestEnv.h"

#include "language/CommandBars.h"
#include "language/LanguageLibrary.h"

#include "support/StringTable.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/forms/FormLoader.h"

#include <Sarn/LocaleFileSelector.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using shelltest::ShellTestEnv;

std::unique_ptr<LanguageLibrary> LoadWithLanguage(const char* lang, std::size_t maxName = LanguageLibrary::kMaxFileName)
{
    qputenv("LANG", lang);
    // LC_ALL and LC_MESSAGES take precedence over LANG in the POSIX locale rules, so a value
    // inherited from the machine would hide the language under test.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    // Created after the variables are set, so it sees the wanted language whether it reads them
    // here or during the load.
    const LocaleFileSelector selector;
    return LanguageLibrary::Load(LANGUAGE_FOLDER, selector, maxName);
}

TEST(Language, GermanUserGetsTheEnglishLibraryAndItsStrings)
{
    ShellTestEnv env;
    const auto library = LoadWithLanguage("de_DE.UTF-8");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->FileName().endsWith(QStringLiteral("/libLumerinENU.so")));

    // The library's strings.xml replaces the compiled-in table's texts; a line break survives.
    StringTable table(std::span<const StringEntry>{});
    // The table starts without entries, so the texts found below can only come from the library.
    EXPECT_TRUE(library->LoadStrings(table));
    EXPECT_EQ(table.Text(57344), QStringLiteral("Lumerin"));
    EXPECT_EQ(table.Text(128), QStringLiteral("Lumerin\nSpectrum console"));
    EXPECT_EQ(table.Text(455), StringTable::Instance().Text(455));  // quotes and backslashes
    // The program's own texts are not the language's.
    EXPECT_FALSE(table.Contains(20000));
    EXPECT_FALSE(table.Contains(30000));
}

TEST(Language, CutNamesAreSkipped)
{
    ShellTestEnv env;
    // Room for the folder but not the whole name: every candidate is cut, none is opened.
    const std::size_t room = std::strlen(LANGUAGE_FOLDER) + std::strlen("/libLumerinENU.s");
    // The text "/libLumerinENU.s" has 16 characters and the full name 17, so this limit is one
    // short. The next call raises it by one and must succeed: a name exactly as long as the limit
    // is accepted, and no terminating null is counted.
    EXPECT_EQ(LoadWithLanguage("de_DE.UTF-8", room), nullptr);
    EXPECT_NE(LoadWithLanguage("de_DE.UTF-8", room + 1), nullptr);
}

// Every form the shell names, and those of the property grid's rows, with every control looked up.
struct FormCase {
    int templateId;
    // Ids looked up in the loaded form. An empty list, as for 694, checks only that the form
    // loads.
    std::vector<int> controls;
};

TEST(Language, EveryNamedFormLoadsWithItsControls)
{
    ShellTestEnv env;
    const auto library = LoadWithLanguage("en_US.UTF-8");
    ASSERT_NE(library, nullptr);
    const FormCase forms[] = {{187, {1229}}, {694, {}}, {695, {}}, {112, {1049, 1050, 1051}}, {113, {1052, 1053}},
                              {114, {1053}}, {115, {1054}}, {797, {2055}}, {107, {1012, 1015, 1017, 1, 2, 1011}},
                              {108, {1016, 1013, 1015, 1017, 1, 2, 1014}},
                              {176, {1243, 1149, 1165, 1202}}, {185, {1221, 1222, 1223, 1224, 1225, 1}},
                              {150, {1083, 2044, 2046, 1199, 1200, 1106, 1, 2}}, {160, {1109, 1, 2}},
                              {167, {1109, 1, 5, 2}}, {177, {1083, 2044, 2045, 2046, 1059, 1199, 1200, 1106, 1, 2}}};
    // Form 797 names the tool strip, which the property grid registers before it loads it.
    FormLoader::RegisterClass<CToolCtrl>(QStringLiteral("CToolCtrl"));
    for (const FormCase& form : forms) {
        QWidget parent;
        QWidget* loaded = FormLoader::LoadFile(library->FormPath(form.templateId), &parent);
        // Stops the test, since the form is dereferenced next. A missing control only records a
        // failure, so one run lists all the missing controls of a form.
        ASSERT_NE(loaded, nullptr) << form.templateId;
        for (const int control : form.controls) {
            EXPECT_NE(FormLoader::Control<QWidget>(*loaded, control), nullptr) << form.templateId << " c" << control;
        }
    }
}

TEST(Language, MenuAndToolBarCommandsHaveTextsAndImages)
{
    ShellTestEnv env;
    const auto library = LoadWithLanguage("en_US.UTF-8");
    ASSERT_NE(library, nullptr);
    QWidget owner;
    // Shared by the menu bar and the tool bar. Its place in the declarations matters: locals are
    // destroyed in reverse order, so it goes after both bars and before the owner and the library
    // it was given.
    CommandActions actions(&owner, library.get());
    QMenuBar menu;
    QToolBar tools;
    ASSERT_TRUE(CommandBars::BuildMenuBar(library->MenuPath(128), menu, actions));
    QList<int> places;
    ASSERT_TRUE(CommandBars::BuildToolBar(library->ToolbarPath(170), tools, actions,
                                          [&places](int id, QToolBar&) { places << id; }));
    // The list comparison includes the order, so places that are swapped fail as well as missing
    // ones.
    EXPECT_EQ(places, (QList<int>{1157, 1158, 1159}));
    // File, View, Graphs, Floor Plan, Sensor, Recording, Help.
    EXPECT_EQ(menu.actions().size(), 7);
    for (QAction* popup : menu.actions()) {
        EXPECT_FALSE(popup->text().isEmpty());
        ASSERT_NE(popup->menu(), nullptr);
        for (QAction* item : popup->menu()->actions()) {
            EXPECT_TRUE(item->isSeparator() || !item->text().isEmpty()) << item->objectName().toStdString();
        }
    }
    int buttons = 0;
    for (QAction* button : tools.actions()) {
        // Separators carry no icon or tool tip and are left out of the count. The callback above
        // only records ids, so it adds no buttons of its own.
        if (button->isSeparator()) {
            continue;
        }
        ++buttons;
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_EQ(buttons, 22);
    // A missing file is refused and builds nothing.
    QMenuBar empty;
    EXPECT_FALSE(CommandBars::BuildMenuBar(library->MenuPath(999), empty, actions));
    EXPECT_TRUE(empty.actions().isEmpty());
}

}  // namespace
