#pragma once
// A graph window kind for the tests and the benchmark, with what it talks to: a session buffer
// stand-in that notifies its sink from any thread until it is closed (closing waits for a
// notification in flight, as the session's buffers do), a control panel that records its
// refills, and a view that selects for real and records everything else it is asked.
// Header only; the kind copies a buffer's sweep into a SoftSweep it keeps in the window's trace
// source, as the plot kinds do with SwPlotBuffer::cpySweep.

#include "window/GraphControlPanel.h"
#include "window/GraphViewPort.h"
#include "window/SweepTraceSource.h"
#include "window/ui/CGraphWnd.h"

#include "settings/CPlotSettingsPvF.h"

#include <Kestor/KestorSweeps.h>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wintest {

using Log = std::vector<std::string>;

// A stream's buffer as the window sees it: it holds the points of its latest sweep and
// notifies its sink until Close, which returns once no notification is in flight.
class FakeStreamBuffer {
public:
    FakeStreamBuffer(NotificationCallback* sink, std::vector<float> points) : m_sink(sink), m_points(std::move(points))
    {
    }

    // Any thread. False once the buffer is closed.
    bool Notify(int type, std::uint32_t code)
    {
        std::lock_guard lock(m_lock);
        if (m_sink == nullptr)
            return false;
        m_sink->type = type;
        m_sink->code = code;
        m_sink->notify();
        return true;
    }

    void Close()
    {
        std::lock_guard lock(m_lock);
        m_sink = nullptr;
    }

    // SwPlotBuffer::cpySweep's part: the points into the caller's sweep; the point count.
    int CopySweep(SoftSweep& destination) const
    {
        const auto count = static_cast<unsigned>(m_points.size());
        if (!destination.setSize(count))
            return 0;
        for (unsigned i = 0; i < count; ++i)
            destination.setPoint(i, m_points[i]);
        return static_cast<int>(count);
    }

private:
    std::mutex m_lock;
    NotificationCallback* m_sink;
    const std::vector<float> m_points;
};

class RecordingPanel : public GraphControlPanel {
public:
    explicit RecordingPanel(Log& log) : m_log(log), m_page(new QWidget) { m_page->setObjectName("test panel"); }
    ~RecordingPanel() override { delete m_page.data(); }

    QWidget* Page() override { return m_page; }
    void Create() override { ++creations; }
    bool FillGrid(unsigned itemId, bool) override
    {
        m_log.push_back("fill " + std::to_string(itemId));
        return true;
    }

    int creations = 0;

private:
    Log& m_log;
    QPointer<QWidget> m_page;
};

// 1024 points of a spectrum: a noise floor with one carrier.
inline std::vector<float> TestSweepPoints()
{
    std::vector<float> points(1024);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float distance = std::abs(static_cast<float>(i) - 400.0f);
        points[i] = distance < 20.0f ? -40.0f - distance : -95.0f + static_cast<float>(i % 7);
    }
    return points;
}

class TestKind : public CGraphWnd {
public:
    TestKind(Log& log, std::string name) : m_log(log), m_name(std::move(name))
    {
        setObjectName(QString::fromStdString(m_name));
        SetSettings(std::make_unique<CPlotSettingsPvF>());
    }
    ~TestKind() override { DestroyWindow(); }

    bool Create(QWidget* parent) override
    {
        if (!CreateGraphWindow(parent))
            return false;
        auto* drawing = new QWidget;
        drawing->setObjectName("test drawing");
        SetDrawingWidget(drawing);
        return true;
    }
    void ShowHelp() override { m_log.push_back("help " + m_name); }
    void HideHoverTip() override {}
    QString GetTitle() const override { return title; }
    QString GetInfoText() const override { return info; }
    QString GetTraceName(int n) const override { return n == 0 ? QStringLiteral("Max Hold") : QStringLiteral("Average"); }
    int ApplySettingChange(unsigned id, int value) override
    {
        m_log.push_back("change " + std::to_string(id) + " " + std::to_string(value) + " " + m_name);
        return 0;
    }
    GraphControlPanel* CreateControlPanel() override { return new RecordingPanel(m_log); }
    const BBCChannel* GetChannelAt(const QPoint&) const override { return channelAtPoint; }
    std::int64_t GetTimeAt(const QPoint&) const override { return timeAtPoint; }
    int GetStreamErrorTextId() const override { return streamErrorText; }
    bool HasData() const override { return m_hasData; }

    int StartStream(int n) override
    {
        CGraphWnd::StartStream(n);
        if (n < 0 || n >= kMaxTraces)
            return 1;
        PlotWndCallback* sink = MakeSink(n);
        buffers[static_cast<std::size_t>(n)] = std::make_shared<FakeStreamBuffer>(sink, TestSweepPoints());
        return 1;
    }
    int StopStream(int n) override
    {
        if (n >= 0 && n < kMaxTraces) {
            if (auto& buffer = buffers[static_cast<std::size_t>(n)]) {
                buffer->Close();
                buffer.reset();
            }
            DeleteSink(n);
        }
        return CGraphWnd::StopStream(n);
    }
    void CloseBuffers() override
    {
        for (const auto& buffer : buffers) {
            if (buffer)
                buffer->Close();
        }
    }
    // Copies the buffer's sweep into the trace's source, made on the first data.
    int OnStreamData(int n) override
    {
        const auto& buffer = buffers[static_cast<std::size_t>(n)];
        ++dataHandled[static_cast<std::size_t>(n)];
        if (!buffer)
            return nextState;
        auto* source = dynamic_cast<SweepTraceSource<SoftSweep>*>(TraceData(n));
        if (source == nullptr) {
            auto made = std::make_unique<SweepTraceSource<SoftSweep>>(std::make_unique<SoftSweep>());
            source = made.get();
            SetTraceData(n, std::move(made));
        }
        buffer->CopySweep(source->GetSweep());
        m_hasData = true;
        return nextState;
    }

    void SetPaused(bool paused)
    {
        m_paused = paused;
        UpdatePauseButton();
    }
    void SetShowThirdStatus(bool shown) { m_showThirdStatus = shown; }

    QString title = QStringLiteral("Power vs Frequency");
    QString info;
    const BBCChannel* channelAtPoint = nullptr;
    std::int64_t timeAtPoint = 0;
    int streamErrorText = 0;
    int nextState = 1;
    std::array<std::shared_ptr<FakeStreamBuffer>, kMaxTraces> buffers;
    std::array<int, kMaxTraces> dataHandled{};

private:
    Log& m_log;
    std::string m_name;
};

// Makes the window a child of the canvas in the view, with traces 0 and 1 on, and shows it at
// the geometry; false when the window could not be made.
inline bool CreateShown(TestKind& window, GraphViewPort& view, QWidget& canvas, const QRect& geometry)
{
    window.Settings()->GetTrace(0)->SetOn(true);
    window.Settings()->GetTrace(1)->SetOn(true);
    window.SetViewPort(&view);
    if (!window.Create(&canvas))
        return false;
    window.setGeometry(geometry);
    window.show();
    return true;
}

// The view: selection as the graph view keeps it (SetSelected on each change), every other
// request logged as a line ("close", "zoom", "drag move", "drop copy" ...).
class RecordingView : public GraphViewPort {
public:
    RecordingView(Log& log, QWidget& client) : m_log(log), m_client(client) {}

    void Select(CGraphWnd* window, bool exclusive) override
    {
        m_log.push_back(std::string(exclusive ? "select " : "toggle ") + window->objectName().toStdString());
        const auto found = std::find(selection.begin(), selection.end(), window);
        if (found != selection.end() && !exclusive) {
            selection.erase(found);
            window->SetSelected(false);
            return;
        }
        if (exclusive) {
            for (CGraphWnd* other : selection) {
                if (other != window)
                    other->SetSelected(false);
            }
            selection.clear();
        }
        if (std::find(selection.begin(), selection.end(), window) == selection.end())
            selection.push_back(window);
        window->SetSelected(true);
    }
    int SelectedCount() const override { return static_cast<int>(selection.size()); }
    bool IsZoomed() const override { return zoomed; }
    void CloseSelected() override { m_log.push_back("close " + Selected()); }
    void PauseSelected() override { m_log.push_back("pause " + Selected()); }
    void ResumeSelected() override { m_log.push_back("resume " + Selected()); }
    void ToggleZoom() override { m_log.push_back("zoom " + Selected()); }
    void ShowViewContextMenu(const QPoint&) override { m_log.push_back("view menu"); }
    void DecideCopyAllowed() override { m_log.push_back("decide copy"); }
    void BeginDrag() override { m_log.push_back("begin drag " + Selected()); }
    void DragMove(const QPoint& client) override
    {
        m_log.push_back("drag move");
        lastDragPoint = client;
    }
    QPoint MapToClient(const QPoint& screen) const override { return m_client.mapFromGlobal(screen); }
    void Drop(bool copy) override { m_log.push_back(copy ? "drop copy" : "drop move"); }
    void ShowDropMenu(const QPoint&) override { m_log.push_back("drop menu"); }
    void EndDrag() override { m_log.push_back("end drag"); }
    void UpdateDragCursor() override { m_log.push_back("drag cursor"); }
    void RefreshDragImage() override { m_log.push_back("refresh drag image"); }
    void SetModified(bool modified) override { m_log.push_back(modified ? "modified" : "unmodified"); }
    std::uint32_t BackgroundColour() const override { return 0xFF283458; }

    std::vector<CGraphWnd*> selection;
    bool zoomed = false;
    QPoint lastDragPoint;

private:
    // The selected windows' names, joined by "+".
    std::string Selected() const
    {
        std::string names;
        for (const CGraphWnd* window : selection)
            names += (names.empty() ? "" : "+") + window->objectName().toStdString();
        return names;
    }

    Log& m_log;
    QWidget& m_client;
};

}  // namespace wintest
