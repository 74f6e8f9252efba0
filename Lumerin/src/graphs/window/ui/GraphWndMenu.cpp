// The window's context menu over its drawing area and its text export.
#include "window/ui/CGraphWnd.h"

#include "window/GraphContextMenu.h"
#include "window/TraceStates.h"
#include "spectrum/SpectrumViewRules.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "format/CsvText.h"
#include "format/DisplayTimeZone.h"
#include "ports/ChannelViewsPort.h"
#include "ports/FrameHost.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "settings/CGraphSettings.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"

#include <QMenu>
#include <QPointer>

#include <optional>

namespace {

constexpr std::size_t kDateTextBytes = 128;

QString LabelText(const CGraphWnd& window, int id)
{
    // A label that this window lacks reads as empty text, so the export methods can ask for an id
    // without testing it first.
    const CLabel* label = window.Label(id);
    return label ? label->Text() : QString();
}

std::weak_ptr<FrameHost* const> HostOf(const QWidget& widget)
{
    // Empty when the top-level window is not a FrameHost. Callers lock the handle just before use,
    // so a host that has gone in the meantime is skipped.
    const auto* host = dynamic_cast<const FrameHost*>(widget.window());
    return host ? host->Lifetime() : std::weak_ptr<FrameHost* const>();
}

}  // namespace

void CGraphWnd::ShowDrawingAreaMenu(const QPoint& screen)
{
    // A time is looked up only where there is something to go back to: in playback, or live or
    // recording with the FIFO enabled and its buffer running. Otherwise 0 is passed, which
    // ShowContextMenu takes as no time.
    const bool live =
        m_machine.IsState(BSensorStateMachine::kLive) || m_machine.IsState(BSensorStateMachine::kRecording);
    const bool withTime =
        (live && BLocalSettings::GetInstance().GetFifoEnabled() && m_machine.IsPreRecordBufferRunning())
        || m_machine.IsState(BSensorStateMachine::kPlayback);
    ShowContextMenu(screen, GetChannelAt(screen), withTime ? GetTimeAt(screen) : 0);
}

void CGraphWnd::ShowKeyboardMenu()
{
    // An idle session gets no menu from the keyboard.
    if (IsSessionIdle())
        return;
    // There is no pointer position to go by, so the menu opens for the middle of the drawing area,
    // and its channel and time are those of that point.
    const QWidget* area = m_drawingArea != nullptr ? m_drawingArea : this;
    ShowDrawingAreaMenu(area->mapToGlobal(area->rect().center()));
}

std::int64_t CGraphWnd::ReplayReference() const
{
    // The zero point for replay times: the start of the recording in playback, the session's FIFO
    // time otherwise. It is 0 when there is no session or the capture information cannot be read.
    Kestor* session = BKestorPtr().Get();
    if (session == nullptr)
        return 0;
    if (m_machine.IsState(BSensorStateMachine::kPlayback)) {
        CaptureInfo info;
        return session->getCaptureInfo(&info) ? info.recordStartTime : 0;
    }
    return session->getFifoTime();
}

void CGraphWnd::ShowContextMenu(const QPoint& screen, const BBCChannel* channel, std::int64_t time)
{
    graphmenu::MenuInput input;
    // The id is taken out of the channel here because the menu runs events: after it closes only
    // this copy is used, not the channel pointer.
    std::optional<BBCChannelizationID> channelId;
    if (channel != nullptr) {
        channelId = channel->GetId();
        const ChannelViewsPort* views = ChannelViewsPort::Installed();
        const bool monitored = BBCManager::GetInstance()->IsMonitored(*channelId);
        input.channel = graphmenu::ChannelAtPoint{channel->GetName(), monitored,
                                                  views != nullptr && views->HasChannel(*channelId)};
    }
    if (time != 0) {
        input.time = time;
        // Kept in a variable of its own because constData points into these bytes.
        const QByteArray pattern = BLocalSettings::GetInstance().GetDateFormats().toUtf8();
        input.timeText = format::DisplayTimeZone::GetInstance().Format(pattern.constData(), time, kDateTextBytes);
        input.t0 = ReplayReference();
    }

    QMenu menu(this);
    for (const graphmenu::MenuItem& item : graphmenu::BuildContextMenu(input)) {
        QAction* action = menu.addAction(item.text);
        // The command number travels with the action and is read back after the choice, so the
        // item's text plays no part in the dispatch.
        action->setData(item.command);
        action->setEnabled(item.enabled);
    }
    // The menu runs its own event loop, in which the window may be destroyed. Members may be used
    // again only after this pointer has been tested.
    const QPointer<CGraphWnd> self(this);
    const QAction* chosen = menu.exec(screen);
    if (chosen == nullptr || self.isNull())
        return;
    const int command = chosen->data().toInt();
    // Asked for again, since the pointer obtained before the menu may be out of date by now.
    ChannelViewsPort* views = ChannelViewsPort::Installed();
    const std::weak_ptr<FrameHost* const> host = HostOf(*this);
    switch (command) {
    case graphmenu::kExportData: ExportToUserFile(); break;
    case graphmenu::kShowDevices:
    case graphmenu::kShowChannel: {
        const bool devices = command == graphmenu::kShowDevices;
        // The target view is brought up first, and the channel is filtered or selected in it
        // afterwards. Without a host only the first step is left out.
        if (const auto alive = host.lock())
            (*alive)->ActivateView(devices ? graphmenu::kDevicesView : graphmenu::kChannelsView);
        if (views != nullptr && channelId) {
            if (devices)
                views->FilterByChannel(*channelId);
            else
                views->SelectChannel(*channelId);
        }
        break;
    }
    // The time is the one the menu was opened with, not that of the pointer's present position.
    case graphmenu::kReplayFrom: ReplayFrom(time); break;
    default: break;
    }
}

void CGraphWnd::ReplayFrom(std::int64_t time)
{
    const bool playback = m_machine.IsState(BSensorStateMachine::kPlayback);
    // The reference is read anew here, so in a live session it may have moved on since the menu
    // was filled. The step carries both the kind of replay and the seconds for it.
    const graphmenu::ReplayStep step = graphmenu::ReplayStepFor(playback, time, ReplayReference());
    // Host and machine are put into locals before the machine is called, so that nothing after the
    // call has to go through this window.
    const std::weak_ptr<FrameHost* const> host = HostOf(*this);
    BSensorStateMachine& machine = m_machine;
    // An instant replay reopens the spectrum views, this window among them: nothing of it is
    // used after the machine's call.
    if (step.kind == graphmenu::ReplayStep::Kind::InstantReplay) {
        machine.InstantReplay(step.seconds);
        return;
    }
    machine.Jump(step.seconds);
    // The controls are refreshed after the jump, and only if the host has outlived it.
    if (const auto alive = host.lock())
        (*alive)->UpdatePlaybackControls();
}

void CGraphWnd::ExportToUserFile()
{
    // Without a temporary file the export ends here and no save is offered. Otherwise ownership of
    // the file passes to SaveCapturedDisplay once the text is in it.
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (!file)
        return;
    ExportText(*file);
    UIUtilities::SaveCapturedDisplay(std::move(file), spectrumview::kViewHelpTopic);
}

bool CGraphWnd::ExportText(ExportFile& file)
{
    // The sections follow one another with an empty line after each of those written in this file.
    // Legend, markers and data appear only when the window has them to show.
    ExportTitleText(file);
    ExportAxisText(file);
    if (m_showLegend)
        ExportTraceText(file);
    if (m_markerMode != 0)
        ExportMarkerText(file);
    if (HasData())
        ExportDataText(file);
    // False once any write of the export failed.
    return file.WriteString(u"\n\n");
}

void CGraphWnd::ExportTitleText(ExportFile& file)
{
    // The title is the first field even when it is empty; the information and paused texts are
    // added only when they say something.
    QStringList fields{LabelText(*this, kTitleLabel)};
    for (const QString& more : {LabelText(*this, kInfoLabel), GetPausedText()}) {
        if (!more.isEmpty())
            fields.append(more);
    }
    file.WriteString(format::CsvRow(fields) + QStringLiteral("\n\n"));
}

void CGraphWnd::ExportAxisText(ExportFile& file)
{
    const int pairs[4][2] = {{kCentreCaption, kCentreValue},
                             {kSpanCaption, kSpanValue},
                             {kScaleCaption, kScaleValue},
                             {kResolutionCaption, kResolutionValue}};
    QString text;
    for (const auto& pair : pairs) {
        // The caption label decides: without it the whole row is dropped, while a caption with no
        // value label still gives a row with an empty second field.
        if (Label(pair[0]) != nullptr)
            text += format::CsvRow({LabelText(*this, pair[0]), LabelText(*this, pair[1])}) + u'\n';
    }
    file.WriteString(text + u'\n');
}

void CGraphWnd::ExportTraceText(ExportFile& file)
{
    const int capacity = TraceCapacity();
    QString text;
    // Each trace slot gets a row, whether in use or not, and a slot without settings is reported
    // as off.
    for (int n = 0; n < capacity; ++n) {
        const CPlotTraceSettings* trace = m_settings->GetTrace(n);
        const QString state = tracestate::StateText(n, capacity, trace != nullptr && trace->IsOn(),
                                                    GetTraceState(n), GetTraceName(n));
        text += format::CsvRow({tracestate::TraceNumberText(n), state}) + u'\n';
    }
    file.WriteString(text + u'\n');
}

QString CGraphWnd::ExportRow(std::initializer_list<int> ids) const
{
    QStringList fields;
    for (const int id : ids)
        fields.append(LabelText(*this, id));
    return format::CsvRow(fields);
}

void CGraphWnd::ExportMarkerText(ExportFile& file)
{
    file.WriteString(ExportRow({kMarkerCaption, kMarkerValue, kMarkerSecondValue}) + u'\n'
                     + ExportRow({kDeltaCaption, kDeltaValue, kDeltaSecondValue}) + QStringLiteral("\n\n"));
}
