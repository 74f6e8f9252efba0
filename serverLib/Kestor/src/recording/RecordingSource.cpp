/*
 * Adapts a live KestorImpl to the RecordingSource interface. Each call goes to the session when it
 * is made and nothing is cached, so a recorder sees the session's present state.
 */
#include "recording/RecordingSource.h"

#include "bands/BandList.h"
#include "session/KestorImpl.h"

namespace kestor {

namespace {

class SessionRecordingSource final : public RecordingSource {
public:
    explicit SessionRecordingSource(KestorImpl& session) : session_(session) {}

    Sarn* protocolSession() override { return session_.protocolSession(); }
    bool isMaster() override { return session_.isMaster(); }
    std::vector<::MonitoredBand*> monitoredBands() override {
        std::vector<::MonitoredBand*> bands;
        // Without a band list the result is empty, and entries lacking a protocol band are
        // skipped, so callers never get a null pointer.
        if (const BandList* list = session_.bandList())
            for (const auto& [id, entry] : list->entries())
                if (entry != nullptr && entry->protocolBand != nullptr)
                    bands.push_back(entry->protocolBand);
        return bands;
    }
    time32 sessionStartTime() override { return session_.getStartTime(); }
    StatusCallback* statusForwarder() override { return &session_.statusForwarder(); }

private:
    KestorImpl& session_;
};

}  // namespace

std::unique_ptr<RecordingSource> recordingSourceOf(KestorImpl& session) {
    return std::make_unique<SessionRecordingSource>(session);
}

}  // namespace kestor
