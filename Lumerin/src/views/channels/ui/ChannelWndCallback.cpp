/*
 * The first notification sets the flag and posts; later ones return until NoticeTaken clears it.
 */
#include "channels/ui/ChannelWndCallback.h"

#include <QCoreApplication>

void ChannelWndCallback::notify()
{
    if (m_pending.exchange(true, std::memory_order_acq_rel))
        return;
    QCoreApplication::postEvent(m_view, new ChannelDataNotice);
}
