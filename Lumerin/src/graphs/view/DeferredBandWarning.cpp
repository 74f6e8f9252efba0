#include "view/DeferredBandWarning.h"

DeferredBandWarning::DeferredBandWarning(std::function<void(int messageId)> showMessage)
    : m_showMessage(std::move(showMessage))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    // The timer has stopped before the box opens: a request while it is up asks again.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_showMessage(kMessageId); });
}

DeferredBandWarning::~DeferredBandWarning()
{
    if (BandWarningSink::Installed() == this)
        BandWarningSink::Install(nullptr);
}

void DeferredBandWarning::Install()
{
    BandWarningSink::Install(this);
}

void DeferredBandWarning::ShowBandWarning()
{
    if (!m_timer.isActive())
        m_timer.start();
}
