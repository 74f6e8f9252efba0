/*
 * Gathers the session's existing streams into one list whose order is fixed by the code, not by
 * when the streams were made. The pointers are borrowed from the session and its band list.
 */
#include "session/RecordedSources.h"

#include "bands/BandList.h"
#include "caches/ChannelSummaryCache.h"
#include "caches/DeviceStatsCache.h"
#include "dutycycle/SmcAqAggregates.h"
#include "dutycycle/SmcAqRequestImpl.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"
#include "session/KestorImpl.h"
#include "sweeps/HardwareFftRequestImpl.h"

#include <Kestor/KestorSweeps.h>

#include <map>

namespace kestor {

std::vector<ServerStream*> recordedSources(const KestorImpl& session) {
    std::vector<ServerStream*> sources;
    const BandList* bands = session.bandList();
    // Without a band list the result is empty, even if the session has an interferer or Wi-Fi
    // request.
    if (bands == nullptr)
        return sources;
    // The map sorts by request key, so the order of the FFT streams does not depend on how the two
    // loops nest.
    std::map<std::uint32_t, ServerStream*> ffts;
    for (const auto& [bandId, entry] : bands->entries())
        for (int type = 0; type < FFT_TYPE_COUNT; ++type)
            if (HardwareFftRequestImpl* fft = session.hardwareFftRequest(bandId, type))
                ffts[KestorImpl::fftRequestKey(bandId, type)] = fft;
    for (const auto& [key, fft] : ffts)
        sources.push_back(fft);
    const auto add = [&](ServerStream* source) {
        if (source != nullptr)
            sources.push_back(source);
    };
    add(session.interfererRequest());
    add(session.wifiRequest());
    add(session.deviceStatsCache());
    add(session.channelSummaryCache());
    // A second pass over the bands keeps each band's two streams side by side, after the
    // session-wide ones.
    for (const auto& [bandId, entry] : bands->entries()) {
        add(entry->dutyCycleRequest);
        add(entry->aggregates);
    }
    return sources;
}

}  // namespace kestor
