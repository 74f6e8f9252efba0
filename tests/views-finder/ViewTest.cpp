// The finder view offscreen on the fake session, with real events and scripted prompts: following
// a device and its readings, the transmitter chooser, the end of the stream, the log with its
// note editor, Delete and export, F1, and the layout at three sizes (pictures in
// pictures/views-finder).
#include "FinderReadings.h"
#include "common/EnglishLanguageTree.h"
#include "common/ExportAnswers.h"
#include "common/FakeDeviceFinderBuffer.h"
#include "common/ProgramBbcManager.h"
#include "common/ScriptedPrompts.h"
#include "common/TestPictures.h"
#include "common/XercesTestEnvironment.h"
#include "graphs-window/ExportRows.h"

#include "finder/FinderStringIds.h"
#include "finder/ui/CDevFinderView.h"
#include "finder/ui/CLevelMeter_LumerDirFinder.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "ui/CDblBufferList.h"
#include "ui/UIUtilities.h"
#include "ui/chart/ChartWidget.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CTextEditingMiniDialog.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/CBaseFrame.h"

#include <Kestor/KestorDevices.h>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace {

using ::testing::_;
using ::testing::Return;
using findertest::Reading;
using testcommon::ScriptedPrompts;

const QString kViewPictures = QStringLiteral("views-finder");

Interferer Device(std::uint32_t instanceId)
{
    Interferer device;
    device.instanceId = instanceId;
    return device;
}

class FinderView : public ::testing::Test {
protected:
    FinderView()
    {
        ShellPrompts::Install(&prompts);
        BLocalSettings::GetInstance().SetDateFormats(QStringLiteral("%Y-%m-%d %H:%M:%S"));
        ON_CALL(bbc.session, openDeviceFinderBuffer(_, _, _))
            .WillByDefault([this](DeviceFinderCallback* sink, kestor::DeviceType, std::int64_t id) -> DeviceFinderBuffer* {
                sinks.push_back(sink);
                buffer.instanceId = id;
                return &buffer;
            });
        frame = new CBaseFrame;
        view = new CDevFinderView;
        frame->SetView(view);
        frame->resize(700, 760);
        frame->show();
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    ~FinderView() override
    {
        delete frame;
        BSensorStateMachine::ReleaseInstance();
        ShellPrompts::Install(nullptr);
    }

    void GoLive()
    {
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    }

    void Find(std::uint32_t instanceId, int transmitter = 0)
    {
        const Interferer device = Device(instanceId);
        view->FindDevice(&requester, QStringLiteral("Microwave Oven 1"), static_cast<kestor::DeviceType>(1), &device,
                         transmitter);
    }

    // The readings the stream holds now, noticed as the library notices them.
    void Deliver(std::vector<DeviceTxValue> readings)
    {
        buffer.readings = std::move(readings);
        ASSERT_FALSE(sinks.empty());
        sinks.back()->notify();
        QCoreApplication::processEvents();
    }

    template <typename T>
    T* Control(int id) const
    {
        return FormLoader::Control<T>(*view->Form(), id);
    }
    QString LabelText(int id) const { return Control<CLabel>(id)->Text(); }

    // The note editor open now (editors that finished are deleted first).
    CTextEditingMiniDialog* Editor() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->Log()->viewport()->findChild<CTextEditingMiniDialog*>();
    }

    QPoint NoteCell(int row) const
    {
        CDblBufferList* log = view->Log();
        const QRect cell = log->visualItemRect(log->topLevelItem(row));
        return {log->header()->sectionViewportPosition(CDevFinderView::kNoteColumn) + 20, cell.center().y()};
    }

    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    testcommon::ProgramBbcManager bbc;
    EnglishLanguageTree language;
    ScriptedPrompts prompts;
    testcommon::FakeDeviceFinderBuffer buffer;
    std::vector<DeviceFinderCallback*> sinks;
    QObject requester;
    CBaseFrame* frame = nullptr;
    CDevFinderView* view = nullptr;
};

TEST_F(FinderView, FollowsADeviceAndItsTransmitters)
{
    EXPECT_EQ(CDevFinderView::GetInstance(), view);
    EXPECT_EQ(view->GetDeviceId(), CDevFinderView::kNoDevice);
    EXPECT_FALSE(Control<QPushButton>(CDevFinderView::kRecordReading)->isEnabled());

    // Idle: the request is ignored.
    EXPECT_CALL(bbc.session, openDeviceFinderBuffer(_, _, _)).Times(0);
    Find(42);
    EXPECT_EQ(view->GetDeviceId(), CDevFinderView::kNoDevice);
    ::testing::Mock::VerifyAndClearExpectations(&bbc.session);

    ASSERT_NO_FATAL_FAILURE(GoLive());
    EXPECT_CALL(bbc.session, openDeviceFinderBuffer(_, static_cast<kestor::DeviceType>(1), 42)).Times(2);
    Find(42, 1);
    ASSERT_TRUE(view->IsFinding());
    EXPECT_EQ(view->GetDeviceId(), 42);
    EXPECT_EQ(view->GetRequester(), &requester);
    EXPECT_EQ(view->GetTransmitterIndex(), 1);
    EXPECT_EQ(LabelText(CDevFinderView::kDeviceName), QStringLiteral("Microwave Oven 1"));
    EXPECT_TRUE(Control<QPushButton>(CDevFinderView::kRecordReading)->isEnabled());
    EXPECT_TRUE(view->Panel()->Button(CDevFinderViewControl::kStopButton)->isEnabled());
    EXPECT_FALSE(view->Panel()->Button(CDevFinderViewControl::kResetAllButton)->isEnabled());

    // One transmitter leaves the hidden chooser disabled.
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -70.4f, 3.0f, now)}));
    auto* chooser = Control<QComboBox>(CDevFinderView::kChooser);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(chooser->count(), 1);
    EXPECT_FALSE(chooser->isEnabled());
    EXPECT_TRUE(view->Panel()->Button(CDevFinderViewControl::kResetAllButton)->isEnabled());

    // Two transmitters of a new search: rebuilt, enabled, the second one shown.
    Find(42, 1);
    EXPECT_EQ(buffer.closes, 1) << "the second search closes the first stream";
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -70.4f, 3.0f, now), Reading(2, -45.9f, 2.0f, now)}));
    EXPECT_EQ(chooser->count(), 2);
    EXPECT_TRUE(chooser->isEnabled());
    EXPECT_EQ(chooser->itemText(1), StringTable::Instance().Format(findertext::kKindTwo, 1));
    EXPECT_EQ(LabelText(CDevFinderView::kCurrentLevel), QStringLiteral("-45 \u00B1 2"));
    EXPECT_EQ(LabelText(CDevFinderView::kPeakLevel), QStringLiteral("-45 \u00B1 2"));
    EXPECT_EQ(view->Meter()->Model().Level(), -45);
    EXPECT_EQ(LabelText(CDevFinderView::kSinceLast).left(2), QStringLiteral("0 "));
    const QString lastAt = StringTable::Instance().Format(findertext::kLastReadingAt, QStringLiteral("x"));
    EXPECT_GT(LabelText(CDevFinderView::kLastReadingTime).size(), lastAt.size() + 8);
    EXPECT_EQ(Control<CLabel>(CDevFinderView::kLastReadingTime)->ShownText(), LabelText(CDevFinderView::kLastReadingTime));

    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -68.0f, 3.0f, now + 2), Reading(2, -50.0f, 1.0f, now + 2)}));
    EXPECT_EQ(LabelText(CDevFinderView::kCurrentLevel), QStringLiteral("-50 \u00B1 1"));
    EXPECT_EQ(LabelText(CDevFinderView::kPeakLevel), QStringLiteral("-45 \u00B1 2"));
    const chart::ChartModel& chart = view->Chart()->model();
    EXPECT_EQ(chart.pointCount(), 3);
    EXPECT_NEAR(chart.value(0, 0), -45.9, 1e-4);
    EXPECT_EQ(chart.value(0, 2), -50.0);

    // A reading without measurement changes nothing shown.
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -20.0f, 255.0f, now + 3), Reading(2, -20.0f, 255.0f, now + 3)}));
    EXPECT_EQ(LabelText(CDevFinderView::kCurrentLevel), QStringLiteral("-50 \u00B1 1"));
    EXPECT_EQ(chart.pointCount(), 3);

    // The chooser's selection shows the other record at once.
    chooser->setCurrentIndex(0);
    EXPECT_EQ(view->GetTransmitterIndex(), 0);
    EXPECT_EQ(LabelText(CDevFinderView::kCurrentLevel), QStringLiteral("-68 \u00B1 3"));
    EXPECT_EQ(LabelText(CDevFinderView::kPeakLevel), QStringLiteral("-68 \u00B1 3"));
    EXPECT_EQ(chart.value(0, 2), -68.0);
    test_pictures::Picture(*frame, kViewPictures, QStringLiteral("view-following"));

    // Reset all: levels and peak back, the stream restarted.
    QTest::mouseClick(view->Panel()->Button(CDevFinderViewControl::kResetAllButton), Qt::LeftButton);
    EXPECT_EQ(buffer.resets, 1);
    EXPECT_TRUE(LabelText(CDevFinderView::kCurrentLevel).isEmpty());
    EXPECT_EQ(view->Meter()->Model().Peak(), -120);
    EXPECT_EQ(chart.pointCount(), 1);

    // The stream's end: a message, then idle; a late data notice reads nothing.
    DeviceFinderCallback* sink = sinks.back();
    sink->streamClosed();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{findertext::kStreamEnded});
    EXPECT_FALSE(view->IsFinding());
    EXPECT_EQ(view->GetDeviceId(), CDevFinderView::kNoDevice);
    // The texts still say when the device was read last.
    EXPECT_EQ(LabelText(CDevFinderView::kSinceLast).left(2), QStringLiteral("0 "));
    EXPECT_GT(LabelText(CDevFinderView::kLastReadingTime).size(), lastAt.size() + 8);
    EXPECT_FALSE(Control<QPushButton>(CDevFinderView::kRecordReading)->isEnabled());
    EXPECT_EQ(buffer.closes, 2);
}

// Each device has its own readings: a search for another device starts without the last one's
// records, levels, chart or log; a search for the same device again keeps them. A stop says when
// the device was read last, or that it never was.
TEST_F(FinderView, AnotherDeviceStartsItsOwnReadingsAndLog)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());
    Find(42);
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -50.0f, 1.0f, now - 1)}));
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -52.0f, 1.0f, now)}));
    QTest::mouseClick(Control<QPushButton>(CDevFinderView::kRecordReading), Qt::LeftButton);
    CTextEditingMiniDialog* editor = Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(view->Log()->topLevelItemCount(), 1);
    const chart::ChartModel& chart = view->Chart()->model();
    EXPECT_EQ(chart.pointCount(), 3);

    // The same device again keeps what was read.
    Find(42);
    EXPECT_EQ(view->Log()->topLevelItemCount(), 1);
    EXPECT_EQ(LabelText(CDevFinderView::kPeakLevel), QStringLiteral("-50 \u00B1 1"));

    // Another device: nothing of the first shows, and its first reading is its peak.
    Find(43);
    EXPECT_EQ(view->Log()->topLevelItemCount(), 0);
    EXPECT_TRUE(LabelText(CDevFinderView::kCurrentLevel).isEmpty());
    EXPECT_TRUE(LabelText(CDevFinderView::kPeakLevel).isEmpty());
    EXPECT_EQ(view->Meter()->Model().Peak(), -120);
    EXPECT_EQ(view->State().RecordCount(), 0);
    EXPECT_LE(chart.pointCount(), 1);
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(0, -75.0f, 2.0f, now)}));
    EXPECT_EQ(LabelText(CDevFinderView::kPeakLevel), QStringLiteral("-75 \u00B1 2"));
    ASSERT_EQ(view->State().Selected()->history.size(), 1u);

    // Stopped: the readings are still told of, and the chart still shows them.
    QTest::mouseClick(view->Panel()->Button(CDevFinderViewControl::kStopButton), Qt::LeftButton);
    EXPECT_FALSE(view->IsFinding());
    EXPECT_NE(LabelText(CDevFinderView::kSinceLast), StringTable::Instance().Text(findertext::kNoReadings));
    EXPECT_NE(LabelText(CDevFinderView::kLastReadingTime), StringTable::Instance().Text(findertext::kNoLastReading));
    test_pictures::Picture(*frame, kViewPictures, QStringLiteral("view-stopped"));

    // A device never read: stopped, the texts say so.
    Find(44);
    QTest::mouseClick(view->Panel()->Button(CDevFinderViewControl::kStopButton), Qt::LeftButton);
    EXPECT_EQ(LabelText(CDevFinderView::kSinceLast), StringTable::Instance().Text(findertext::kNoReadings));
    EXPECT_EQ(LabelText(CDevFinderView::kLastReadingTime), StringTable::Instance().Text(findertext::kNoLastReading));
}

TEST_F(FinderView, NoStreamLeavesTheViewIdle)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());
    EXPECT_CALL(bbc.session, openDeviceFinderBuffer(_, _, _)).WillOnce(Return(nullptr));
    Find(7);
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{findertext::kCannotStart});
    EXPECT_EQ(view->GetDeviceId(), CDevFinderView::kNoDevice);
    EXPECT_FALSE(view->IsFinding());
    test_pictures::Picture(*frame, kViewPictures, QStringLiteral("view-idle"));

    // The session stopping ends a search.
    EXPECT_CALL(bbc.session, openDeviceFinderBuffer(_, _, _)).WillOnce(Return(&buffer));
    Find(7);
    ASSERT_TRUE(view->IsFinding());
    view->OnRunningChanged(false);
    EXPECT_FALSE(view->IsFinding());
    EXPECT_EQ(buffer.closes, 1);
}

TEST_F(FinderView, LogRowsAndTheirNotes)
{
    ASSERT_NO_FATAL_FAILURE(GoLive());
    Find(9);
    auto* record = Control<QPushButton>(CDevFinderView::kRecordReading);
    QTest::mouseClick(record, Qt::LeftButton);
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{findertext::kNothingToRecord});
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -61.2f, 4.0f, now)}));
    CDblBufferList* log = view->Log();

    // Escape in the new row's editor removes the row.
    QTest::mouseClick(record, Qt::LeftButton);
    ASSERT_EQ(log->topLevelItemCount(), 1);
    EXPECT_EQ(log->topLevelItem(0)->text(CDevFinderView::kLevelColumn), QStringLiteral("-61 \u00B1 4"));
    CTextEditingMiniDialog* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Microwave Oven 1"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(log->topLevelItemCount(), 0);

    // Enter with an empty note leaves the cell empty.
    QTest::mouseClick(record, Qt::LeftButton);
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(log->topLevelItemCount(), 1);
    EXPECT_TRUE(log->topLevelItem(0)->text(CDevFinderView::kNoteColumn).isEmpty());

    // A new row on top; the focus leaving its editor keeps it with the typed note.
    ASSERT_NO_FATAL_FAILURE(Deliver({Reading(1, -58.0f, 2.0f, now + 1)}));
    QTest::mouseClick(record, Qt::LeftButton);
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Hall, near the \"red\" door"));
    log->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(log->topLevelItemCount(), 2);
    EXPECT_EQ(log->topLevelItem(0)->text(CDevFinderView::kNoteColumn), QStringLiteral("Hall, near the \"red\" door"));
    EXPECT_EQ(log->topLevelItem(0)->text(CDevFinderView::kLevelColumn), QStringLiteral("-58 \u00B1 2"));

    // A second click on a row opens its editor.
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, NoteCell(1));
    EXPECT_EQ(Editor(), nullptr);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, NoteCell(1));
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Stairs"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(log->topLevelItem(1)->text(CDevFinderView::kNoteColumn), QStringLiteral("Stairs"));
    test_pictures::Picture(*frame, kViewPictures, QStringLiteral("view-log"));

    // The log's export, read back by python3's csv: the note keeps its comma and quotes.
    QTemporaryDir folder(QStringLiteral(TEST_BINARY_DIR "/views-finder-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const testcommon::ScopedVariable config("XDG_CONFIG_HOME", folder.filePath("config"));
    const testcommon::ScopedVariable temporary("TMPDIR", folder.path());
    const QString target = folder.filePath(QStringLiteral("log.csv"));
    std::unique_ptr<UiPrompts> previous = UIUtilities::SetPrompts(std::make_unique<testcommon::SaveAnswer>(target));
    testcommon::ChooseExportFromMenu();
    emit log->customContextMenuRequested(QPoint(5, 5));
    UIUtilities::SetPrompts(std::move(previous));
    const std::vector<QStringList> rows = wintest::ExportCsvRows(target);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], (QStringList{log->topLevelItem(0)->text(0), QStringLiteral("Hall, near the \"red\" door"),
                                    QStringLiteral("-58 \u00B1 2")}));
    EXPECT_EQ(rows[4][1], QStringLiteral("Stairs"));

    // Delete asks first; No keeps the row, Yes deletes it.
    log->setCurrentItem(log->topLevelItem(0));
    prompts.asked.clear();
    prompts.answers = {ShellPrompts::Answer::No, ShellPrompts::Answer::Yes};
    QTest::keyClick(log, Qt::Key_Delete);
    EXPECT_EQ(log->topLevelItemCount(), 2);
    QTest::keyClick(log, Qt::Key_Delete);
    EXPECT_EQ(log->topLevelItemCount(), 1);
    EXPECT_EQ(prompts.AskedIds(), (std::vector<int>{findertext::kDeleteRowQuestion, findertext::kDeleteRowQuestion}));
}

TEST_F(FinderView, F1OpensTheFindersTopic)
{
    std::vector<int> topics;
    const auto previous = UIUtilities::SetHelpOpener([&](int topic, const QUrl&) {
        topics.push_back(topic);
        return true;
    });
    view->Log()->setFocus();
    QTest::keyClick(view->Log(), Qt::Key_F1);
    UIUtilities::SetHelpOpener(previous);
    EXPECT_EQ(topics, std::vector<int>{CDevFinderView::kHelpTopic});
}

TEST_F(FinderView, LayoutMovesAndGrowsAndScrollsBelowItsSize)
{
    // The form's places at its own size (form 106).
    const QSize initial(640, 684);
    const QRect chart(34, 88, 456, 220);
    const QRect log(10, 544, 620, 130);
    const QRect meter(509, 38, 111, 325);
    const QRect peak(500, 486, 130, 24);
    const auto viewSize = [this](QSize size) {
        frame->resize(frame->size() - view->size() + size);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->size(), size);
    };

    viewSize(initial);
    EXPECT_EQ(view->Chart()->geometry(), chart);
    EXPECT_EQ(view->Log()->geometry(), log);
    EXPECT_EQ(view->Meter()->geometry(), meter);
    EXPECT_FALSE(view->ScrollArea()->verticalScrollBar()->isVisible());

    // Larger by (100, 81): dx 100, dy 40.
    viewSize(initial + QSize(100, 81));
    EXPECT_EQ(view->Chart()->geometry(), chart.adjusted(0, 0, 100, 40));
    EXPECT_EQ(view->Log()->geometry(), log.adjusted(0, 40, 100, 80));
    EXPECT_EQ(view->Meter()->geometry(), meter.translated(100, 20));
    EXPECT_EQ(Control<QPushButton>(CDevFinderView::kPeakToCurrent)->geometry(), peak.translated(100, 40));
    EXPECT_FALSE(view->ScrollArea()->verticalScrollBar()->isVisible());
    test_pictures::Picture(*view, kViewPictures, QStringLiteral("view-large"));

    // Smaller: nothing shrinks, the view scrolls.
    viewSize(initial - QSize(200, 200));
    EXPECT_EQ(view->Chart()->geometry(), chart);
    EXPECT_EQ(view->Log()->geometry(), log);
    EXPECT_EQ(view->Form()->size(), initial);
    EXPECT_TRUE(view->ScrollArea()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(view->ScrollArea()->horizontalScrollBar()->isVisible());
    test_pictures::Picture(*view, kViewPictures, QStringLiteral("view-small"));
}

}  // namespace
