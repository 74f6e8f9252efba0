/*
 * Turns the stream's callbacks into events posted to the view, which handles them on its own
 * thread.
 */
#include "finder/ui/MyDeviceFinderCallback.h"

#include <QCoreApplication>

void MyDeviceFinderCallback::notify()
{
    // Setting the flag and reading its old value are one step, so overlapping calls post a single
    // notice until NoticeTaken clears it.
    if (m_dataPending.exchange(true, std::memory_order_acq_rel))
        return;
    QCoreApplication::postEvent(m_view, new FinderNotice(FinderNotice::kNewReadings, code));
}

void MyDeviceFinderCallback::streamClosed()
{
    QCoreApplication::postEvent(m_view, new FinderNotice(FinderNotice::kStreamEnded, code));
}
