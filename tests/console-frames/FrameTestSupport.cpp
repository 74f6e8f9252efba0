/*
 * Supplies the main window and views that the frame tests run against and turns what happens to
 * them into text lines in a log owned by the test. The factory table makes a view inside a frame,
 * and RecordingHost numbers that frame, puts it into the MDI area and shows it. From then on the
 * frame's calls to the host and most calls to the view are logged in the order they arrive. Views
 * and their panels also keep two process-wide counts, so a test can see whether any were left
 * behind.
 */
#include "FrameTestSupport.h"

#include "ui/frames/CSpectrumControlBar.h"
#include "ui/UIUtilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QVBoxLayout>

namespace frames_test {

namespace {

int liveViews = 0;
int livePanels = 0;

class CountedPanel : public QWidget {
public:
    CountedPanel() { ++livePanels; }
    ~CountedPanel() override { --livePanels; }
};

}  // namespace

Log Lines(const Log& log, const std::string& prefix)
{
    Log lines;
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start of the line. An empty
        // prefix keeps every line.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

TestView::TestView(Log& log, std::string name, int closeAnswer)
    : m_log(log), m_name(std::move(name)), m_closeAnswer(closeAnswer), m_edit(new QLineEdit(this)),
      m_panel(new CountedPanel)
{
    ++liveViews;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addStretch();
    // Uses the member, because the name parameter was moved from in the initializer list.
    m_panel->setObjectName(QString::fromStdString("panel " + m_name));
}

TestView::~TestView()
{
    --liveViews;
    // The panel is created without a parent, so nothing else frees it while it is unused. If it
    // was deleted elsewhere, the QPointer is null and this does nothing.
    delete m_panel;  // views own their panels
}

void TestView::StartView() { m_log.push_back("start " + m_name); }

void TestView::StopView() { m_log.push_back("stop " + m_name); }

int TestView::QueryClose()
{
    m_log.push_back("query " + m_name);
    return m_closeAnswer;
}

bool TestView::ShowControlPanel()
{
    CSpectrumControlBar* host = CSpectrumControlBar::GetInstance();
    // False without a host, and also when the host already shows this panel.
    return host != nullptr && host->ShowControl(m_panel);
}

void TestView::OnThemeChanged()
{
    // The row is read at the moment of the call, so the line reveals whether the theme was reread
    // before the view was told.
    m_log.push_back("theme " + m_name + " row " + std::to_string(UIUtilities::ThemeIndex()));
}

void TestView::OnViewDeactivated() { viewLog.push_back("deactivated " + m_name); }

bool TestView::ShowHelp()
{
    viewLog.push_back("help " + m_name);
    return helpAnswer;
}

int TestView::Live() { return liveViews; }

int TestView::LivePanels() { return livePanels; }

void TestView::keyPressEvent(QKeyEvent* event)
{
    // The test's key clicks press the modifiers on their own first.
    if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift || event->key() == Qt::Key_Alt)
        return;
    // Puts the modifiers into the logged name: F5 with Ctrl becomes "key Ctrl+F5 v32807".
    const QKeySequence key(event->keyCombination());
    m_log.push_back("key " + key.toString().toStdString() + " " + m_name);
    event->accept();
}

RecordingHost::RecordingHost(const ViewFactoryTable& factories, Log& log)
    : m_factories(factories), m_log(log), m_area(new QMdiArea(this)), m_controlBar(new CSpectrumControlBar(this))
{
    setCentralWidget(m_area);
    addDockWidget(Qt::LeftDockWidgetArea, m_controlBar);
    resize(640, 400);
}

// The host part and the slots are destroyed before the QMainWindow base deletes its child widgets,
// so the frames die when there is no host left to call.
RecordingHost::~RecordingHost() = default;

CBaseFrame* RecordingHost::GetView(std::uint32_t viewCommand) const
{
    // The subtraction is unsigned, so a command below the first one wraps to a huge index and the
    // single comparison rejects both ends. Command 32810 gives slot 3.
    const std::uint32_t index = viewCommand - ViewFactoryTable::kFirstViewCommand;
    return index < m_views.size() ? m_views[index].data() : nullptr;
}

CBaseFrame* RecordingHost::ActivateView(std::uint32_t viewCommand)
{
    const std::uint32_t index = viewCommand - ViewFactoryTable::kFirstViewCommand;
    if (index >= m_views.size())
        return nullptr;
    if (CBaseFrame* open = m_views[index]) {
        m_area->setActiveSubWindow(open);
        return open;
    }
    CBaseFrame* frame = m_factories.CreateFrame(viewCommand);
    if (frame == nullptr)
        return nullptr;
    m_views[index] = frame;
    // The id has to be set before the frame is added and shown, because showing activates it and a
    // frame with id 0 reports nothing to the host.
    frame->SetViewId(viewCommand);
    frame->setWindowTitle(QStringLiteral("View %1").arg(viewCommand));
    m_area->addSubWindow(frame);
    frame->show();
    return frame;
}

void RecordingHost::SaveControlPanelState(std::uint32_t viewCommand)
{
    m_log.push_back("save " + std::to_string(viewCommand));
}

void RecordingHost::RestoreControlPanelState(std::uint32_t viewCommand)
{
    m_log.push_back("restore " + std::to_string(viewCommand));
}

void RecordingHost::ClearView(std::uint32_t viewCommand)
{
    m_log.push_back("clear " + std::to_string(viewCommand));
    const std::uint32_t index = viewCommand - ViewFactoryTable::kFirstViewCommand;
    if (index < m_views.size())
        m_views[index] = nullptr;
}

void RecordingHost::ShowMessage(int stringId)
{
    m_log.push_back("message " + std::to_string(stringId));
}

void RecordingHost::ShowControlPanel(bool show)
{
    // The bool is promoted to int, so the line reads "panel 1" or "panel 0".
    m_log.push_back("panel " + std::to_string(show));
}

void RecordingHost::UpdatePlaybackControls()
{
    m_log.push_back("playback controls");
}

ViewFactoryTable TestFactories(Log& log)
{
    ViewFactoryTable table;
    for (std::uint32_t command = ViewFactoryTable::kFirstViewCommand; command <= ViewFactoryTable::kLastViewCommand;
         ++command) {
        // The command is captured by value because the factory runs after the loop has ended. The
        // log is captured by reference and must outlive the table and its views.
        table.Register(command, [&log, command] { return new TestView(log, "v" + std::to_string(command)); });
    }
    return table;
}

void DeleteClosedFrames()
{
    // Processing events in a test does not run deferred deletes by itself; asking for this event
    // type runs them at once, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace frames_test
