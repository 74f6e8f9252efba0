/*
 * Turns data notifications into events posted to the view, through a gate that lets one notice
 * wait at a time.
 */
#include "airtraffic/ui/AirTrafficSinks.h"

#include <Kestor/KestorDevices.h>

#include <QCoreApplication>

void AirTrafficNoticeGate::Post(int type)
{
    // The exchange tests and sets in one step, so concurrent callers cannot both post.
    if (m_pending.exchange(true, std::memory_order_acq_rel))
        return;
    QCoreApplication::postEvent(m_view, new AirTrafficNotice(type));
}

void AirTrafficInterfererSink::notify()
{
    if (word1 != 0)
        m_gate.Post(AirTrafficNotice::kInterfererData);
}

void AirTrafficBssSink::notify()
{
    const auto* record = reinterpret_cast<const Bss*>(word1);
    if (record != nullptr && record->macValid != 0)
        m_gate.Post(AirTrafficNotice::kBssData);
}
