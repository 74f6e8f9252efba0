#pragma once
// The two session buffers the device charts read (interferers and Wi-Fi networks) and the
// records of their last pull. The session owns the buffers; they end with close, which never
// lets an exception out. Records are copied whole, so nothing reads a buffer after its pull.

#include <Kestor/KestorDevices.h>

#include <span>
#include <vector>

class BssBuffer;
class InterfererBuffer;
class Kestor;
class NotificationCallback;

namespace channelcharts {

class DeviceBuffers {
public:
    DeviceBuffers() = default;
    ~DeviceBuffers() { Close(); }
    DeviceBuffers(const DeviceBuffers&) = delete;
    DeviceBuffers& operator=(const DeviceBuffers&) = delete;

    // Opens both buffers with their sinks (borrowed; they must outlive the buffers); true when
    // both came back. A refused buffer stays null. A sensor without Wi-Fi has no networks: the
    // session refuses their buffer, so only the interferer buffer is asked for and needed.
    bool Open(Kestor& session, NotificationCallback* interfererSink, NotificationCallback* bssSink);
    // Closes the network buffer, then the interferer buffer, and forgets the records.
    void Close();
    bool IsOpen() const { return m_interferers != nullptr && (m_networks != nullptr || !m_networksExpected); }

    // Copies every record (current and remembered) of both buffers over the last pull's, in
    // the same storage; true when either gave any.
    bool Pull();
    bool HasRecords() const { return !m_interfererRecords.empty() || !m_networkRecords.empty(); }
    std::span<const Interferer> Interferers() const { return m_interfererRecords; }
    std::span<const Bss> Networks() const { return m_networkRecords; }

private:
    InterfererBuffer* m_interferers = nullptr;
    BssBuffer* m_networks = nullptr;
    bool m_networksExpected = true;
    std::vector<Interferer> m_interfererRecords;
    std::vector<Bss> m_networkRecords;
};

}  // namespace channelcharts
