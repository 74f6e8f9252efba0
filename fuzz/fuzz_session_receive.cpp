// Arbitrary bytes from a sensor into a session's receive path: framing (the input comes in two
// reads, so frames also straddle reads), responses, system faults and kicks, master-ID,
// band-list and template-list messages, stream routing.
//
// Each input gets a new session without a connection, so no thread or socket is made per
// input: the input goes to the receive path as the receive thread hands on what it reads.

#include <Sarn/Sarn.h>

#include "FuzzScratchFolder.h"
#include "classifiers/XercesInit.h"
#include "session/SensorSarn.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class IgnoringCallback : public SarnCallback {
public:
    void notify(const SarnNotification*) override {}
};

// The session reads its settings from here (there are none: the defaults hold) and writes
// nothing, so one empty folder serves every input.
const std::string& installation() {
    static const FuzzScratchFolder folder("fuzz-session-");
    static const std::string path = folder.path().string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each session would otherwise start and shut down the XML library.
    static const sarn::detail::XercesInit xerces;
    static IgnoringCallback callback;
    sarn::detail::SensorSarn session(installation(), &callback, u"fuzz", 0, nullptr);
    const std::size_t firstRead = size / 2;
    if (session.receiveBytes(data, firstRead))
        session.receiveBytes(data + firstRead, size - firstRead);
    return 0;
}
