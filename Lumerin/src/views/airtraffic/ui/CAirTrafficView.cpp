/*
 * Shows the air-traffic picture with a line of band name and counts above it, and ties both to the
 * running session. When the session starts, the view opens an interferer and a BSS buffer, hands
 * them to the display and picks a band; when it stops, the display lets go of them before they are
 * closed. Data notices reach event() through m_gate and mark the display stale, and its Rendered
 * signal then refreshes the counts. Colouring and order live in the display, while the control
 * panel sits in the shared control bar and is refreshed after each change made here.
 */
#include "airtraffic/ui/CAirTrafficView.h"

#include "airtraffic/ui/CAirTrafficControlPanel.h"
#include "airtraffic/ui/CAirTrafficDisplayWnd.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "session/BKestorPtr.h"
#include "texts/ViewStringIds.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/ActiveView.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <Kestor/KestorBuffers.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kBandCaption = 1237;
// Caption and count pairs: interferers in the band, rows drawn, bars drawn.
constexpr int kCountPairs[][2] = {{1230, CAirTrafficView::kInterfererCountText},
                                  {1232, CAirTrafficView::kShownInterfererText},
                                  {1234, CAirTrafficView::kShownBssText}};
constexpr int kPairGap = 20;
constexpr int kSmallPairGap = 4;
constexpr int kFirstPairGap = 4;
constexpr int kMargin = 10;

}  // namespace

CAirTrafficView::CAirTrafficView(QWidget* parent) : CBaseView(parent), m_gate(this)
{
    m_panel = new CAirTrafficControlPanel();
    if (CSpectrumControlBar* host = CSpectrumControlBar::GetInstance())
        host->AddControl(m_panel);
    // The display and labels must exist before the panel gets the view: ColorMode() and Order()
    // dereference m_display without a check.
    BuildLayout();
    // No band until a session names the sensor's: the built-in 2.4 GHz band would show a Wi-Fi
    // strip before an RFID sensor connects. The view starts on that band when the session has it.
    m_bandId = BBCChannelizationID(QStringView(QString::fromLatin1(kDefaultBandId)));
    if (QLabel* name = Text(kBandNameText))
        name->clear();
    m_panel->SetView(this);
    m_panel->ShowViewChoices();
    // Registered last, so that a state callback finds the display and the panel in place.
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
}

CAirTrafficView::~CAirTrafficView()
{
    // Dropped first, so that no session change can start or stop the view while it is being taken
    // apart.
    m_registration = {};
    CSpectrumControlBar* host = CSpectrumControlBar::GetInstance();
    // HideControl() names no panel, so it is called only while this view is the active one.
    if (host != nullptr && IsActiveFrameView(*this))
        host->HideControl();
    m_display->SetBuffers(nullptr, nullptr);
    StopView();
    m_panel->SetView(nullptr);
    delete m_panel;
}

void CAirTrafficView::BuildLayout()
{
    const bool small = UIUtilities::IsSmallScreen();
    auto* top = new QHBoxLayout();
    top->setSpacing(0);
    m_form = FormLoader::Load(kTemplateId, this);
    // Moves a label from the form to the view and into the top row. An id the form lacks, or a
    // form that did not load, gives an empty label under the same object name, so Text() still
    // finds it.
    const auto take = [&](int id) {
        QLabel* label = m_form != nullptr ? FormLoader::Control<QLabel>(*m_form, id) : nullptr;
        if (label == nullptr) {
            label = new QLabel();
            label->setObjectName(FormLoader::ControlName(id));
        }
        label->setParent(this);
        top->addWidget(label);
    };
    take(kBandCaption);
    top->addSpacing(kFirstPairGap);
    take(kBandNameText);
    bool first = true;
    for (const auto& pair : kCountPairs) {
        // The first pair stands close to the band name, the later ones further apart: 4, 20 and 20
        // pixels on a normal screen, 0, 4 and 4 on a small one.
        top->addSpacing(first ? (small ? 0 : kFirstPairGap) : (small ? kSmallPairGap : kPairGap));
        first = false;
        take(pair[0]);
        top->addSpacing(kFirstPairGap);
        take(pair[1]);
    }
    top->addStretch(1);
    // The labels now belong to the view; the form's empty shell goes.
    delete m_form;
    m_form = nullptr;

    m_display = new CAirTrafficDisplayWnd(this);
    connect(m_display, &CAirTrafficDisplayWnd::Rendered, this, &CAirTrafficView::UpdateCounts);
    auto* layout = new QVBoxLayout(this);
    const int margin = small ? 0 : kMargin;
    layout->setContentsMargins(margin, kFirstPairGap, margin, margin);
    layout->setSpacing(kFirstPairGap);
    layout->addLayout(top);
    layout->addWidget(m_display, 1);
}

QLabel* CAirTrafficView::Text(int id) const
{
    return findChild<QLabel*>(FormLoader::ControlName(id));
}

// For a band the manager does not know, the label keeps its text, while m_bandId still takes the
// id.
void CAirTrafficView::SetBand(const BBCChannelizationID& bandId)
{
    m_display->SetBand(bandId);
    const BBCManager* manager = BBCManager::GetInstance();
    if (const BBCBand* band = manager != nullptr ? manager->GetBand(bandId) : nullptr) {
        if (QLabel* name = Text(kBandNameText))
            name->setText(band->GetName());
    }
    m_bandId = bandId;
    m_panel->ShowViewChoices();
}

// Chooses among the monitored bands: the current one if it is there, else the default, else the
// first entry that is not null. With a list of null and X, and neither of the first two monitored,
// the result is X. Without a manager or a usable entry the current id stays.
BBCChannelizationID CAirTrafficView::SessionBand() const
{
    const BBCManager* manager = BBCManager::GetInstance();
    if (manager == nullptr)
        return m_bandId;
    const BBCBandList& bands = manager->GetMonitoredBands();
    const auto monitored = [&bands](const BBCChannelizationID& id) {
        return std::any_of(bands.begin(), bands.end(),
                           [&id](const BBCBand* band) { return band != nullptr && band->GetId() == id; });
    };
    const BBCChannelizationID fallback(QStringView(QString::fromLatin1(kDefaultBandId)));
    if (monitored(m_bandId))
        return m_bandId;
    if (monitored(fallback))
        return fallback;
    const auto first = std::find_if(bands.begin(), bands.end(), [](const BBCBand* band) { return band != nullptr; });
    return first != bands.end() ? (*first)->GetId() : m_bandId;
}

void CAirTrafficView::SetColorMode(int mode)
{
    m_display->SetColorMode(mode);
    m_panel->ShowViewChoices();
}

void CAirTrafficView::SetOrder(int order)
{
    m_display->SetOrder(order);
    m_panel->ShowViewChoices();
}

int CAirTrafficView::ColorMode() const
{
    return m_display->ColorMode();
}

int CAirTrafficView::Order() const
{
    return m_display->Order();
}

// The figures are those of the display's last render, so they catch up with new data only when
// Rendered calls this again.
void CAirTrafficView::UpdateCounts()
{
    const std::pair<int, int> counts[] = {{kInterfererCountText, m_display->InterferersInBand()},
                                          {kShownInterfererText, m_display->InterfererRowCount()},
                                          {kShownBssText, m_display->BssBarCount()}};
    for (const auto& [id, count] : counts) {
        if (QLabel* text = Text(id))
            text->setText(QString::number(count));
    }
}

void CAirTrafficView::StartView()
{
    // A repeated call while started must not open the buffers a second time.
    if (!BSensorStateMachine::GetInstance().IsSessionRunning() || m_started)
        return;
    BKestorPtr session;
    // The buffer gets a bare pointer to the sink, so the sink is made first and must outlive the
    // buffer.
    m_interfererSink = std::make_unique<AirTrafficInterfererSink>(m_gate);
    m_interfererBuffer = session ? session->openInterfererBuffer(m_interfererSink.get()) : nullptr;
    // A session without a Wi-Fi band (an RFID sensor) has no networks: the picture shows no bars.
    m_bssSink = std::make_unique<AirTrafficBssSink>(m_gate);
    // An open interferer buffer implies a session, so this needs no check of its own. A null BSS
    // buffer does not stop the view from starting.
    m_bssBuffer = m_interfererBuffer != nullptr ? session->openBssBuffer(m_bssSink.get()) : nullptr;
    if (m_interfererBuffer != nullptr) {
        m_started = true;
        m_display->SetBuffers(m_interfererBuffer, m_bssBuffer);
        // The definitions load with the session: a view made before names its band only now.
        SetBand(SessionBand());
        UpdateCounts();
        return;
    }
    m_display->SetBuffers(nullptr, nullptr);
    // Frees the sinks made above before the user is told.
    StopView();
    ShellPrompts::AskString(viewtext::kDeviceBuffersRefused, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
}

void CAirTrafficView::StopView()
{
    // The display keeps bare pointers to the buffers, so it must drop them before they are closed.
    m_display->SetBuffers(nullptr, nullptr);
    CloseBuffers();
    m_started = false;
}

void CAirTrafficView::CloseBuffers()
{
    // A buffer's close returns once no delivery is in flight: only then may its sink go.
    if (m_bssBuffer != nullptr)
        m_bssBuffer->close();
    // Cleared so that a second call, such as the destructor's after a stop, finds nothing to
    // close.
    m_bssBuffer = nullptr;
    m_bssSink.reset();
    if (m_interfererBuffer != nullptr)
        m_interfererBuffer->close();
    m_interfererBuffer = nullptr;
    m_interfererSink.reset();
}

bool CAirTrafficView::ShowControlPanel()
{
    CSpectrumControlBar* host = CSpectrumControlBar::GetInstance();
    return host != nullptr && host->ShowControl(m_panel);
}

void CAirTrafficView::OnViewActivated()
{
    // While the state machine is idle the control bar is left as it is.
    if (BSensorStateMachine::GetInstance().GetState() != BSensorStateMachine::kIdle)
        ShowControlPanel();
}

void CAirTrafficView::OnRunningChanged(bool running)
{
    if (running)
        StartView();
    else
        StopView();
}

bool CAirTrafficView::OnDeviceData()
{
    // A notice posted before a stop can still arrive after it; it is then ignored.
    if (!m_started)
        return false;
    m_display->OnDataChanged();
    UpdateCounts();
    return true;
}

bool CAirTrafficView::event(QEvent* event)
{
    const int type = static_cast<int>(event->type());
    if (type == AirTrafficNotice::kInterfererData || type == AirTrafficNotice::kBssData) {
        // The gate is told of every notice, even one a stopped view ignores, and before the data
        // is handled.
        m_gate.Taken();
        OnDeviceData();
        return true;
    }
    return CBaseView::event(event);
}

void CAirTrafficView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIUtilities::PaintGradient(&painter, this);
}
