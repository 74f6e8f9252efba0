// The sensor set-up and sensor error dialogs from the English language library's forms,
// offscreen, with a picture of each.
#include "common/ScriptedPrompts.h"
#include "common/ScriptedSensorControl.h"
#include "shell-start/ShellTestEnv.h"
#include "session/CSensorErrorDlg.h"
#include "session/CSensorSetupDlg.h"
#include "session/IpAddressEdit.h"
#include "session/SensorAddress.h"
#include "session/SensorAddressEdit.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// The tests build a set-up dialog from a stored context, or an error dialog from an error code,
// then click its controls and read the choice, result or message. Controls are found by their
// numeric form ids, so a test fails if a form and the dialog's code drift apart. The language
// library that supplies forms and texts is loaded once and shared by the suite, while the scripted
// prompts belong to a single test and record what the dialogs ask. Some dialogs are also saved as
// pictures in the build folder.
class Dialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_language = std::make_unique<shelltest::EnglishLanguage>();
        ASSERT_TRUE(s_language->Loaded());
    }
    // Released here and not with the other statics, whose destruction comes after main has
    // returned.
    static void TearDownTestSuite() { s_language.reset(); }
    // Each test has its own fixture object, so the list of asked prompts starts empty every time.
    void SetUp() override { ShellPrompts::Install(&prompts); }
    // The installed pointer leads into this fixture, so it has to be cleared before the fixture is
    // destroyed.
    void TearDown() override { ShellPrompts::Install(nullptr); }

    // Finds a control by the object name made from its form id. T must match the control's class,
    // or the search gives null. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value, so a null still reaches the caller.
    template <typename T>
    static T* Control(const QDialog& dialog, int id)
    {
        T* control = dialog.findChild<T*>(FormLoader::ControlName(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // The widget stays shown after the picture, so later clicks in the same test meet a visible
    // dialog.
    static void Grab(QWidget& widget, const char* name)
    {
        widget.show();
        widget.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-session-%1.png").arg(name)));
    }

    static inline std::unique_ptr<shelltest::EnglishLanguage> s_language;
    testcommon::ScriptedPrompts prompts;
};

// Builds a context with the start-up prompt on. In these tests mode 0 is the local sensor, 2 the
// remote one and 3 playback of a file. Fields not set here keep the defaults of
// SensorSetupContext.
SensorSetupContext Stored(int mode, bool remoteAllowed, const QString& address = {}, const QString& file = {})
{
    SensorSetupContext context;
    context.storedMode = mode;
    context.remoteAllowed = remoteAllowed;
    context.storedAddress = address;
    context.storedFile = file;
    context.promptAtStartup = true;
    return context;
}

TEST_F(Dialogs, RemoteTemplateShowsAMalformedAddressBlankAndRefusesIt)
{
    // The last part, 300, is above 255, so the stored address as a whole does not parse and the
    // field starts incomplete.
    CSensorSetupDlg dialog(Stored(2, true, QStringLiteral("10.0.0.300")));
    ASSERT_TRUE(dialog.HasForm());
    // Form 177 is used when remote sensors are allowed and form 150 when they are not.
    EXPECT_EQ(dialog.TemplateId(), 177);
    auto* address = Control<SensorAddressEdit>(dialog, 1059);
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(address->IsComplete());
    EXPECT_TRUE(address->isEnabled());
    // The file field belongs to playback, so it is off while the remote sensor is chosen.
    EXPECT_FALSE(Control<QLineEdit>(dialog, 1199)->isEnabled());
    Grab(dialog, "setup-177");
    // OK on the remote sensor without a whole address says so and keeps the dialog open.
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    // Comparing the whole vector also proves that the user was asked once only.
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{SensorAddressEdit::kIncompleteMessage});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The local sensor needs no address.
    QTest::mouseClick(Control<QRadioButton>(dialog, 1083), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().mode, 0);
    // The malformed stored address is not carried into the choice, even though the local sensor
    // was accepted.
    EXPECT_TRUE(dialog.Choice().address.isEmpty());

    CSensorSetupDlg valid(Stored(2, true, QStringLiteral("192.168.7.20")));
    EXPECT_EQ(Control<SensorAddressEdit>(valid, 1059)->Address(), QStringLiteral("192.168.7.20"));
}

TEST_F(Dialogs, ARemoteSensorWithItsOwnPortShowsAndComesBackWhole)
{
    CSensorSetupDlg dialog(Stored(2, true, QStringLiteral("127.0.0.62:37540")));
    auto* address = Control<SensorAddressEdit>(dialog, 1059);
    ASSERT_NE(address, nullptr);
    // The control splits the stored text: the inner IpAddressEdit holds the four parts and a
    // separate line edit holds the port. Address() joins them again.
    EXPECT_EQ(address->findChild<IpAddressEdit*>()->Address(), QStringLiteral("127.0.0.62"));
    auto* port = address->findChild<QLineEdit*>(QStringLiteral("port"));
    EXPECT_EQ(port->text(), QStringLiteral("37540"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, 2045)->isChecked());
    Grab(dialog, "setup-177-port");
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().mode, 2);
    EXPECT_EQ(dialog.Choice().address, QStringLiteral("127.0.0.62:37540"));
    EXPECT_TRUE(prompts.asked.empty());

    // A bare address leaves the port blank, showing the configured one greyed.
    address->SetAddress(QStringLiteral("10.0.0.1"));
    EXPECT_TRUE(port->text().isEmpty());
    // The placeholder is only a hint. The port text stays empty, so Address() returns the bare
    // address with no port added.
    EXPECT_EQ(port->placeholderText(), QString::number(ConfiguredSensorPort()));
    EXPECT_EQ(address->Address(), QStringLiteral("10.0.0.1"));
    // A port out of range or text around it makes no address.
    for (const char* bad : {"10.0.0.1:0", "10.0.0.1:65536", "10.0.0.1:", "10.0.0.1:+5", "10.0.0.1:5x", "10.0.0:5"}) {
        // Ports 0 and 65536 lie just outside the range 1 to 65535, the next three have no plain
        // number after the colon, and the last has a good port but only three address parts.
        EXPECT_FALSE(SensorAddress::Parse(QString::fromLatin1(bad))) << bad;
    }
    // The highest port is accepted. The result is dereferenced directly, so this line relies on
    // the parse succeeding.
    EXPECT_EQ(SensorAddress::Parse(QStringLiteral("10.0.0.1:65535"))->port, 65535);
}

namespace {
// Keys go where the focus is, as a user's typing does, so a field that moves the caret on is
// followed.
void TypeWhereFocused(const QString& text)
{
    for (const QChar c : text) {
        // Looked up again for each character, because the key before may have moved the focus to
        // the next field.
        QWidget* focused = QApplication::focusWidget();
        // A failure here leaves only this helper. The calling test goes on and compares whatever
        // was typed so far.
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, c.toLatin1());
    }
}

// Reads the four line edits by object name instead of using Address(), so that a wrong split
// between fields shows up part by part.
QStringList FieldTexts(const IpAddressEdit& edit)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        texts << edit.findChild<QLineEdit*>(QStringLiteral("field%1").arg(i))->text();
    }
    return texts;
}
}  // namespace

TEST_F(Dialogs, AddressFieldsTakeTypedDotsAndPastedAddressesAndRefuseLargeParts)
{
    IpAddressEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    // The application has no focus widget until the window is active, so typing must wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    const auto field = [&edit](int i) { return edit.findChild<QLineEdit*>(QStringLiteral("field%1").arg(i)); };
    struct Typed {
        const char* keys;
        QStringList fields;
    };
    const Typed cases[] = {
        // A dot moves on; after a full part the caret has moved already and the dot is dropped.
        {"127.0.0.62", {"127", "0", "0", "62"}},
        {"10.1.20.3", {"10", "1", "20", "3"}},
        {"192.168.1.9", {"192", "168", "1", "9"}},
        // A dot in an empty field and a dot after the last part do nothing.
        {".1..2.3.4.", {"1", "2", "3", "4"}},
        // A part above 255 keeps its digits up to the one that would pass 255.
        {"300.256.25.2555", {"30", "25", "25", "255"}},
    };
    // In the last case, 3 and 0 give 30, and another 0 would make 300, so it is dropped and the
    // dot moves on. In the same way 256 stops at 25, and 2555 stops at 255 because the fourth
    // digit is refused.
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.keys);
        // The case before leaves its digits and the caret in a later field, so both are reset.
        edit.Clear();
        field(0)->setFocus();
        TypeWhereFocused(QString::fromLatin1(c.keys));
        EXPECT_EQ(FieldTexts(edit), c.fields);
    }
    // Still the outcome of the last typed case, now read as one address.
    EXPECT_EQ(edit.Address(), QStringLiteral("30.25.25.255"));

    // A dotted address pasted into any field fills all four; one with a part above 255 is refused.
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("10.20.30.40"));
    edit.Clear();
    // The paste starts in the third field on purpose: a whole address must fill from the first
    // field wherever it lands.
    field(2)->setFocus();
    QTest::keyClick(field(2), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.Address(), QStringLiteral("10.20.30.40"));
    clipboard->setText(QStringLiteral("10.20.30.400"));
    // The selected text would be replaced by an accepted paste, so finding the old address
    // afterwards shows that the refusal changed no field.
    field(0)->selectAll();
    QTest::keyClick(field(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.Address(), QStringLiteral("10.20.30.40"));
    // A pasted piece fills from the field it lands in.
    clipboard->setText(QStringLiteral("7.8"));
    field(2)->selectAll();
    QTest::keyClick(field(2), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.Address(), QStringLiteral("10.20.7.8"));
    edit.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-session-address-fields.png")));
}

TEST_F(Dialogs, IpAddressParsing)
{
    EXPECT_TRUE(IpAddressEdit::Parse(QStringLiteral("0.0.0.0")));
    EXPECT_TRUE(IpAddressEdit::Parse(QStringLiteral("255.255.255.255")));
    // The entries break different rules: a part above 255, too few or too many parts, a sign,
    // letters, an empty part and text after the last digit.
    for (const char* bad : {"10.0.0.300", "10.0.0", "10.0.0.1.2", "10.0.-1.2", "a.b.c.d", "10..0.1", "1.2.3.4x", "1000.0.0.1", ""}) {
        EXPECT_FALSE(IpAddressEdit::Parse(QString::fromLatin1(bad))) << bad;
    }
}

TEST_F(Dialogs, LocalTemplateOpensARemoteModeAsTheFirstRadio)
{
    // The stored mode is remote, but this form offers no remote sensor, so the dialog falls back
    // to the local one.
    CSensorSetupDlg dialog(Stored(2, false, QStringLiteral("10.0.0.1")));
    ASSERT_TRUE(dialog.HasForm());
    EXPECT_EQ(dialog.TemplateId(), 150);
    // This form has no address control, so the stored address can only come back from the context.
    EXPECT_EQ(dialog.findChild<IpAddressEdit*>(), nullptr);
    EXPECT_TRUE(Control<QRadioButton>(dialog, 1083)->isChecked());
    Grab(dialog, "setup-150");
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.Choice().mode, 0);
    EXPECT_EQ(dialog.Choice().address, QStringLiteral("10.0.0.1"));  // kept for a later remote choice
}

TEST_F(Dialogs, PlaybackWithoutAFileKeepsOkOffUntilTyping)
{
    CSensorSetupDlg dialog(Stored(3, true));
    dialog.show();
    auto* ok = Control<QPushButton>(dialog, 1);
    auto* check = Control<QCheckBox>(dialog, 1106);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    // Unchecked even though the context asks for the prompt at start-up: playback overrides that
    // setting while it is chosen.
    EXPECT_FALSE(check->isChecked());
    // One typed letter is enough. OK depends on the field holding text, not on the file existing.
    QTest::keyClick(Control<QLineEdit>(dialog, 1199), Qt::Key_A);
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(Control<QLineEdit>(dialog, 1199), Qt::Key_Backspace);
    EXPECT_FALSE(ok->isEnabled());
    // Back to the local sensor: OK and the start-up check come back, the file goes grey.
    QTest::mouseClick(Control<QRadioButton>(dialog, 1083), Qt::LeftButton);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    // 1200 is the browse button, which follows the file field in being off outside playback.
    EXPECT_FALSE(Control<QPushButton>(dialog, 1200)->isEnabled());
}

TEST_F(Dialogs, BrowseEndsTheDialogWithTheChosenFile)
{
    CSensorSetupDlg dialog(Stored(3, false));
    // The picker stands in for the file dialog, which would otherwise wait for a user. The path it
    // returns need not exist.
    dialog.SetFilePicker([](QWidget*) { return QStringLiteral("/data/site.qrd"); });
    dialog.show();
    QTest::mouseClick(Control<QPushButton>(dialog, 1200), Qt::LeftButton);
    // OK was never clicked: choosing a file accepts the dialog by itself.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().mode, 3);
    EXPECT_EQ(dialog.Choice().file, QStringLiteral("/data/site.qrd"));
}

TEST_F(Dialogs, DebugAndCommandLineFileChoosePlaybackAndDebugDisablesTheRadios)
{
    SensorSetupContext debug = Stored(0, true, QStringLiteral("10.0.0.1"), QStringLiteral("/r/x.qrd"));
    // Debug wins over the stored mode 0: playback, radio 2046, is checked and the other radios
    // cannot be chosen.
    debug.debug = true;
    CSensorSetupDlg dialog(debug);
    for (const int radio : {1083, 2044, 2045}) {
        EXPECT_FALSE(Control<QRadioButton>(dialog, radio)->isEnabled()) << radio;
    }
    EXPECT_TRUE(Control<QRadioButton>(dialog, 2046)->isChecked());
    // The caret stands at the end of the path, which is 8 characters long.
    EXPECT_EQ(Control<QLineEdit>(dialog, 1199)->cursorPosition(), 8);

    // While a file is playing, the choice takes the kept mode 1 in place of the stored mode 0, and
    // the playing file in place of the empty stored one.
    SensorSetupContext playing = Stored(0, true);
    playing.playback = true;
    playing.keptMode = 1;
    playing.keptPromptAtStartup = false;
    playing.playingFile = QStringLiteral("/r/playing.qrd");
    const SensorChoice kept = LoadSensorChoice(playing);
    EXPECT_EQ(kept, (SensorChoice{1, true, QString(), QStringLiteral("/r/playing.qrd")}));
}

TEST_F(Dialogs, ErrorTextsByCode)
{
    const StringTable& strings = StringTable::Instance();
    // Codes in one row share their texts. Each row gives string ids for a local and for a remote
    // sensor.
    struct Row {
        std::vector<int> codes;
        int localTitle, localText, remoteTitle, remoteText;
    };
    // Only the first row differs between local and remote. The last one collects codes without a
    // text of their own, including negative ones, which get the general message.
    const Row rows[] = {
        {{1, 2, 3, 4, 9, 10, 11, 12, 14, 16, 17, 18}, 3008, 3013, 3009, 3015},
        {{7}, 3008, 3014, 3008, 3014},
        {{13}, 3010, 3018, 3010, 3018},
        {{15}, 3010, 3019, 3010, 3019},
        {{36}, 3011, 3020, 3011, 3020},
        {{37}, 3011, 3021, 3011, 3021},
        {{38, 39}, 3011, 3022, 3011, 3022},
        {{-1, 0, 8, 31, 32, 33, 35, 40}, 3008, 3023, 3008, 3023},
    };
    for (const Row& row : rows) {
        for (const int code : row.codes) {
            for (const bool local : {true, false}) {
                SCOPED_TRACE(code);
                CSensorErrorDlg dialog(code, local, QString());
                EXPECT_EQ(dialog.TemplateId(), 160);
                EXPECT_EQ(dialog.windowTitle(), strings.Text(local ? row.localTitle : row.remoteTitle));
                // Text 3015 is filled in with the sensor's address and port, so it cannot equal
                // the raw string. It is checked further down by its content.
                if (local || row.remoteText != 3015)
                    EXPECT_EQ(dialog.Message(), strings.Text(local ? row.localText : row.remoteText));
            }
        }
    }
    for (int code = 19; code <= 30; ++code) {
        SCOPED_TRACE(code);
        const SensorErrorTexts texts = SensorErrorTextsFor(code, true);
        // Codes 19 to 25 have one title and 26 to 30 another. The second title's id, 3032, sits
        // between the message ids, so the offset grows by one: code 25 gives 3031 and code 26
        // gives 3033.
        EXPECT_EQ(texts.titleId, code <= 25 ? 3024 : 3032);
        EXPECT_EQ(texts.messageId, code <= 25 ? code + 3006 : code + 3007);
        EXPECT_FALSE(strings.Text(texts.messageId).isEmpty());
    }
    // An unreachable remote sensor is named with the port that was tried.
    EXPECT_TRUE(CSensorErrorDlg(1, false, QStringLiteral("10.0.0.9:4000")).Message().contains(
        QStringLiteral("The remote sensor at 10.0.0.9, port 4000 could not be reached.")));
    // With no port in the address, the message names the configured one.
    EXPECT_TRUE(CSensorErrorDlg(1, false, QStringLiteral("10.0.0.9")).Message().contains(
        QStringLiteral("10.0.0.9, port %1 could").arg(ConfiguredSensorPort())));
    // Each text names the problem it reports.
    const std::pair<int, QString> named[] = {
        {7, QStringLiteral("The local sensor is in use by another console.")},
        {13, QStringLiteral("serves as many consoles as it can")},
        {15, QStringLiteral("software does not match")},
        {21, QStringLiteral("still being recorded")},
        {22, QStringLiteral("The file is not a recording.")},
        {23, QStringLiteral("newer version")},
        {24, QStringLiteral("damaged")},
    };
    for (const auto& [code, text] : named) {
        SCOPED_TRACE(code);
        // Only a telling part of each text is compared, so the wording around it may change.
        EXPECT_TRUE(CSensorErrorDlg(code, true, QString()).Message().contains(text));
    }
    // The angle brackets must come through literally and not be taken for markup. The third
    // argument depends on the code: here it is a file, for code 1 an address, and for codes 5 and
    // 6 the name of who holds the sensor.
    CSensorErrorDlg missing(20, true, QStringLiteral("/r/<missing>.qrd"));
    EXPECT_EQ(missing.windowTitle(), strings.Text(3024));
    EXPECT_EQ(missing.Message(), QStringLiteral("The recording /r/<missing>.qrd does not exist."));
    Grab(missing, "error-160-missing-recording");
    CSensorErrorDlg held(5, true, QStringLiteral("Station 7"));
    EXPECT_EQ(held.windowTitle(), strings.Text(3010));
    EXPECT_EQ(held.Message(), QStringLiteral("The sensor is in use by Station 7."));
    CSensorErrorDlg exclusive(6, false, QStringLiteral("Station 7"));
    EXPECT_TRUE(exclusive.Message().contains(QStringLiteral("Station 7")));
    Grab(held, "error-160");
}

TEST_F(Dialogs, ARecordingThatCannotBeCreatedIsNamedWithTheReasonAndHelpOpensTheRecordingPage)
{
    const StringTable& strings = StringTable::Instance();
    // Both codes report a recording that could not be created, although 41 lies outside the run of
    // codes up to 30 and so needs handling of its own.
    for (const int code : {27, 41}) {
        SCOPED_TRACE(code);
        CSensorErrorDlg dialog(code, true, QStringLiteral("/r/Site <1>.qrd"));
        EXPECT_EQ(dialog.windowTitle(), strings.Text(3032));
        EXPECT_TRUE(dialog.Message().contains(QStringLiteral("/r/Site <1>.qrd"))) << dialog.Message().toStdString();
        dialog.AddReason(QStringLiteral("Permission denied"));
        // The reason goes on a line of its own after the message, which must still name the file.
        EXPECT_TRUE(dialog.Message().endsWith(QStringLiteral("\nPermission denied"))) << dialog.Message().toStdString();
        if (code == 27)
            Grab(dialog, "error-160-recording-not-created");
    }
    // Help opens the recording page for a recording's errors, the sensor page for the others.
    std::vector<int> opened;
    // The replacement records the topic and opens nothing. It refers to the local vector, so the
    // previous opener has to be put back before this test ends.
    const UIUtilities::HelpOpener previous =
        UIUtilities::SetHelpOpener([&](int topic, const QUrl&) { opened.push_back(topic); return true; });
    for (const int code : {20, 24, 27, 41, 36, 1}) {
        CSensorErrorDlg dialog(code, true, QStringLiteral("/r/a.qrd"));
        QTest::mouseClick(Control<QPushButton>(dialog, 1062), Qt::LeftButton);
    }
    UIUtilities::SetHelpOpener(previous);
    // The first four codes concern recordings and give topic 46; codes 36 and 1 concern the sensor
    // and give 32. The order follows the loop above.
    EXPECT_EQ(opened, (std::vector<int>{46, 46, 46, 46, 32, 32}));
}

TEST_F(Dialogs, ARecordingRefusedForAUsersFileNamesThatFileAndWhatToDo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString recording = folder.filePath(QStringLiteral("Site.qrd"));
    // The name is the recording's own name with a numbered data suffix, so it clashes with a file
    // the recording would use. Opening and closing it leaves an empty file, and that is enough.
    QFile own(recording + QStringLiteral(".7.dat"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    // EEXIST alone does not say which file is in the way, so the reason is worked out by looking
    // beside the recording.
    const QString reason = CSensorErrorDlg::RecordingStartReason(41, recording, EEXIST);
    EXPECT_TRUE(reason.contains(QStringLiteral("Site.qrd.7.dat")) && reason.contains(QStringLiteral("Move or rename")))
        << reason.toStdString();
    CSensorErrorDlg dialog(41, true, recording);
    dialog.AddReason(reason);
    Grab(dialog, "error-160-data-file-name-taken");
    // Without such a file, and for other errors, the system's own words stay.
    EXPECT_EQ(CSensorErrorDlg::RecordingStartReason(41, folder.filePath(QStringLiteral("Yard.qrd")), EEXIST),
              QStringLiteral("File exists"));
    // The clashing file is still there, but the error is a different one, so it must not be
    // blamed.
    EXPECT_EQ(CSensorErrorDlg::RecordingStartReason(41, recording, EACCES), QStringLiteral("Permission denied"));
}

TEST_F(Dialogs, ErrorAnswersAndTheAntennaTemplate)
{
    CSensorErrorDlg antenna(34, true, QString());
    // Code 34 has a form of its own, with an ignore button under id 5.
    EXPECT_EQ(antenna.TemplateId(), 167);
    EXPECT_FALSE(antenna.Message().isEmpty());  // the form's own text stays
    Grab(antenna, "error-167");
    QTest::mouseClick(Control<QPushButton>(antenna, 5), Qt::LeftButton);
    EXPECT_EQ(antenna.result(), CSensorErrorDlg::kIgnore);

    CSensorErrorDlg retry(36, true, QString());
    retry.show();
    QTest::mouseClick(Control<QPushButton>(retry, 1), Qt::LeftButton);
    // On the usual form the OK button, id 1, means try again.
    EXPECT_EQ(retry.result(), CSensorErrorDlg::kRetry);

    CSensorErrorDlg closed(36, true, QString());
    closed.show();
    // Escape must give the dialog's own cancel value, so that a closed dialog is not taken for a
    // retry.
    QTest::keyClick(&closed, Qt::Key_Escape);
    EXPECT_EQ(closed.result(), CSensorErrorDlg::kCancel);
}

}  // namespace
