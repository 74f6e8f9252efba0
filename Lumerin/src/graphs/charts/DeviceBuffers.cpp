/*
 * Opens the session's device buffers, copies their records out on each pull and closes them again.
 * Open must succeed before Pull copies anything, and the record vectors keep the last copy until
 * the next Pull or Close.
 */
#include "charts/DeviceBuffers.h"

#include "charts/BufferClose.h"
#include "session/SessionRecords.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorBuffers.h>

namespace channelcharts {

bool DeviceBuffers::Open(Kestor& session, NotificationCallback* interfererSink, NotificationCallback* bssSink)
{
    // Releases buffers from an earlier Open before their pointers are overwritten.
    Close();
    m_interferers = session.openInterfererBuffer(interfererSink);
    m_networksExpected = session.isWifiSupported();
    if (m_networksExpected)
        m_networks = session.openBssBuffer(bssSink);
    // If one needed buffer is refused, the other stays held until Close, and Pull copies nothing
    // meanwhile.
    return IsOpen();
}

void DeviceBuffers::Close()
{
    CloseQuietly(m_networks);
    CloseQuietly(m_interferers);
    m_interfererRecords.clear();
    m_networkRecords.clear();
}

bool DeviceBuffers::Pull()
{
    if (!IsOpen())
        return false;
    InterfererBuffer& interferers = *m_interferers;
    CopyRecordsInto(
        m_interfererRecords, [&] { return interferers.getAllInterfererCount(); },
        [&](Interferer* out, int max) { return interferers.cpyAllInterferers(out, max); });
    if (BssBuffer* networks = m_networks) {
        CopyRecordsInto(
            m_networkRecords, [&] { return networks->getBssCount(); },
            [&](Bss* out, int max) { return networks->cpyBss(out, max); });
    } else {
        // Without a network buffer, HasRecords then depends on the interferers alone.
        m_networkRecords.clear();
    }
    return HasRecords();
}

}  // namespace channelcharts
