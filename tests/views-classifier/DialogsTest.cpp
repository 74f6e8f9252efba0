// Both classifier dialogs offscreen on the English language tree: their forms by device and
// labels, what they show, where the detail dialog opens, the exports read back by python3's csv
// module, and their pictures in pictures/views-classifier.
#include "views-texts/TextsTestSupport.h"

#include "classifier/ui/CClassifierDetailDialog.h"
#include "classifier/ui/CClassifierSummaryDialog.h"
#include "classifier/ui/CProgressCtrlMultiColor.h"
#include "common/EnglishLanguageTree.h"
#include "common/ExportAnswers.h"
#include "common/TestPictures.h"
#include "graphs-window/ExportRows.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testcommon::MakeBss;
using testcommon::MakeClassifier;
using testcommon::MakeInterferer;
using testcommon::ChooseExportFromMenu;
using testcommon::SaveAnswer;
using testcommon::ScopedVariable;

const QString kArea = QStringLiteral("views-classifier");

// The fixture owns the language tree and the Wi-Fi rig that every dialog reads through
// wifi.Sources(). Records come from Network and Device, which take their channel ids from the same
// rig, so record and sources have to belong to one fixture object.
class ClassifierDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.IsLoaded());
        // Classifier 20 gets labels and classifier 10 gets none; this difference decides which
        // detail template the tests expect. The reference is used up before the later push_back,
        // which may move the elements.
        kestor::Classifier& bluetooth = wifi.program.session.canned.classifiers.emplace_back(
            MakeClassifier(20, u"Bluetooth", u"Bluetooth"));
        // The count has to agree with the list stored under key 20. Those two labels are what the
        // detail dialog and the export are later expected to show.
        bluetooth.deviceLabelCount = 2;
        wifi.program.session.canned.classifierLabels[20] = {u"A", u"B"};
        wifi.program.session.canned.classifiers.push_back(MakeClassifier(10, u"Microwave Oven", u"Ovens"));
    }

    // Builds an access point heard on channel 6. Its -70 dBm sits halfway along a power bar that
    // runs from -120 to -20, so half of the segments light.
    Bss Network(const char* ssid)
    {
        Bss record = MakeBss(ssid, 1, {wifi.RuntimeId("6")});
        record.rssi = -70.0f;
        // The details show these four rates as "1, 2, 5.5, 11 Mbit/s" in their last row. The rate
        // count set below has to match the number of bytes copied here.
        const std::uint8_t rates[] = {0x82, 0x84, 0x8B, 0x96};
        std::memcpy(record.rates, rates, sizeof rates);
        record.rateCount = 4;
        return record;
    }
    // Builds an interferer on three channels whose classifier, power and duty are chosen by the
    // test. The template id selects name, picture and labels; power and duty drive the two bars of
    // the summary.
    Interferer Device(int templateId, float power, float duty)
    {
        Interferer record = MakeInterferer(5, {wifi.RuntimeId("1"), wifi.RuntimeId("2"), wifi.RuntimeId("3")});
        record.templateId = templateId;
        record.transmitters[0] = Transmitter{1, power, 2441000, 0};
        // The duty counts only while this flag is set. Without it the activity level falls back to
        // 1, whatever level16 holds.
        record.hasLevel16 = 1;
        record.level16 = duty;
        record.deviceType = 1;
        record.hasValueB = 1;
        record.valueB = 1000;
        return record;
    }
    // Controls are named "c" plus their numeric id, so id 2070 is looked up as "c2070". The result
    // is null when no child of type T has that name, which the tests use to prove that a form
    // lacks a control.
    template <typename T>
    static T* Control(const QWidget& dialog, int id)
    {
        return dialog.findChild<T*>(QStringLiteral("c%1").arg(id));
    }
    // Shows the dialog just long enough to take its picture and hides it again, so it does not
    // stay on screen beside the next one. The exposure check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    static QImage Shown(QWidget& dialog, const QString& name)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QImage image = test_pictures::Picture(dialog, kArea, name);
        dialog.hide();
        return image;
    }

    // Declared before the rig, so the texts are there when the rig is built and go away after it.
    EnglishLanguageTree language;
    textstest::MonitoredWifi wifi;
};

TEST_F(ClassifierDialogs, ANetworksSummaryAndDetails)
{
    CClassifierSummaryDialog summary(Network("Brevind-Office"), 0, nullptr, wifi.Sources());
    ASSERT_NE(summary.Form(), nullptr);
    // The summary picks its form by the kind of device: 876 for a network, 875 for an interferer.
    EXPECT_EQ(summary.TemplateId(), 876);
    EXPECT_EQ(Control<QLabel>(summary, 2070)->text(), QStringLiteral("Brevind-Office"));
    EXPECT_EQ(Control<QLabel>(summary, 1153)->text(), StringText(1325));
    // The channel line is made of two strings: 648 filled with the channel's label, then 647
    // appended as it stands.
    EXPECT_EQ(Control<QLabel>(summary, 2078)->text(), StringTable::Instance().Format(648, QStringLiteral("6")) + StringText(647));
    EXPECT_EQ(Control<QLabel>(summary, 1010)->text(), QStringLiteral("-70.0 dBm"));
    // With 20 segments over 100 dB each segment covers 5 dB, so -70 dBm lights (-70 + 120) / 5 =
    // 10.
    EXPECT_EQ(Control<CProgressCtrlMultiColor>(summary, 1003)->Model().LitCount(), 10);
    // A network record has no duty, so its activity stays at level 1 and lights a single segment.
    EXPECT_EQ(Control<CProgressCtrlMultiColor>(summary, 1000)->Model().LitCount(), 1);
    const QLabel* picture = Control<QLabel>(summary, 1002);
    EXPECT_EQ(summary.BitmapIds(), std::vector<int>{909});
    EXPECT_EQ(picture->pixmap().size(), QSize(64, 64));
    const QImage shown = Shown(summary, QStringLiteral("summary-network"));
    EXPECT_TRUE(test_pictures::HasColor(shown, QColor(0, 232, 0), shown.rect()));   // the lit power bar
    EXPECT_FALSE(test_pictures::HasColor(shown, QColor(240, 0, 0), shown.rect()));  // a network's bar stays green

    // The detail dialog is reached through the summary without OpenDetails, so no modal loop runs
    // here.
    CClassifierDetailDialog& details = summary.Details();
    EXPECT_EQ(details.TemplateId(), CClassifierDetailDialog::kPlainTemplate);
    EXPECT_EQ(Control<QLabel>(details, 1151)->text(), QStringLiteral("Brevind-Office"));
    EXPECT_EQ(Control<QLabel>(details, 1219)->text(), StringText(637));
    const auto* list = Control<QTreeWidget>(details, 1208);
    // An ASSERT, since topLevelItem(7) gives null when the list is shorter and the next line
    // dereferences it.
    ASSERT_EQ(list->topLevelItemCount(), 8);
    EXPECT_EQ(list->topLevelItem(7)->text(1), QStringLiteral("1, 2, 5.5, 11 Mbit/s"));
    EXPECT_EQ(list->headerItem()->text(0), StringText(634));
    // The plain form has no label box at all, rather than an empty one.
    EXPECT_EQ(Control<QPlainTextEdit>(details, 1152), nullptr);
    Shown(details, QStringLiteral("detail-network"));
}

TEST_F(ClassifierDialogs, AnInterferersSummaryAndDetailsWithAndWithoutLabels)
{
    // A duty of 25 gives activity level 3. At -70 dBm the tenth power segment is the first red
    // one, because red starts at -73 and that segment ends at -70.
    CClassifierSummaryDialog labelled(Device(20, -70.0f, 25.0f), 0, nullptr, wifi.Sources());
    EXPECT_EQ(labelled.TemplateId(), 875);
    EXPECT_EQ(labelled.ActivityLevel(), 3);
    EXPECT_EQ(Control<CProgressCtrlMultiColor>(labelled, 1000)->Model().LitCount(), 3);
    EXPECT_EQ(Control<QLabel>(labelled, 2070)->text(), QStringLiteral("Bluetooth"));
    EXPECT_EQ(Control<QLabel>(labelled, 1153)->text(), StringText(1320));
    EXPECT_EQ(labelled.BitmapIds(), std::vector<int>{907});
    const QImage shown = Shown(labelled, QStringLiteral("summary-interferer"));
    EXPECT_TRUE(test_pictures::HasColor(shown, QColor(240, 0, 0), shown.rect()));  // -70 dBm reaches red

    CClassifierDetailDialog& details = labelled.Details();
    EXPECT_EQ(details.TemplateId(), CClassifierDetailDialog::kLabelsTemplate);
    const auto* labels = Control<QPlainTextEdit>(details, 1152);
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->isReadOnly());
    // Each label ends with a line break, the last one included.
    EXPECT_EQ(labels->toPlainText(), QStringLiteral("A\nB\n"));
    Shown(details, QStringLiteral("detail-interferer-labels"));

    // Classifier 10 has no labels, so the same dialog class takes the plain form. It is built here
    // directly, without a summary around it.
    CClassifierDetailDialog plain(Device(10, -85.0f, 4.9f), 0, nullptr, wifi.Sources());
    EXPECT_EQ(plain.TemplateId(), CClassifierDetailDialog::kPlainTemplate);
    EXPECT_EQ(Control<QPlainTextEdit>(plain, 1152), nullptr);
    Shown(plain, QStringLiteral("detail-interferer"));

    // A classifier without a picture hides the picture.
    CClassifierSummaryDialog unknown(Device(77, -85.0f, 4.9f), 0, nullptr, wifi.Sources());
    // Template 77 is not among the classifiers added in SetUp, so the name falls back to string
    // 369.
    EXPECT_EQ(Control<QLabel>(unknown, 2070)->text(), StringText(369));
    // The dialog has not been shown yet, so isVisible would be false for every child. isHidden is
    // true only for a child that was hidden explicitly.
    EXPECT_TRUE(Control<QLabel>(unknown, 1002)->isHidden());
    Shown(unknown, QStringLiteral("summary-unknown"));
}

TEST_F(ClassifierDialogs, HelpAndF1OpenTheirPage)
{
    std::vector<int> opened;
    // The opener records the topic in place of opening a page, and returns true to report success.
    const auto previous = UIUtilities::SetHelpOpener([&](int topic, const QUrl&) {
        opened.push_back(topic);
        return true;
    });
    CClassifierSummaryDialog summary(Device(10, -60.0f, 50.0f), 0, nullptr, wifi.Sources());
    CClassifierSummaryDialog network(Network("Brevind-Office"), 0, nullptr, wifi.Sources());
    CClassifierDetailDialog details(Device(20, -70.0f, 25.0f), 0, nullptr, wifi.Sources());
    CClassifierDetailDialog plain(Device(10, -85.0f, 4.9f), 0, nullptr, wifi.Sources());
    // The four dialogs cover both forms of the summary and both forms of the details.
    for (QDialog* dialog : std::vector<QDialog*>{&summary, &network, &details, &plain}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* help = Control<QPushButton>(*dialog, 1062);
        ASSERT_NE(help, nullptr) << dialog->windowTitle().toStdString();
        QTest::mouseClick(help, Qt::LeftButton);
        dialog->activateWindow();
        // F1 goes to the widget that has the focus, as a real key press would, so help must also
        // work from inside a control. The dialog itself gets the key only when nothing has the
        // focus.
        QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog, Qt::Key_F1);
        // One entry comes from the button and one from F1. The list is cleared after each dialog,
        // so exactly two are expected every time.
        EXPECT_EQ(opened, std::vector<int>(2, CClassifierDialog::kHelpTopic)) << dialog->windowTitle().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        opened.clear();
        dialog->hide();
    }
    UIUtilities::SetHelpOpener(previous);
}

TEST_F(ClassifierDialogs, TheDetailsOpenLowerOnLargerDesktops)
{
    CClassifierSummaryDialog summary(Device(10, -60.0f, 50.0f), 0, nullptr, wifi.Sources());
    // The two heights fall on either side of the switch: 700 gives a small drop of 16 and 768
    // gives 120.
    for (const auto& [height, offset] : {std::pair(700, QPoint(200, 16)), std::pair(768, QPoint(160, 120))}) {
        QPoint opened;
        // OpenDetails blocks until the details are closed, so the check is queued beforehand and
        // runs inside the dialog's own event loop. It measures the position against the template's
        // place and then rejects the dialog, without which OpenDetails would not return.
        QTimer::singleShot(0, [&] {
            CClassifierDetailDialog& details = summary.Details();
            opened = details.pos() - details.TemplatePosition();
            details.reject();
        });
        summary.OpenDetails(height);
        EXPECT_EQ(opened, offset) << height;
    }
}


TEST_F(ClassifierDialogs, ExportsQuoteEveryValue)
{
    QTemporaryDir folder(QStringLiteral(TEST_BINARY_DIR "/views-classifier-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // The remembered capture folder and the temporary export files stay in the build folder.
    const ScopedVariable config("XDG_CONFIG_HOME", folder.filePath("config"));
    const ScopedVariable temporary("TMPDIR", folder.path());

    // The name holds an accented letter, quotes and a comma, so encoding, doubling and quoting are
    // all put to the test.
    const QString ssid = QStringLiteral("Caf\u00E9 \"Bar\", 2nd floor");
    struct Case {
        ClassifiedDevice device;
        QString file;
        QString kindText;
        QString name;
    };
    // The record takes the network name as raw UTF-8 bytes, while the expected name is the same
    // text as a QString. The space after the second hex escape ends it.
    const Case cases[] = {
        {Network("Caf\xC3\xA9 \"Bar\", 2nd floor"), QStringLiteral("network.csv"), StringText(820), ssid},
        {Device(20, -60.0f, 10.0f), QStringLiteral("interferer.csv"), StringText(819), QStringLiteral("Bluetooth")},
    };
    for (const Case& c : cases) {
        const QString target = folder.filePath(c.file);
        auto answer = std::make_unique<SaveAnswer>(target);
        // Ownership moves to SetPrompts, so a plain pointer is kept for reading the messages. They
        // are copied before the old prompts go back, because that call releases this object.
        SaveAnswer* saveAnswer = answer.get();
        std::unique_ptr<UiPrompts> previous = UIUtilities::SetPrompts(std::move(answer));
        CClassifierDetailDialog details(c.device, 0, nullptr, wifi.Sources());
        // The menu choice is arranged before ExportFromMenu opens the menu.
        ChooseExportFromMenu();
        details.ExportFromMenu();
        const QStringList messages = saveAnswer->messages;
        UIUtilities::SetPrompts(std::move(previous));
        ASSERT_TRUE(QFile::exists(target)) << messages.join(u'\n').toStdString();

        const std::vector<QStringList> rows = wintest::ExportCsvRows(target);
        // Rows 0 to 6 are the head: title in 0, kind and name in 2, type in 3, a heading in 5 and
        // the column titles in 6. The detail rows start at 7.
        ASSERT_GE(rows.size(), 7u);
        EXPECT_EQ(rows[0], QStringList{details.windowTitle()});
        EXPECT_EQ(rows[2], (QStringList{c.kindText, c.name}));
        EXPECT_EQ(rows[3], (QStringList{StringText(821), details.Description().typeTitle}));
        EXPECT_EQ(rows[5], QStringList{StringText(822)});
        EXPECT_EQ(rows[6], (QStringList{StringText(634), StringText(635)}));
        for (std::size_t r = 0; r < details.Rows().size(); ++r)
            EXPECT_EQ(rows[7 + r], (QStringList{details.Rows()[r].name, details.Rows()[r].value}));
        if (std::holds_alternative<Interferer>(c.device)) {
            // One row lies between the last value and the labels' heading. With 8 detail rows the
            // heading would be at 7 + 8 + 1 = 16 and the labels at 17 and 18.
            const std::size_t labelsAt = 7 + details.Rows().size() + 1;
            ASSERT_GE(rows.size(), labelsAt + 3);
            EXPECT_EQ(rows[labelsAt], QStringList{StringText(823)});
            EXPECT_EQ(rows[labelsAt + 1], QStringList{"A"});
            EXPECT_EQ(rows[labelsAt + 2], QStringList{"B"});
        }

        // Values are quoted whatever they hold; quotes inside are doubled.
        QFile raw(target);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(raw.readAll());
        // The csv module strips the quotes, so only the raw text can show that a value was quoted
        // and that the row ends in CR LF.
        EXPECT_TRUE(text.contains(StringText(821) + ",\"" + details.Description().typeTitle + "\"\r\n")) << text.toStdString();
        if (c.file == QStringLiteral("network.csv"))
            EXPECT_TRUE(text.contains(QStringLiteral("\"Caf\u00E9 \"\"Bar\"\", 2nd floor\""))) << text.toStdString();
    }
}

}  // namespace
