#pragma once
// What a recorder reads of the live session it records: the protocol session the header is
// asked from, the master flag, the monitored bands, the session's start and the forwarder the
// application is told through. The session hands its own (recordingSourceOf); tests and the
// benchmark hand stand-ins.

#include <Kestor/KestorTypes.h>

#include <memory>
#include <vector>

class KestorImpl;
class MonitoredBand;
class Sarn;

namespace kestor {

class StatusCallback;

class RecordingSource {
public:
    virtual ~RecordingSource() = default;

    virtual Sarn* protocolSession() = 0;
    virtual bool isMaster() = 0;
    // The protocol bands the session monitors, in its band list's order.
    virtual std::vector<::MonitoredBand*> monitoredBands() = 0;
    // When the session began monitoring bands.
    virtual time32 sessionStartTime() = 0;
    // Null: nobody is told.
    virtual StatusCallback* statusForwarder() = 0;
};

// The live session as a recording source; the session outlives it.
std::unique_ptr<RecordingSource> recordingSourceOf(KestorImpl& session);

}  // namespace kestor
